// A stop while an LSP or LSP-2 file is read ends the read soon after,
// however large the file: the read of its text looks at the abort request
// by the kibibytes read, the indexing by the lines, the readers by the
// values they read and the zones and nodes they fill.

#include "lsp_generated_file.h"
#include "lsp_test_support.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/simulation_data_phase.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/recording_callbacks.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct particle_format {
    const char* name;
    std::int32_t type;
    std::string text;
};

// About 40,000 zones, a few megabytes of text: the read of each takes a few
// pieces of abort_poll_work kibibytes, and its other loops many more units.
const std::vector<particle_format>& formats() {
    static const std::vector<particle_format> all{
        {"LSP", 5, generated_lsp_text(200, 200, 4, 2)},
        {"LSP-2", 6, generated_lsp2_text(203, 203, 4, 2)},
    };
    return all;
}

// The most work a pass does after the request: a look's worth, and one item
// of at most a piece (the read of the text's bytes, a piece of zones).
constexpr std::int64_t most_after_request = 2 * abort_poll_work;

class ParticleReadStop : public particle_test {
protected:
    // A copy of the file under a new name: the readers share a text read
    // whole, so that a file read before is not read again.
    std::string fresh_copy(const particle_format& format) {
        static int copies = 0;
        const auto path = directory.path() / ("copy" + std::to_string(++copies) + ".txt");
        std::ofstream(path, std::ios::binary) << format.text;
        return path.string();
    }

    // The start's queries of the file: its information, then, unless a stop
    // ended that, its zones' nodes.
    static std::int32_t ask_information(const particle_format& format, const std::string& path) {
        auto& record = hydro_file_info();
        record.file_format = format.type;
        record.file_path = path;
        std::int32_t status = 0;
        get_hydro_info(status);
        return status;
    }
    static std::int32_t ask_as_the_start(const particle_format& format, const std::string& path) {
        const std::int32_t status = ask_information(format, path);
        if (status != 0 || reading_stopped()) return status;
        const auto zones = static_cast<std::size_t>(std::max(plasma_num_zones(), 0));
        std::vector<std::int32_t> node_lists(8 * zones), node_counts(zones);
        std::int32_t connectivity_status = 0;
        get_hydro_connectivity(8, node_lists, node_counts, connectivity_status);
        return connectivity_status;
    }
    // The units of work the start's information query of a file not read before does.
    std::int64_t work_of_information(const particle_format& format) {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        EXPECT_EQ(ask_information(format, fresh_copy(format)), 0) << message();
        return meter.work_done();
    }

    // A run's load of data set 1, through the simulation-data phase or the
    // format's loader alone.
    static void load_as_the_run(const particle_format& format, const std::string& path) {
        set_particle_run(format.type, path, {proton_weight});
        current_time_index = 1;
        setup_mesh_n_thermo_props();
    }
    std::int64_t work_of_loader(const particle_format& format) {
        const std::string path = fresh_copy(format);
        set_particle_run(format.type, path, {proton_weight});
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads;
        std::int32_t status = 0;
        double time = 0.0;
        if (format.type == 5) get_lsp_hydro_data(path, 1, status, time);
        else get_lsp2_hydro_data(path, 1, status, time);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        return meter.work_done();
    }

    didevod::test::RecordingCallbacks receiver;
};

// The request lands in the read of the text, its indexing, the header's
// values and the zones' nodes: each ends the start's reading within a look's
// worth of work, and leaves the request pending for the run, unreported.
TEST_F(ParticleReadStop, AStopWhileTheStartReadsTheFileEndsItWithinABoundedAmountOfWork) {
    for (const particle_format& format : formats()) {
        SCOPED_TRACE(format.name);
        const auto text_units = static_cast<std::int64_t>(format.text.size() / 1024);
        ASSERT_GT(text_units, 2 * abort_poll_work) << "the text is read in pieces";
        const std::int64_t information = work_of_information(format);
        ASSERT_GT(information, text_units + 40000) << "the text's read and indexing count as work";
        const std::int64_t zones = plasma_num_zones();
        const std::int64_t cases[] = {1, text_units + 10, information - 5, information + 9 * zones + zones / 2};
        for (const std::int64_t request_at : cases) {
            SCOPED_TRACE(request_at);
            clear_error();
            output.clear();
            const std::string path = fresh_copy(format);
            const didevod::test::abort_after_work stop(request_at);
            std::int32_t status = -1;
            bool stopped = false;
            {
                const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
                status = ask_as_the_start(format, path);
                stopped = reads.stopped();
            }
            ASSERT_TRUE(stop.request_made());
            EXPECT_LE(stop.work_after_request(), most_after_request);
            EXPECT_TRUE(stopped);
            EXPECT_EQ(status, 0);
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            EXPECT_EQ(user_abort_state, 0) << "the request is left to the run";
            EXPECT_TRUE(abort_request_pending());
            EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
        }
    }
}

// The run's load reads the text, finds its data set, reads the zones'
// values, positions and hot electrons and converts units: a stop anywhere in
// it ends the phase within a look's worth of work, answered once, without an
// error or its report, and hands nothing to the ray geometry.
TEST_F(ParticleReadStop, AStopWhileTheRunLoadsTheFileEndsThePhaseWithinABoundedAmountOfWork) {
    for (const particle_format& format : formats()) {
        SCOPED_TRACE(format.name);
        const std::int64_t loader = work_of_loader(format);
        ASSERT_GT(loader, static_cast<std::int64_t>(format.text.size() / 1024) + 40000)
            << "the loader's reads count as work";
        for (int eighth = 0; eighth < 8; ++eighth) {
            const std::int64_t request_at = std::max<std::int64_t>(1, loader * eighth / 8);
            SCOPED_TRACE(request_at);
            clear_error();
            output.clear();
            receiver.clear();
            recorded::last_spatial_grid() = {};
            const std::string path = fresh_copy(format);
            const didevod::test::abort_after_work stop(request_at);
            load_as_the_run(format, path);
            ASSERT_TRUE(stop.request_made());
            EXPECT_LE(stop.work_after_request(), most_after_request);
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            EXPECT_EQ(user_abort_state, 2);
            EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
            EXPECT_EQ(recorded::last_spatial_grid().num_zones, 0) << "nothing was handed over";
            EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
        }
    }
}

}  // namespace
