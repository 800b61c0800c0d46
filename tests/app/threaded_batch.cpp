// The executable's batch run with a chosen engine thread count, for tests
// that compare thread counts:
//
//     threaded_batch THREADS didevod-options...
//
// Every parallel loop is split among the threads however small it is, so
// that the small example problems exercise the parallel paths.
//
// At exit it writes "zone properties computed: N" to standard error: how
// often the image phases computed a zone's radiative properties; then "most
// LTE electron densities of one zone: M": the largest number of times the
// electron-density diagnostics solved one zone's LTE electron density.

#include "app/application_run.h"
#include "app/command_line.h"
#include "engine/los/e_dens_diagnostics.h"
#include "engine/los/zone_property_cache.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"

#include <atomic>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Zones may be computed on several threads at once.
std::atomic<long long> zone_computations{0};
std::map<std::int32_t, long long> lte_densities_by_zone;

void counting_zone_properties(std::int32_t zone, zone_radiative_properties& properties)
{
    ++zone_computations;
    popopc(zone, properties);
}

void counting_lte_density(std::int32_t zone, double& ne)
{
    ++lte_densities_by_zone[zone];
    lte_neighbour_density(zone, ne);
}

void report_count()
{
    std::fprintf(stderr, "zone properties computed: %lld\n", zone_computations.load());
    long long most = 0;
    for (const auto& [zone, count] : lte_densities_by_zone)
        most = std::max(most, count);
    std::fprintf(stderr, "most LTE electron densities of one zone: %lld\n", most);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: threaded_batch THREADS didevod-options...\n");
        return 2;
    }
    set_engine_thread_count(std::stoi(argv[1]));
    split_loops_regardless_of_work(true);
    set_zone_property_source(&counting_zone_properties);
    set_neighbour_density_source(&counting_lte_density);
    std::atexit(&report_count);
    argv[1] = argv[0];
    int count = argc - 1;
    char** arguments = argv + 1;
    CommandLineOptions options;
    if (ParseCommandLine(count, arguments, options) != 0)
        return 255;
    return RunApplication(count, arguments, options);
}
