/*
 * Starts the built program as a child process in batch mode on copies of the example workspaces
 * and checks its exit status, its output and the files it leaves. The fixture gives each test
 * fresh temporary directories; a test may edit the workspace text, the environment map or the
 * output directory first, and then a single blocking call runs the program and returns status,
 * standard output and standard error. Status 0 goes with a completed run, 2 with a refused start,
 * and 3 with a run that failed after it had started.
 */
#include "app/preferences_file.h"
#include "tests/app/process_outcome.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::DirectorySnapshot;
using didevod::test::ReadFileText;
using didevod::test::WriteFileText;
using didevod::test::TempDir;

using didevod::test::ProcessOutcome;

// Changes the first occurrence of `from` only, in its own copy of the text, so the caller's string
// stays as it was. A pattern that is not there fails the test but still returns the text
// unchanged: without that check, an example workspace whose wording had changed would run unedited
// and the test would fail somewhere misleading.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The expectation above does not stop the function, and std::string::replace throws
    // std::out_of_range when it is given npos as its position.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Batch runs of a copy of the example single-cell workspace, headless, with
// HOME and TMPDIR in a temporary directory. The user has a preferences file,
// and the environment names existing data directories.
class RunControlBatch : public testing::Test {
protected:
    void SetUp() override
    {
        // The atomic data goes beside the workspace copy because the workspace names it by a
        // relative path; the copy of the workspace that the run writes is later expected to hold
        // this directory as an absolute path.
        fs::copy(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "atomic_data", example.path() / "atomic_data",
                 fs::copy_options::recursive);
        workspaceText = ReadFileText(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "single_cell_lte.spw");
        WriteWorkspace(workspaceText);
        // fs::permissions replaces the mode unless told otherwise, so the directory ends with
        // exactly 0700, nothing being left for group and others. It serves the run both as HOME
        // and as TMPDIR.
        fs::permissions(home.path(), fs::perms::owner_all);
        WriteFileText(home.path() / ".didevodsetuprc", PreferencesFileText(PreferenceSettings(), {}).toStdString());
        fs::create_directory(home.path() / "tables");
        // Held in the map rather than set in the environment of the test process: Run reads the
        // map when it builds the child's environment, so a test can change or clear an entry up to
        // that call and no other test sees it.
        variables["VUV_ZOZEVUDATA_DIR"] = QString::fromStdString((example.path() / "atomic_data").string());
        variables["VUV_KOLMENDATA_DIR"] = QString::fromStdString((home.path() / "tables").string());
    }

    void WriteWorkspace(const std::string& text) { WriteFileText(Workspace(), text); }
    fs::path Workspace() const { return example.path() / "single_cell_lte.spw"; }

    // Blocks until the program ends, for at most 120 seconds. A timeout is recorded as a failure
    // of the test, but the function goes on and returns an outcome. The default working directory
    // is evaluated anew at each call.
    ProcessOutcome Run(QStringList arguments, const fs::path& workingDir = fs::current_path())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display and no chosen Qt platform are passed on. A QT_QPA_PLATFORM inherited from the
        // test's own environment, such as offscreen, would hide a batch mode that cannot do
        // without a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        // Applied after HOME is set and before the lines that fix XDG_RUNTIME_DIR and TMPDIR, so
        // an entry of the map could replace the first but not the other two.
        for (const auto& [name, value] : variables) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        // As under a queue system: no session runtime directory. The run makes
        // its own private one in the temporary directory and stays quiet.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // With temporary files sent to `home`, what appears under `out` is the run's output alone,
        // which the tests that compare snapshots of `out` rely on.
        environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(home.path().string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(workingDir.string()));
        process.start(QStringLiteral(DIDEVOD_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    // Arguments in `extra` come last: {"-x"} gives -b -i <workspace> -o r1 -d <out> -x. The run
    // name r1 and the directory `out` must agree with RunDir, where the tests then look for the
    // results.
    ProcessOutcome RunExample(QStringList extra = {})
    {
        return Run(QStringList{"-b", "-i", QString::fromStdString(Workspace().string()), "-o", "r1", "-d",
                               QString::fromStdString(out.path().string())} +
                   extra);
    }

    fs::path RunDir() const { return out.path() / "r1"; }

    TempDir example;
    TempDir out;
    TempDir home;
    TempDir outside;
    // The unedited text of the example. Tests derive their variants from it through Replaced, and
    // write it back when a later run needs the plain workspace again.
    std::string workspaceText;
    // Set for the run; an empty value removes the variable.
    std::map<QString, QString> variables;
};

// The whole standard output of a good single-step run. It is anchored at both ends, so a stray
// warning before, between or after these lines fails the match; only the two counts, of
// transitions and of frequency grid points, are left open.
std::string SuccessPattern()
{
    return "^\n"
           "Didevod workspace successfully read.\n"
           "\n"
           "\n"
           "Simulation started for time index 1\n"
           "Getting simulation data\n"
           "Initializing atomic data\n"
           "Number of transitions: [0-9]+\n"
           "\n"
           "Initializing the spectrum\n"
           "Number of frequency grid points: [0-9]+\n"
           "Computing the image...\n"
           "\n"
           "     1\n"
           "Simulation completed for time index 1\n"
           "Simulation completed.\n$";
}

TEST_F(RunControlBatch, TheExampleRunsToCompletion)
{
    const ProcessOutcome outcome = RunExample();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(QRegularExpression(QString::fromStdString(SuccessPattern()))
                    .match(QString::fromStdString(outcome.out))
                    .hasMatch())
        << outcome.out;

    const std::string copy = ReadFileText(RunDir() / "r1.swc");
    EXPECT_TRUE(copy.starts_with("Workspace Format ID  = 1\n[Header Data]:\n   Format ID = 1\n"
                                 "   DIDEVOD Version_6.2.2Beta\n"))
        << copy.substr(0, 120);
    EXPECT_NE(copy.find("Custom ATM filepath      = " + (example.path() / "atomic_data").string()), std::string::npos)
        << "relative paths of the copy are absolute";
    EXPECT_TRUE(ReadFileText(RunDir() / "r1.etd").starts_with("#  File format type:   4\n#\n#  RUN NAME:  r1"));
    const fs::path step = RunDir() / "results" / "t0001";
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(step))
        files.insert(entry.path().filename().string());
    // Compared as a whole set, so an extra file fails the test just as a missing one does. The
    // .pop and .hcr files that the nonlocal example writes must not appear here.
    EXPECT_EQ(files, (std::set<std::string>{"r1_0001.log", "r1_0001.sim", "r1_0001.sis", "r1_0001.dti",
                                            "r1_0001.ods", "r1_0001.ilo"}));
    const std::string log = ReadFileText(step / "r1_0001.log");
    EXPECT_NE(log.find("Atomic model file for igas #  1 = "), std::string::npos);
    EXPECT_NE(log.find("************ TIMING STATISTICS ****************"), std::string::npos);
    EXPECT_TRUE(ReadFileText(step / "r1_0001.sim")
                    .starts_with("#  File format type:   1\n#\nDomain decomposition used:   0"));
}

// The variables of the data directories are named before the run, which goes
// on without them; the atomic-model tool is no matter in batch mode.
TEST_F(RunControlBatch, MissingDataDirectoryVariablesAreNamedFirst)
{
    // An empty value makes Run remove the variable. VUV_QNK_DIR is not set by SetUp but might be
    // inherited from the test's environment; it is cleared too, to show that the warning below
    // leaves it out.
    for (const char* name : {"VUV_ZOZEVUDATA_DIR", "VUV_KOLMENDATA_DIR", "VUV_QNK_DIR"})
        variables[QString::fromLatin1(name)] = QString();
    const ProcessOutcome outcome = RunExample();
    const std::string warning = "The following environment variables have not been set:\n\n"
                                "VUV_ZOZEVUDATA_DIR (for the DCA atomic data)\n"
                                "VUV_KOLMENDATA_DIR (for Rurorediz data)\n";
    // Has to be an assertion that stops the test: the next check cuts the output at the length of
    // the warning, and substr throws if the output is shorter than that. What follows the cut must
    // then match the full pattern from its first line.
    ASSERT_TRUE(outcome.out.starts_with(warning)) << outcome.out;
    EXPECT_TRUE(QRegularExpression(QString::fromStdString(SuccessPattern()))
                    .match(QString::fromStdString(outcome.out.substr(warning.size())))
                    .hasMatch())
        << outcome.out;
    EXPECT_EQ(outcome.status, 0);
}

// Three starts on the same prepared directory: one without -x, one with -x but an invalid
// workspace, and one with -x that runs. The first two must leave the snapshot as it was, so the
// third meets all the prepared files untouched and shows exactly what an overwrite removes.
TEST_F(RunControlBatch, AnExistingRunIsKeptWithoutOverwriteAndCleanedWithIt)
{
    WriteFileText(RunDir() / "r1.swc", "old copy");
    WriteFileText(RunDir() / "keep.txt", "mine");
    // Each prepared entry is a different case for the cleaning. t0005 holds only a result of r1
    // and must vanish with its directory; t0001 also holds a user's file, which must survive;
    // t0098 holds a file under another run's name; and t0099 is a link leading out of the run
    // directory, which must be neither followed nor removed.
    WriteFileText(RunDir() / "results" / "t0005" / "r1_0005.sim", "stale");
    WriteFileText(RunDir() / "results" / "t0001" / "r1_0001.sim", "stale");
    WriteFileText(RunDir() / "results" / "t0001" / "notes.txt", "mine too");
    WriteFileText(RunDir() / "results" / "t0098" / "other_0098.sim", "another run's");
    WriteFileText(outside.path() / "sentinel.txt", "outside");
    fs::create_directory_symlink(outside.path(), RunDir() / "results" / "t0099");
    const auto before = DirectorySnapshot(out.path());

    const ProcessOutcome refused = RunExample();
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "Results with the same name already exist.\n");
    EXPECT_EQ(DirectorySnapshot(out.path()), before);

    // A start refused after the overwrite was asked for changes nothing either.
    std::string manyTimes = "Number of hydro simulation times    = 1025\n";
    // One time more than the 1024 allowed. The list gets as many entries as the count announces,
    // so the workspace is consistent in itself and only the limit can refuse it.
    for (int k = 1; k <= 1025; ++k)
        manyTimes += "   Hydro Time index          = " + std::to_string(k) + "\n";
    WriteWorkspace(Replaced(workspaceText, "Number of hydro simulation times    = 1\n   Hydro Time index          = 1\n",
                            manyTimes));
    const ProcessOutcome refusedOverwrite = RunExample({"-x"});
    EXPECT_EQ(refusedOverwrite.status, 2);
    EXPECT_EQ(refusedOverwrite.out, "Number of hydro simulation times exceeds the max. allowed (1024).\n");
    EXPECT_EQ(DirectorySnapshot(out.path()), before);

    WriteWorkspace(workspaceText);
    const ProcessOutcome overwritten = RunExample({"-x"});
    EXPECT_EQ(overwritten.status, 0) << overwritten.out;
    EXPECT_EQ(ReadFileText(RunDir() / "keep.txt"), "mine");
    EXPECT_EQ(ReadFileText(RunDir() / "results" / "t0001" / "notes.txt"), "mine too");
    EXPECT_NE(ReadFileText(RunDir() / "results" / "t0001" / "r1_0001.sim"), "stale");
    EXPECT_EQ(ReadFileText(RunDir() / "results" / "t0098" / "other_0098.sim"), "another run's");
    EXPECT_FALSE(fs::exists(RunDir() / "results" / "t0005"));
    EXPECT_TRUE(fs::is_symlink(RunDir() / "results" / "t0099"));
    EXPECT_EQ(DirectorySnapshot(outside.path()), (std::map<std::string, std::string>{{"sentinel.txt", "outside"}}));
    EXPECT_TRUE(fs::exists(RunDir() / "results" / "t0001" / "r1_0001.log"));
}

// Each case pairs a workspace and arguments with the complete text expected on standard output.
// The output directory is shared by all cases and checked after each one, so the first case that
// leaves something behind is named.
TEST_F(RunControlBatch, RefusedStartsCreateNothing)
{
    const std::string invalid = ": it must be 1 to 63 characters, a single directory name without '/' or '\\', "
                                "and not '.' or '..'.\n";
    // One character over the limit of 63.
    const std::string longName(64, 'a');
    // Most cases change a single value of the valid example, so that the message can have one
    // cause only. The heating-rate case needs two changes, the population model and the rates
    // switch, because it is their combination that is refused.
    const struct {
        const char* name;
        std::string workspace;
        QStringList arguments;
        std::string expected;
    } cases[] = {
        {"parent", workspaceText, {"-o", ".."}, "Invalid run name \"..\"" + invalid},
        {"dot", workspaceText, {"-o", "."}, "Invalid run name \".\"" + invalid},
        {"path", workspaceText, {"-o", "a/b"}, "Invalid run name \"a/b\"" + invalid},
        {"long", workspaceText, {"-o", QString::fromStdString(longName)},
         "Invalid run name \"" + longName + "\"" + invalid},
        {"old style", "{ configuration\n  name = old run\n", {"-o", "r1"},
         "Old style workspaces are no longer supported.\n"},
        {"cold cell", Replaced(workspaceText, "Uniform Temperature       = 100", "Uniform Temperature       = 0"),
         {"-o", "r1"}, "The plasma temperature is <= 0.\n"},
        {"missing directory", workspaceText, {"-o", "r1", "-d", QString::fromStdString((out.path() / "none").string())},
         "Unable to create working directory.\nNo such file or directory\n"},
        {"no time", Replaced(workspaceText, "Number of hydro simulation times    = 1\n   Hydro Time index          = 1\n",
                             "Number of hydro simulation times    = 0\n"),
         {"-o", "r1"}, "No hydro simulation times chosen.\n"},
        {"too many pixels", Replaced(workspaceText, "Pixel count horiz.        = 1", "Pixel count horiz.        = 2147483647"),
         {"-o", "r1"},
         "Problem occurred reading workspace file.\n\nComponent being read:  <Detector Data>.\n\n"
         "Value out of range.\n\nAt Label:  Pixel Count - Horizontal\n\nAllowable range =  [ 1 , 10000 ]\n"},
        {"no size", Replaced(workspaceText, "Characteristic Size       = 1e-04", "Characteristic Size       = 0"),
         {"-o", "r1"}, "The characteristic size is <= 0 or not finite.\n"},
        {"heating rates of a local CR model",
         Replaced(Replaced(workspaceText, "Population model          = 0", "Population model          = 1"),
                  "Write heat/cool rates     = 0", "Write heat/cool rates     = 1"),
         {"-o", "r1"},
         "Radiative heating and cooling rates of a Collisional-Radiative model need non-local photon processes.\n\n"
         "Choose short or long characteristics, or clear \"Save radiative heating and cooling rates\".\n"},
    };
    for (const auto& c : cases) {
        WriteWorkspace(c.workspace);
        QStringList arguments{"-b", "-i", QString::fromStdString(Workspace().string())};
        arguments += c.arguments;
        // Only the missing-directory case brings its own -d; the others get the existing output
        // directory, so that they are refused for the reason under test.
        if (!c.arguments.contains(QStringLiteral("-d")))
            arguments += QStringList{"-d", QString::fromStdString(out.path().string())};
        const ProcessOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << c.name;
        EXPECT_EQ(outcome.out, c.expected) << c.name;
        EXPECT_EQ(outcome.err, "") << c.name;
        EXPECT_TRUE(DirectorySnapshot(out.path()).empty()) << c.name;
    }
}

TEST_F(RunControlBatch, RelativeDirectoriesAreTakenFromTheStartingDirectory)
{
    // Created beforehand because a start refuses an output directory that does not exist. Taken
    // from the working directory, "out" leads to out/out/r1 below the temporary directory.
    fs::create_directory(out.path() / "out");
    const ProcessOutcome fromOutput = Run({"-b", "-i", QString::fromStdString(Workspace().string()), "-o", "r1", "-d", "out"},
                                   out.path());
    EXPECT_EQ(fromOutput.status, 0) << fromOutput.out;
    EXPECT_TRUE(fs::exists(out.path() / "out" / "r1" / "results" / "t0001" / "r1_0001.log"));

    const QString outputDir = QString::fromStdString(out.path().string());
    // Here the workspace path is the relative one, and without -o the run takes its name from the
    // workspace file without the extension.
    const ProcessOutcome fromExample = Run({"-b", "-i", "single_cell_lte.spw", "-d", outputDir}, example.path());
    EXPECT_EQ(fromExample.status, 0) << fromExample.out;
    EXPECT_TRUE(fs::exists(out.path() / "single_cell_lte" / "results" / "t0001"));
}

TEST_F(RunControlBatch, ARunNameOutsideLatin1NamesTheDirectoryAndTheCopy)
{
    // Both escaped characters, U+03B1 and U+4E00, lie above U+00FF, so a conversion of the name
    // through Latin-1 would lose them. toStdString gives UTF-8, which fs::u8path expects.
    const QString name = QStringLiteral("shot-\u03b1\u4e00");
    const ProcessOutcome outcome = Run({"-b", "-i", QString::fromStdString(Workspace().string()), "-o", name, "-d",
                                 QString::fromStdString(out.path().string())});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    const fs::path run = out.path() / fs::u8path(name.toStdString());
    EXPECT_TRUE(fs::exists(run / fs::u8path((name + QStringLiteral(".swc")).toStdString())));
    EXPECT_TRUE(fs::exists(run / "results" / "t0001"));
}

TEST_F(RunControlBatch, AFailingStepLetsTheRunGoOn)
{
    WriteWorkspace(Replaced(Replaced(workspaceText, "Number of hydro simulation times    = 1",
                                     "Number of hydro simulation times    = 2"),
                            "   Hydro Time index          = 1\n",
                            "   Hydro Time index          = 1\n   Hydro Time index          = 2\n"));
    // A directory that bears the name of the first step's log makes opening that log fail, while
    // the second step, in t0002, is not affected. As the run directory now exists, the start needs
    // -x.
    fs::create_directories(RunDir() / "results" / "t0001" / "r1_0001.log");
    const ProcessOutcome outcome = RunExample({"-x"});
    EXPECT_EQ(outcome.status, 3);
    // Each search begins where the one before it matched, which proves the order: exception, abort
    // of step 1, completion of step 2. If one is missing, its npos makes the later searches fail
    // too.
    const std::size_t exception =
        outcome.out.find("Exception thrown in -open_output_files-:  Problem opening main ascii output file.");
    const std::size_t aborted = outcome.out.find("Simulation aborted for time index 1\n", exception);
    const std::size_t completed = outcome.out.find("Simulation completed for time index 2\n", aborted);
    EXPECT_NE(exception, std::string::npos) << outcome.out;
    EXPECT_NE(aborted, std::string::npos) << outcome.out;
    EXPECT_NE(completed, std::string::npos) << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with("\nIncomplete timesteps: 1 \n")) << outcome.out;
}

TEST_F(RunControlBatch, AnUnusableTimeDirectoryEndsTheRun)
{
    // A plain file where the directory of the step belongs: the system refuses to create the
    // directory with "File exists". Unlike a log that cannot be opened, this ends the whole run,
    // so the closing completion line must be absent.
    WriteFileText(RunDir() / "results" / "t0001", "a file in the way");
    const ProcessOutcome outcome = RunExample({"-x"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_NE(outcome.out.find("\n\nUnable to create time directory\nFile exists\n"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("Simulation completed."), std::string::npos) << outcome.out;
}

TEST_F(RunControlBatch, ADamagedSimulationFileEndsEveryStepWithTheOpenFailure)
{
    // The 1-D example mesh cut inside its data: read as is, it would give
    // zero temperatures and densities and a run that ends well.
    fs::copy(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data", example.path() / "data");
    const fs::path mesh = example.path() / "data" / "exodus_1d.exo";
    fs::resize_file(mesh, 765);
    const fs::path workspace = example.path() / "exodus_1d.spw";
    fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "exodus_1d.spw", workspace);
    const ProcessOutcome outcome = Run({"-b", "-i", QString::fromStdString(workspace.string()), "-o", "r1", "-d",
                                 QString::fromStdString(out.path().string())});
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    const std::string failure =
        " Exception reported in -get_exodus_hydro_data- opening NetCDF file:  datafile_name =  " + mesh.string();
    // Both time steps of the workspace have to fail in the same way, each with its start, the open
    // failure and its abort in this order. Searching on from the start line keeps the failure of
    // step 1 from being counted for step 2.
    for (const char* index : {"1", "2"}) {
        const std::size_t started = outcome.out.find(std::string("Simulation started for time index ") + index);
        const std::size_t refused = outcome.out.find(failure, started);
        EXPECT_NE(started, std::string::npos) << outcome.out;
        EXPECT_NE(refused, std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find(std::string("Simulation aborted for time index ") + index, refused),
                  std::string::npos)
            << outcome.out;
    }
    EXPECT_EQ(outcome.out.find("Simulation completed for time index"), std::string::npos) << outcome.out;
}

// The 1-D example with populations coupled to the radiation field, lit from
// r min: the march is logged, and the step writes its populations and its
// heating and cooling rates, largest where the source shines in.
TEST_F(RunControlBatch, TheNonlocalExampleWritesItsHeatingAndCoolingRates)
{
    fs::copy(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data", example.path() / "data");
    const fs::path workspace = example.path() / "exodus_1d_nonlocal.spw";
    fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "exodus_1d_nonlocal.spw", workspace);
    const ProcessOutcome outcome = Run({"-b", "-i", QString::fromStdString(workspace.string()), "-o", "r1", "-d",
                                 QString::fromStdString(out.path().string())});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    const fs::path step = RunDir() / "results" / "t0001";
    EXPECT_TRUE(fs::exists(step / "r1_0001.pop"));
    EXPECT_NE(ReadFileText(step / "r1_0001.log").find("\nPopulation time step "), std::string::npos);
    std::istringstream rates(ReadFileText(step / "r1_0001.hcr"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(rates, line);) lines.push_back(line);
    // Sixteen header lines and one row for each of the five zones.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "# File format type:   1");
    EXPECT_EQ(lines[9], "# Number of Zones:        5");
    std::vector<double> heating;
    for (std::size_t z = 16; z < lines.size(); ++z) {
        SCOPED_TRACE(lines[z]);
        EXPECT_EQ(lines[z].size(), 83u);
        std::istringstream fields(lines[z]);
        int index = 0;
        // Starting from zeros, and with extraction storing zero where it fails, a row with too few
        // numbers does not pass the check that all five are above 0.
        double values[5] = {};
        fields >> index;
        for (double& v : values) fields >> v;
        EXPECT_EQ(index, static_cast<int>(z) - 15);
        for (const double v : values) EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
        heating.push_back(values[1]);
    }
    // The first row is the zone at r min, where the source shines in, and the last is the farthest
    // from it.
    EXPECT_GT(heating.front(), heating.back());
}

TEST_F(RunControlBatch, AnUnreadableTimeListIsTheFilesFailureNotAStep)
{
    // The 1-D example mesh whose time variable has another name: the start
    // cannot read the file's times, and each step fails reading its time.
    fs::copy(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data", example.path() / "data");
    const fs::path mesh = example.path() / "data" / "exodus_1d.exo";
    // Both names have ten characters, so the file keeps its length and its other data stay at
    // their offsets: only the lookup of the variable by name can fail, not the opening of the
    // file.
    WriteFileText(mesh, Replaced(ReadFileText(mesh), "time_whole", "time_whale"));
    const fs::path workspace = example.path() / "exodus_1d.spw";
    fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "exodus_1d.spw", workspace);
    const ProcessOutcome outcome = Run({"-b", "-i", QString::fromStdString(workspace.string()), "-o", "r1", "-d",
                                 QString::fromStdString(out.path().string())});
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    // The failure of the file has to be reported by itself, ahead of the first step, and not as a
    // step with the index -1. The two steps are still tried and are both listed as incomplete at
    // the end.
    const std::size_t unreadable = outcome.out.find("Unable to read the hydro file \ndata/exodus_1d.exo\n");
    EXPECT_NE(unreadable, std::string::npos) << outcome.out;
    EXPECT_LT(unreadable, outcome.out.find("Simulation started for time index 1")) << outcome.out;
    EXPECT_EQ(outcome.out.find("time index -1"), std::string::npos) << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with("\nIncomplete timesteps: 1 2 \n")) << outcome.out;
}

}  // namespace
