// Within a scope that keeps them, a thread's opens of one unchanged netCDF
// file share one opening; a file replaced or rewritten since is opened
// afresh, and outside a scope every open is an opening of its own.

#include "engine/hydro/netcdf_library_calls.h"
#include "engine/hydro/netcdf_openings.h"
#include "tests/support/numbered_exodus_mesh.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::kept_netcdf_openings;
using didevod::hydro::netcdf_opening;
using didevod::hydro::netcdf_openings_handover;
using didevod::hydro::netcdf_openings_made;
using didevod::hydro::open_netcdf;

// A netCDF-4 mesh of `blocks` blocks written by ncgen at `path`.
void WriteMesh(const fs::path& path, int blocks)
{
    const fs::path text = path.string() + ".cdl";
    std::ofstream(text) << didevod::test::NumberedMesh{blocks, 1, 1, false}.Text();
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + path.string() + "\" \"" + text.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::shared_ptr<netcdf_opening> Opened(const fs::path& path)
{
    int status = NC_NOERR;
    auto opening = open_netcdf(path.string(), status);
    EXPECT_EQ(status, NC_NOERR) << path;
    return opening;
}

// The number of blocks the opening's file holds.
std::size_t Blocks(const netcdf_opening& opening)
{
    int dimid = -1;
    std::size_t length = 0;
    EXPECT_EQ(nc_inq_dimid(opening.ncid(), "num_el_blk", &dimid), NC_NOERR);
    EXPECT_EQ(nc_inq_dimlen(opening.ncid(), dimid, &length), NC_NOERR);
    return length;
}

TEST(NetcdfOpenings, AScopeSharesTheOpeningOfAnUnchangedFileOnly)
{
    didevod::test::TempDir dir;
    const fs::path mesh = dir.path() / "mesh.exo";
    ASSERT_NO_FATAL_FAILURE(WriteMesh(mesh, 3));
    {
        const auto first = Opened(mesh);
        EXPECT_NE(Opened(mesh).get(), first.get()) << "outside a scope";
    }
    const kept_netcdf_openings kept;
    const auto first = Opened(mesh);
    ASSERT_TRUE(first);
    EXPECT_EQ(Opened(mesh).get(), first.get()) << "unchanged";
    {
        const kept_netcdf_openings inner;
        EXPECT_EQ(Opened(mesh).get(), first.get()) << "in a scope within the scope";
    }

    const fs::path other = dir.path() / "other.exo";
    ASSERT_NO_FATAL_FAILURE(WriteMesh(other, 5));
    fs::rename(other, mesh);
    auto replaced = Opened(mesh);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced.get(), first.get()) << "replaced";
    EXPECT_EQ(Blocks(*replaced), 5u);
    EXPECT_EQ(Blocks(*first), 3u) << "an opening still held reads the file it opened";

    // Written over in place, its readers done with it: the same inode,
    // another size and time. (HDF5 itself shares what it read of a file
    // among its openings while any is held.)
    const fs::path larger = dir.path() / "larger.exo";
    ASSERT_NO_FATAL_FAILURE(WriteMesh(larger, 7));
    replaced.reset();
    fs::copy_file(larger, mesh, fs::copy_options::overwrite_existing);
    const auto rewritten = Opened(mesh);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(Blocks(*rewritten), 7u) << "rewritten";
    EXPECT_EQ(Opened(mesh).get(), rewritten.get());
}

// The library guards none of its tables: a thread's open waits while
// another thread is in the library, whichever file each works on.
TEST(NetcdfOpenings, AnOpenWaitsWhileAnotherThreadIsInTheLibrary)
{
    didevod::test::TempDir dir;
    const fs::path mesh = dir.path() / "mesh.exo";
    ASSERT_NO_FATAL_FAILURE(WriteMesh(mesh, 2));
    std::atomic<bool> opened{false};
    std::unique_lock inTheLibrary(didevod::hydro::netcdf_library_mutex());
    std::thread reader([&] {
        Opened(mesh);
        opened = true;
    });
    // Ample for an open of a two-block mesh; a slower machine only makes
    // the open come later, which this asks of it anyway.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(opened) << "the open went into the library while another thread was in it";
    inTheLibrary.unlock();
    reader.join();
    EXPECT_TRUE(opened);
}

// A file read on one thread and then on another (a run's start, then the
// run): the first thread's scope leaves its opening in a handover, the next
// thread's scope takes it over, reads through it and closes it as it ends.
// An unchanged file is opened once; one touched in between is opened again,
// and its first opening closed by the thread that took it.
TEST(NetcdfOpenings, AHandoverPassesTheOpeningOfAnUnchangedFileToTheNextThread)
{
    const struct {
        const char* name;
        bool touched;
        std::size_t openings;
    } cases[] = {
        {"unchanged", false, 1},
        {"touched in between", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir dir;
        const fs::path mesh = dir.path() / "mesh.exo";
        ASSERT_NO_FATAL_FAILURE(WriteMesh(mesh, 2));
        const std::size_t before = netcdf_openings_made();
        netcdf_openings_handover startOpenings;
        std::weak_ptr<netcdf_opening> started;
        std::thread start([&] {
            const kept_netcdf_openings kept(startOpenings, kept_netcdf_openings::at_end::leave_in_handover);
            started = Opened(mesh);
        });
        start.join();
        ASSERT_FALSE(started.expired()) << "the start's opening was closed as its scope ended";
        if (c.touched)
            fs::last_write_time(mesh, fs::last_write_time(mesh) + std::chrono::seconds(1));

        netcdf_openings_handover runOpenings;
        startOpenings.hand_on(runOpenings);
        std::weak_ptr<netcdf_opening> ran;
        bool startsOpening = false;
        std::size_t blocksRead = 0;
        std::thread run([&] {
            const kept_netcdf_openings kept(runOpenings, kept_netcdf_openings::at_end::close);
            const auto opening = Opened(mesh);
            ASSERT_TRUE(opening);
            ran = opening;
            startsOpening = opening == started.lock();
            blocksRead = Blocks(*opening);
        });
        run.join();
        EXPECT_EQ(netcdf_openings_made() - before, c.openings);
        EXPECT_EQ(startsOpening, !c.touched);
        EXPECT_EQ(blocksRead, 2u);
        EXPECT_TRUE(ran.expired()) << "the run's opening outlived its scope";
        EXPECT_TRUE(started.expired()) << "the start's opening outlived the run";
    }
}

}  // namespace
