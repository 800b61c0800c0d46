#include "tests/viewer/engine_runs.h"

#include "tests/app/los_end_to_end_support.h"
#include "workspace/workspace_data.h"

#include <QFile>
#include <QLockFile>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace didevod::test {
namespace {

// What the runs depend on besides their workspaces: the executable that
// makes them and the example data they read, by path, size and time of
// last change.
std::string RunInputsFingerprint()
{
    std::ostringstream text;
    const auto describe = [&text](const fs::path& file) {
        text << file.string() << ' ' << fs::file_size(file) << ' '
             << fs::last_write_time(file).time_since_epoch().count() << '\n';
    };
    describe(fs::path(DIDEVOD_EXECUTABLE));
    for (const char* folder : {"atomic_data", "data"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / folder)) {
            if (entry.is_regular_file())
                describe(entry.path());
        }
    }
    std::ostringstream hex;
    hex << std::hex << std::hash<std::string>{}(text.str());
    return hex.str();
}

// Where the runs and the example data they read lie. They are kept in the
// build, in a folder named after what they depend on, so that every test
// program of the build (one a test under ctest) reads the same runs, each
// made once; a lock file per run makes the programs that want it together
// wait for the one that makes it. Folders of other executables or data are
// removed.
struct RunPlace {
    RunPlace() : root(fs::path(DIDEVOD_EXAMPLE_RUNS_DIR) / RunInputsFingerprint())
    {
        fs::create_directories(root.parent_path());
        QLockFile lock(Q(root.parent_path() / "place.lock"));
        Hold(lock);
        for (const auto& entry : fs::directory_iterator(root.parent_path())) {
            if (entry.is_directory() && entry.path() != root)
                fs::remove_all(entry.path());
        }
        if (fs::exists(root / "examples.done"))
            return;
        fs::remove_all(root);
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::create_directories(examples);
        fs::copy(source / "atomic_data", examples / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", examples / "data", fs::copy_options::recursive);
        // A filter that passes every photon energy of the examples alike.
        WriteFileText(examples / "flat_response.dat", "# unit response\n1.0 1.0\n100000.0 1.0\n");
        WriteFileText(root / "examples.done", "");
    }

    // Waits for the lock however long another program holds it; a lock left
    // by a program that ended is taken over.
    static void Hold(QLockFile& lock)
    {
        lock.setStaleLockTime(0);
        EXPECT_TRUE(lock.lock()) << lock.fileName().toStdString();
    }

    fs::path root;
    fs::path examples = root / "examples";
    fs::path out = root / "out";
    std::map<std::string, fs::path> done;
};

RunPlace& Place()
{
    static RunPlace place;
    return place;
}

// The example workspace changed through the workspace classes, written
// beside the example data as <run name>.spw.
fs::path ChangedWorkspace(const ExampleRun& run)
{
    WorkspaceData data;
    data.SetProductName(QStringLiteral("DIDEVOD"));
    data.SetProgramVersion(QStringLiteral("6.2.1"));
    QFile file(QString::fromStdString((fs::path(DIDEVOD_SOURCE_DIR) / "examples" / (run.example + ".spw")).string()));
    EXPECT_EQ(data.ReadWorkspace(file, true), 0) << run.example;
    const fs::path directory = Place().examples;
    data.current().SetWorkspaceDir(QString::fromStdString(directory.string()));
    if (run.change)
        run.change(data.current());
    const fs::path workspace = directory / (run.name + ".spw");
    EXPECT_EQ(data.WriteWorkspace(QString::fromStdString(workspace.string()), false, false), 0) << run.name;
    return workspace;
}

void AddFlatFilter(LinkedList<FilterRespFnRecord>& list)
{
    list.AddNewItem()->filePath = QString::fromStdString((Place().examples / "flat_response.dat").string());
}

// The batch run of the workspace, started from a thread of its own: under
// the thread sanitizer, the thread that starts a child through Qt has its
// locks go unseen from then on (the child shares the thread's state until
// it execs), and the tests' main thread hands data to the viewer's threads
// under locks. What the thread reads of the main thread's memory it reads
// before a lock the main thread takes after it.
batch_outcome RunBatchAside(const fs::path& workspace, const std::string& name, const fs::path& home)
{
    batch_outcome outcome;
    std::mutex inputsRead;
    std::thread([&] {
        fs::path ownWorkspace;
        std::string ownName;
        fs::path out;
        fs::path ownHome;
        {
            const std::lock_guard lock(inputsRead);
            ownWorkspace = workspace;
            ownName = name;
            out = Place().out;
            ownHome = home;
        }
        outcome = run_batch(ownWorkspace, ownName, out, ownHome);
    }).join();
    const std::lock_guard lock(inputsRead);
    return outcome;
}

// The run as a program before this one made it, or made now: a run counts
// as made once its workspace text is written beside it, and is made again
// when its changes give another text.
fs::path MadeRun(const ExampleRun& run)
{
    RunPlace& place = Place();
    QLockFile lock(Q(place.root / (run.name + ".lock")));
    RunPlace::Hold(lock);
    const fs::path workspace = ChangedWorkspace(run);
    const fs::path made = place.root / (run.name + ".made");
    const fs::path directory = place.out / run.name;
    if (fs::exists(made) && ReadFileText(made) == ReadFileText(workspace))
        return directory;
    fs::remove(made);
    fs::remove_all(directory);
    const fs::path home = place.root / ("home-" + run.name);
    fs::create_directories(home);
    fs::create_directories(place.out);
    const batch_outcome outcome = RunBatchAside(workspace, run.name, home);
    EXPECT_EQ(outcome.status, 0) << run.name << "\n" << outcome.out << outcome.err;
    if (outcome.status != 0)
        return {};
    WriteFileText(made, ReadFileText(workspace));
    return directory;
}

}  // namespace

fs::path RunDirectoryOf(const ExampleRun& run)
{
    RunPlace& place = Place();
    if (const auto found = place.done.find(run.name); found != place.done.end())
        return found->second;
    const fs::path directory = MadeRun(run);
    place.done[run.name] = directory;
    return directory;
}

fs::path StepFile(const fs::path& runDirectory, int index, const std::string& extension)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    const std::string run = runDirectory.filename().string();
    return runDirectory / "results" / (std::string("t") + digits) / (run + "_" + digits + extension);
}

const ExampleRun& SlabRun()
{
    static const ExampleRun run{"exodus_1d", "slab", [](WorkspaceRunParams& set) {
                                    set.detector.spatialResolvedSpect = 3;
                                    set.detector.spectrumPerPixel = 1;
                                    AddFlatFilter(set.detector.xrdFiles);
                                    AddFlatFilter(set.detector.framingCameraFiles);
                                }};
    return run;
}

const ExampleRun& SingleCellRun()
{
    static const ExampleRun run{"single_cell_lte", "single_cell_lte", {}};
    return run;
}

const ExampleRun& SingleCellCrRun()
{
    static const ExampleRun run{"single_cell_cr", "single_cell_cr", {}};
    return run;
}

const ExampleRun& CylinderRun()
{
    static const ExampleRun run{"exodus_rz", "cylinder", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountHoriz = 24;
                                    set.detector.pixelCountVert = 12;
                                    set.detector.detectorWidth = 0.008;
                                    set.detector.detectorHeight = 0.004;
                                }};
    return run;
}

const ExampleRun& CylinderDiskRun()
{
    static const ExampleRun run{"exodus_rz", "cylinder_disk", [](WorkspaceRunParams& set) {
                                    set.detector.detectorShape = 1;
                                    set.detector.pixelCountRadial = 3;
                                    set.detector.pixelCountAngular = 4;
                                    set.detector.detectorRadius = 0.004;
                                }};
    return run;
}

const ExampleRun& CrystalRun()
{
    static const ExampleRun run{"crystal_imaging", "crystal_imaging", {}};
    return run;
}

const ExampleRun& SphereDiskFiltersRun()
{
    static const ExampleRun run{"sphere_disk_filters", "sphere_disk_filters", {}};
    return run;
}

const ExampleRun& HeatedTimeDependentRun()
{
    static const ExampleRun run{"heated_time_dependent", "heated_time_dependent", {}};
    return run;
}

const ExampleRun& SphereNonlocalRun()
{
    static const ExampleRun run{"sphere_nonlocal", "sphere_nonlocal", {}};
    return run;
}

}  // namespace didevod::test
