#include "tests/viewer/engine_runs.h"

#include "tests/app/los_end_to_end_support.h"
#include "workspace/workspace_data.h"

#include <QFile>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace didevod::test {
namespace {

// Where the runs and the example data they read lie, for the whole program.
struct RunPlace {
    RunPlace()
    {
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
        // A filter that passes every photon energy of the examples alike.
        WriteFileText(examples.path() / "flat_response.dat", "# unit response\n1.0 1.0\n100000.0 1.0\n");
    }

    TempDir examples, out, home;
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
    const fs::path directory = Place().examples.path();
    data.current().SetWorkspaceDir(QString::fromStdString(directory.string()));
    if (run.change)
        run.change(data.current());
    const fs::path workspace = directory / (run.name + ".spw");
    EXPECT_EQ(data.WriteWorkspace(QString::fromStdString(workspace.string()), false, false), 0) << run.name;
    return workspace;
}

void AddFlatFilter(LinkedList<FilterRespFnRecord>& list)
{
    list.AddNewItem()->filePath = QString::fromStdString((Place().examples.path() / "flat_response.dat").string());
}

// The batch run of the workspace, started from a thread of its own: under
// the thread sanitizer, the thread that starts a child through Qt has its
// locks go unseen from then on (the child shares the thread's state until
// it execs), and the tests' main thread hands data to the viewer's threads
// under locks. What the thread reads of the main thread's memory it reads
// before a lock the main thread takes after it.
batch_outcome RunBatchAside(const fs::path& workspace, const std::string& name)
{
    batch_outcome outcome;
    std::mutex inputsRead;
    std::thread([&] {
        fs::path ownWorkspace;
        std::string ownName;
        fs::path out;
        fs::path home;
        {
            const std::lock_guard lock(inputsRead);
            ownWorkspace = workspace;
            ownName = name;
            out = Place().out.path();
            home = Place().home.path();
        }
        outcome = run_batch(ownWorkspace, ownName, out, home);
    }).join();
    const std::lock_guard lock(inputsRead);
    return outcome;
}

}  // namespace

fs::path RunDirectoryOf(const ExampleRun& run)
{
    RunPlace& place = Place();
    if (const auto found = place.done.find(run.name); found != place.done.end())
        return found->second;
    const batch_outcome outcome = RunBatchAside(ChangedWorkspace(run), run.name);
    EXPECT_EQ(outcome.status, 0) << run.name << "\n" << outcome.out << outcome.err;
    const fs::path directory = outcome.status == 0 ? place.out.path() / run.name : fs::path();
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
