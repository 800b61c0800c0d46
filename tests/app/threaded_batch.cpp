// The executable's batch run with a chosen engine thread count, for tests
// that compare thread counts:
//
//     threaded_batch THREADS didevod-options...
//
// At exit it writes "zone properties computed: N" to standard error: how
// often the image phases computed a zone's radiative properties.

#include "app/application_run.h"
#include "app/command_line.h"
#include "engine/los/zone_property_cache.h"
#include "engine/state/engine_threads.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long zone_computations = 0;

void counting_zone_properties(std::int32_t zone, zone_radiative_properties& properties)
{
    ++zone_computations;
    popopc(zone, properties);
}

void report_count()
{
    std::fprintf(stderr, "zone properties computed: %lld\n", zone_computations);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: threaded_batch THREADS didevod-options...\n");
        return 2;
    }
    set_engine_thread_count(std::stoi(argv[1]));
    set_zone_property_source(&counting_zone_properties);
    std::atexit(&report_count);
    argv[1] = argv[0];
    int count = argc - 1;
    char** arguments = argv + 1;
    CommandLineOptions options;
    if (ParseCommandLine(count, arguments, options) != 0)
        return 255;
    return RunApplication(count, arguments, options);
}
