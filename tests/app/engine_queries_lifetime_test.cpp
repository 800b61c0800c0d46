// What the engine's queries install for the whole process lasts as long as
// the queries that installed it, whatever else lives beside them and in
// whatever order they end: the simulation-file readers' messages are the
// window's boxes only while some set of queries lives (then they go to
// standard output again), and the display windows' draws are prepared by
// the newest guarded queries that live, by none once all have ended.

#include "app/driver_engine_queries.h"
#include "app/run_guarded_engine_queries.h"
#include "display/selection_draws.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "setup/engine_queries.h"
#include "tests/app/scoped_no_gui_mode.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/test_application.h"
#include "tests/setup/recording_engine_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using didevod::test::ScriptedDialogs;

// Two objects made in turn (0, then 1), then those of `ended` ended in
// that order; `living` is the newest of those left, -1 for none.
struct QueriesLifetimeCase {
    const char* name;
    std::vector<int> ended;
    int living;
};

const QueriesLifetimeCase kQueriesLifetimes[] = {
    {"both living", {}, 1},
    {"the newer ended", {1}, 0},
    {"the older ended", {0}, 1},
    {"both ended, the older first", {0, 1}, -1},
    {"both ended, the newer first", {1, 0}, -1},
};

// The engine's failed read of a PDB file (always refused): its message goes
// through whatever the queries left installed.
void FailPdbRead()
{
    clear_hydro_file_info();
    hydro_file_info().file_format = 2;
    hydro_file_info().file_path = "plasma.pdb";
    std::int32_t status = 0;
    get_hydro_info(status);
    EXPECT_EQ(status, 1);
    engine_error_state.error_flag = false;
}

TEST(EngineQueriesLifetime, TheReadersMessagesAreBoxesOnlyWhileSomeQueriesLive)
{
    didevod::test::TestApplication();
    const didevod::test::ScopedNoGuiMode boxesShown(false);
    for (const QueriesLifetimeCase& c : kQueriesLifetimes) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        std::string printed;
        didevod::fortran::capture_standard_output(&printed);
        std::array<std::unique_ptr<EngineQueries>, 2> queries;
        for (auto& made : queries)
            made = MakeDriverEngineQueries();
        for (const int end : c.ended)
            queries[static_cast<std::size_t>(end)].reset();
        FailPdbRead();
        didevod::fortran::capture_standard_output(nullptr);
        const bool shown = c.living >= 0;
        EXPECT_EQ(dialogs.messages.size(), shown ? 1u : 0u);
        EXPECT_EQ(printed.find("pdb file") != std::string::npos, !shown) << printed;
    }
}

TEST(EngineQueriesLifetime, DrawsArePreparedByTheNewestGuardedQueriesThatLive)
{
    didevod::test::TestApplication();
    const didevod::test::ScopedNoGuiMode windowQueries(false);
    ScriptedDialogs dialogs;
    didevod::test::RecordingEngineQueries engine;
    for (const QueriesLifetimeCase& c : kQueriesLifetimes) {
        SCOPED_TRACE(c.name);
        // Each says a run uses the engine, so a draw it prepares is refused
        // after it was asked; a draw nobody prepares runs as it is.
        int asked = -1;
        std::array<std::unique_ptr<RunGuardedEngineQueries>, 2> guarded;
        for (int k = 0; k < 2; ++k)
            guarded[static_cast<std::size_t>(k)] = std::make_unique<RunGuardedEngineQueries>(engine, [&asked, k] {
                asked = k;
                return true;
            });
        for (const int end : c.ended)
            guarded[static_cast<std::size_t>(end)].reset();
        bool worked = false;
        const bool prepared = SelectionDraws::Prepare([&] { worked = true; });
        EXPECT_EQ(asked, c.living);
        EXPECT_EQ(prepared, c.living < 0);
        EXPECT_EQ(worked, c.living < 0);
    }
}

}  // namespace
