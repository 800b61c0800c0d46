#include "tests/support/file_text.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/workspace_round_trip.h"
#include "workspace/default_record.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_dump.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;
using didevod::test::ReadFileText;

void SaveFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

QString ReadErrorText(const char* section)
{
    return QStringLiteral("Problem occurred reading workspace file.\n\nComponent being read:  <") +
           QString::fromLatin1(section) + QStringLiteral(">.");
}

// The read error of a section whose integer field holds a text that is no integer.
QString IntegerReadErrorText(const char* section, const char* label, const char* text)
{
    return ReadErrorText(section) + QStringLiteral("\n\nProblem Converting Value to a Integer\n\nAt Label:  ") +
           QString::fromLatin1(label) + QStringLiteral("\n\nText read:  ") + QString::fromLatin1(text);
}

class WorkspaceFileTest : public ::testing::Test {
protected:
    WorkspaceFileTest() : workspace(MakeWorkspace()) {}

    static std::unique_ptr<WorkspaceData> MakeWorkspace()
    {
        auto data = std::make_unique<WorkspaceData>();
        data->SetProductName(QStringLiteral("DIDEVOD"));
        data->SetProgramVersion(QStringLiteral("6.2.2Beta"));
        return data;
    }

    // The set of the round-trip checks: time dependent, an LSP file given
    // relative to the workspace, R-Z reduced to 1-D spherical, and bounds
    // that only survive when every digit is written.
    static void FillCoreSet(WorkspaceRunParams& set)
    {
        set.simType.collRadModelId = 1;
        set.simType.hydroModelId = 0;
        set.simType.fileFormatId = 2;
        set.simType.hydroFileName = QStringLiteral("data/run.exo");
        set.geometry.geometryType = 5;
        set.geometry.numDimensions = 2;
        set.geometry.transformationId = 1;
        set.geometry.numRepeatingSectors = 4;
        set.geometry.bound1Min = 0.1 + 0.2;
        set.geometry.bound1Max = 1e-300;
        set.geometry.bound2Min = -2.5e6;
        set.geometry.bound2Max = 7.0;
    }

    static void ExpectCoreSet(const WorkspaceRunParams& set)
    {
        EXPECT_EQ(set.simType.collRadModelId, 1);
        EXPECT_EQ(set.simType.hydroModelId, 0);
        EXPECT_EQ(set.simType.fileFormatId, 2);
        EXPECT_EQ(set.simType.hydroFileName, QStringLiteral("data/run.exo"));
        EXPECT_EQ(set.geometry.geometryType, 5);
        EXPECT_EQ(set.geometry.numDimensions, 2);
        EXPECT_EQ(set.geometry.transformationId, 1);
        EXPECT_EQ(set.geometry.numRepeatingSectors, 4);
        EXPECT_EQ(set.geometry.bound1Min, 0.1 + 0.2);
        EXPECT_EQ(set.geometry.bound1Max, 1e-300);
        EXPECT_EQ(set.geometry.bound2Min, -2.5e6);
        EXPECT_EQ(set.geometry.bound2Max, 7.0);
    }

    fs::path Path(const char* name) const { return tmp.path() / name; }

    std::string WriteCurrent(const char* name, bool runCopy = false)
    {
        EXPECT_EQ(workspace->WriteWorkspace(Q(Path(name)), runCopy, false), 0);
        return ReadFileText(Path(name));
    }

    int Read(const fs::path& path, bool copyToCurrent = true)
    {
        QFile file(Q(path));
        return workspace->ReadWorkspace(file, copyToCurrent);
    }

    int ReadText(const std::string& text, bool copyToCurrent = true)
    {
        SaveFile(Path("read.spw"), text);
        return Read(Path("read.spw"), copyToCurrent);
    }

    didevod::test::TempDir tmp;
    didevod::test::CapturingSink sink;
    std::unique_ptr<WorkspaceData> workspace;
};

TEST_F(WorkspaceFileTest, DefaultSetIsWrittenInItsFrame)
{
    const std::vector<std::string> lines = Lines(WriteCurrent("default.spw"));
    const std::vector<std::string> start = {
        "Workspace Format ID  = 1",
        "[Header Data]:",
        "   Format ID = 1",
        "   DIDEVOD Version_6.2.2Beta",
        "[End Header Data]",
        "",
        "[Simulation Type Data]:",
        "   Format ID = 1",
        "#",
        "   Coll-Rad Model ID             = 0",
        "   Hydro model ID                = 0",
        "   File format ID                = 0",
        "   Hydro file name               = ",
        "#",
        "[End Simulation Type Data]",
        "",
        "[Geometry Data]:",
    };
    ASSERT_GT(lines.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(start.size())), start);
    const std::string text = ReadFileText(Path("default.spw"));
    const std::string ending = "[End Dialog Settings Data]\n\n\n[End of Workspace File]\n\n";
    ASSERT_GT(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending)
        << "the last section's empty line, then an empty line, the end line and an empty line";

    // Every section: title, format ID, "#", its lines, end line, empty line.
    const std::regex title(R"(\[(.*) Data\]:)");
    std::vector<std::pair<std::string, std::string>> sections;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(lines[i], match, title))
            continue;
        sections.emplace_back(match[1], lines[i + 1]);
        if (match[1] != "Header") {
            EXPECT_EQ(lines[i + 2], "#");
        }
        std::size_t end = i + 3;
        while (end < lines.size() && lines[end] != "[End " + match[1].str() + " Data]")
            ++end;
        ASSERT_LT(end + 1, lines.size()) << match[1];
        EXPECT_EQ(lines[end + 1], "");
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Header", "   Format ID = 1"},
        {"Simulation Type", "   Format ID = 1"},
        {"Geometry", "   Format ID = 1"},
        {"Hydrocode Variables", "   Format ID = 1"},
        {"Single Cell", "   Format ID = 1"},
        {"PIC", "   Format ID = 1"},
        {"Material", "   Format ID = 4"},
        {"Atomic", "   Format ID = 3"},
        {"Kinetics Model", "   Format ID = 10"},
        {"Ext. Radiation Source", "   Format ID = 1"},
        {"Backlighter", "   Format ID = 3"},
        {"Detector", "   Format ID = 5"},
        {"Spectral Grid", "   Format ID = 2"},
        {"TVN Run", "   Format ID = 3"},
        {"Dialog Settings", "   Format ID = 1"},
    };
    EXPECT_EQ(sections, expected);

    EXPECT_NE(text.find("   Bound-1 Min                   = -100\n"
                        "   Bound-1 Max                   = 100\n"),
              std::string::npos);
    EXPECT_NE(text.find("[Dialog Settings Data]:\n   Format ID = 1\n#\n[End Dialog Settings Data]\n"),
              std::string::npos);
}

TEST_F(WorkspaceFileTest, WrittenSetReadsBackToTheSameSetAndTheSameBytes)
{
    FillCoreSet(workspace->current());
    const std::string first = WriteCurrent("first.spw");

    auto reader = MakeWorkspace();
    QFile file(Q(Path("first.spw")));
    ASSERT_EQ(reader->ReadWorkspace(file, true), 0);
    ExpectCoreSet(reader->current());
    EXPECT_EQ(reader->fileVersion(), QStringLiteral("6.2.2Beta"));
    ASSERT_EQ(reader->WriteWorkspace(Q(Path("second.spw")), false, false), 0);
    EXPECT_EQ(ReadFileText(Path("second.spw")), first);

    // The same file with CR LF line ends reads to the same set.
    std::string crlf;
    for (char c : first) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    auto crlfReader = MakeWorkspace();
    SaveFile(Path("crlf.spw"), crlf);
    QFile crlfFile(Q(Path("crlf.spw")));
    ASSERT_EQ(crlfReader->ReadWorkspace(crlfFile, true), 0);
    ExpectCoreSet(crlfReader->current());
    EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(WorkspaceFileTest, LongFileNameReadsBackWhole)
{
    const QString longName = QStringLiteral("data/") + QString(395, QLatin1Char('x'));
    workspace->current().simType.hydroFileName = longName;
    workspace->current().geometry.geometryType = 3;
    WriteCurrent("long.spw");
    workspace->current().SetDefaults();
    ASSERT_EQ(Read(Path("long.spw")), 0);
    EXPECT_EQ(workspace->current().simType.hydroFileName, longName);
    EXPECT_EQ(workspace->current().geometry.geometryType, 3) << "the sections after it are read too";
}

TEST_F(WorkspaceFileTest, RunCopyHoldsTheAbsoluteFileWhileTheWorkspaceKeepsItRelative)
{
    FillCoreSet(workspace->current());
    workspace->current().SetWorkspaceDir(QStringLiteral("/w"));
    const std::string line = "   Hydro file name               = ";
    EXPECT_NE(WriteCurrent("run.swc", true).find(line + "/w/data/run.exo\n"), std::string::npos);
    EXPECT_NE(WriteCurrent("saved.spw", false).find(line + "data/run.exo\n"), std::string::npos);
    EXPECT_EQ(workspace->current().simType.hydroFileName, QStringLiteral("data/run.exo"));
}

TEST_F(WorkspaceFileTest, ReadBufferCanBeWrittenInsteadOfTheCurrentSet)
{
    FillCoreSet(workspace->current());
    const std::string saved = WriteCurrent("saved.spw");
    workspace->current().SetDefaults();
    ASSERT_EQ(Read(Path("saved.spw"), false), 0);
    EXPECT_EQ(workspace->current().geometry.geometryType, 0) << "read without copying";
    ASSERT_EQ(workspace->WriteWorkspace(Q(Path("buffer.spw")), false, true), 0);
    EXPECT_EQ(ReadFileText(Path("buffer.spw")), saved);
}

TEST_F(WorkspaceFileTest, ReadResultsAndMessages)
{
    FillCoreSet(workspace->current());
    const std::string written = WriteCurrent("good.spw");
    const std::string afterSpectral =
        written.substr(0, written.find("[End Spectral Grid Data]\n\n") + 26);
    struct Case {
        const char* name;
        std::function<std::string()> text;
        int result;
        const char* section;  // nullptr: no message
        const char* rejectedLabel = nullptr;  // an integer field that failed the section
        const char* rejectedText = nullptr;
    };
    const Case cases[] = {
        {"cut after the spectral grid", [&] { return afterSpectral; }, 1, "TVN Run Data"},
        {"end line of the geometry missing",
         [&] { return Replace(written, "[End Geometry Data]\n", ""); }, 1, "Geometry Data"},
        {"header title missing", [&] { return Replace(written, "[Header Data]:\n", ""); }, 1, "Header Data"},
        {"header end missing", [&] { return Replace(written, "[End Header Data]\n", ""); }, 1, "Header Data"},
        {"dialog settings unfinished",
         [&] { return Replace(written, "[End Dialog Settings Data]", "[End]"); }, 1, "Dialog Settings"},
        {"bad number inside a section",
         [&] { return Replace(written, "Hydro model ID                = 0", "Hydro model ID = zero"); },
         1, "Simulation Type Data", "Hydro model ID", "zero"},
        {"empty file", [] { return std::string(); }, 1, "Header Data"},
        {"unreadable format ID",
         [&] { return Replace(written, "Workspace Format ID  = 1", "Workspace Format ID  = one"); }, 1,
         "Header Data", "Workspace Format ID", "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.warnings.clear();
        workspace->current().SetDefaults();
        workspace->current().geometry.geometryType = 8;
        EXPECT_EQ(ReadText(c.text()), c.result);
        const QString expected = c.rejectedLabel == nullptr
                                     ? ReadErrorText(c.section)
                                     : IntegerReadErrorText(c.section, c.rejectedLabel, c.rejectedText);
        EXPECT_EQ(sink.warnings, QStringList{expected});
        EXPECT_EQ(workspace->current().geometry.geometryType, 8) << "the current set is left alone";
    }
}

// The value of the line that carries `label` inside the section `section`.
std::string WithValueInSection(const std::string& text, const std::string& section, const std::string& label,
                               const std::string& value)
{
    const std::size_t start = text.find("[" + section + "]");
    const std::size_t at = text.find(label, start);
    EXPECT_NE(start, std::string::npos) << section;
    EXPECT_NE(at, std::string::npos) << label;
    const std::size_t valueBegin = text.find("= ", at) + 2;
    return text.substr(0, valueBegin) + value + text.substr(text.find('\n', valueBegin));
}

// A count that the pages would refuse is refused when the file is read,
// naming the field and its range, where the run uses it: the sectors of an
// X-Y mesh, the points of a distributed backlighter spot (its projection is
// written after it), the cells of short characteristics. At the ends of the
// range it is read, and so is a negative hydro time index of a steady-state
// run, which the run refuses.
TEST_F(WorkspaceFileTest, CountsBeyondWhatThePagesAllowAreRefusedAtReading)
{
    FillCoreSet(workspace->current());
    workspace->current().geometry.geometryType = GeometryRunParams::kCartesianXY;
    workspace->current().detector.projectionGeometry = 2;  // a point projection from a distributed spot
    workspace->current().kineticsModel.photonProcessesModel = KineticsModelRunParams::kShortCharacteristics;
    workspace->current().simType.collRadModelId = SimTypeRunParams::kSteadyState;
    workspace->current().runTimes.hydroTimeIndices = {1};
    const std::string written = WriteCurrent("good.spw");
    const struct {
        const char* section;
        const char* line;
        const char* value;
        const char* label;  // nullptr: read
        const char* range;
    } cases[] = {
        {"Geometry Data", "Number of repeating sectors", "100000000", "Number of repeating sectors", "[ 0 , 1000 ]"},
        {"Geometry Data", "Number of repeating sectors", "-1", "Number of repeating sectors", "[ 0 , 1000 ]"},
        {"Geometry Data", "Number of repeating sectors", "0", nullptr, nullptr},
        {"Geometry Data", "Number of repeating sectors", "1000", nullptr, nullptr},
        {"Detector Data", "Pixel count horiz.", "10001", "Pixel Count - Horizontal", "[ 1 , 10000 ]"},
        {"Kinetics Model Data", "Num pts in continuum", "1", "Num pts in continuum", "[ 2 , 10000 ]"},
        {"Kinetics Model Data", "Num. cells short char.", "100001", "Num. cells short char.", "[ 1 , 100000 ]"},
        {"Spectral Grid Data", "Num pts per BB transition", "51", "Num pts per BB transition", "[ 1 , 50 ]"},
        {"Backlighter Data", "Number radial points", "21", "Number radial points", "[ 2 , 20 ]"},
        {"Backlighter Data", "Number radial points", "1", "Number radial points", "[ 2 , 20 ]"},
        {"Backlighter Data", "Number azimuthal points", "12", nullptr, nullptr},
        // Refused before the run, where the simulation-times page can mend it.
        {"TVN Run Data", "Hydro Time index", "-1", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " = " + c.value);
        sink.warnings.clear();
        workspace->current().SetDefaults();
        const int result = ReadText(WithValueInSection(written, c.section, c.line, c.value));
        if (c.label == nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(sink.warnings, QStringList{});
            continue;
        }
        EXPECT_EQ(result, WorkspaceData::kCountOutOfRange);
        EXPECT_EQ(sink.warnings, QStringList{ReadErrorText(c.section) +
                                             QStringLiteral("\n\nValue out of range.\n\nAt Label:  %1\n\n"
                                                            "Allowable range =  %2")
                                                 .arg(QLatin1String(c.label), QLatin1String(c.range))});
        EXPECT_EQ(workspace->current().geometry.numRepeatingSectors, 1) << "the current set is left alone";
    }
}

// Where neither the run nor a display window uses a count, the file is read
// with the count as written, and the run takes it as the engine does: a
// geometry without repeating sectors (or a single cell) has one sector
// whatever the count (the geometry page stores 0 for an empty sectors edit),
// a backlighter seen without a distributed spot is a point whatever the
// spot's points, and only short characteristics use their cell count.
TEST_F(WorkspaceFileTest, CountsThatNoRunUsesAreReadAsWritten)
{
    const auto geometry = [](int code) {
        return [code](WorkspaceRunParams& set) { set.geometry.geometryType = code; };
    };
    const auto projection = [](int code) {
        return [code](WorkspaceRunParams& set) {
            set.geometry.geometryType = GeometryRunParams::kCartesianXY;
            set.detector.projectionGeometry = code;
        };
    };
    const auto singleCellXY = [](WorkspaceRunParams& set) {
        set.geometry.geometryType = GeometryRunParams::kCartesianXY;
        set.simType.hydroModelId = SimTypeRunParams::kSingleCell;
    };
    const struct {
        const char* what;
        std::function<void(WorkspaceRunParams&)> setting;
        const char* section;
        const char* line;
        const char* value;
    } cases[] = {
        {"planar", geometry(GeometryRunParams::kPlanar1D), "Geometry Data", "Number of repeating sectors", "0"},
        {"1-D spherical", geometry(GeometryRunParams::kSpherical1D), "Geometry Data", "Number of repeating sectors",
         "-1"},
        {"R-Z", geometry(GeometryRunParams::kCylindricalRZ), "Geometry Data", "Number of repeating sectors",
         "100000000"},
        {"single cell", singleCellXY, "Geometry Data", "Number of repeating sectors", "0"},
        {"orthographic", projection(0), "Backlighter Data", "Number radial points", "1"},
        {"point backlighter", projection(1), "Backlighter Data", "Number radial points", "0"},
        {"point backlighter", projection(1), "Backlighter Data", "Number azimuthal points", "100"},
        {"no photon transport", geometry(GeometryRunParams::kCartesianXY), "Kinetics Model Data",
         "Num. cells short char.", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.line + " = " + c.value);
        workspace->current().SetDefaults();
        FillCoreSet(workspace->current());
        c.setting(workspace->current());
        const std::string text = WithValueInSection(WriteCurrent("as_written.spw"), c.section, c.line, c.value);
        sink.warnings.clear();
        workspace->current().SetDefaults();
        EXPECT_EQ(ReadText(text), 0);
        EXPECT_EQ(sink.warnings, QStringList{});
        EXPECT_EQ(WriteCurrent("read.spw"), text) << "the count is kept as written";
        WorkspaceRunParams& set = workspace->current();
        EXPECT_EQ(set.geometry.Validate(), 0) << "nor is it refused before a run";
        EXPECT_EQ(set.backlighter.Validate(), 0) << "nor is it refused before a run";
    }
}

TEST_F(WorkspaceFileTest, MissingFileIsReportedWithTheProductCaption)
{
    // A file that is no regular file is not read either.
    didevod::test::TempDir special;
    std::vector<std::string> paths = didevod::test::PathsThatAreNoRegularFiles(special);
    paths.push_back(Path("absent.spw").string());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        sink.warnings.clear();
        sink.warningCaptions.clear();
        EXPECT_EQ(Read(path), -1);
        EXPECT_EQ(sink.warnings,
                  QStringList{QStringLiteral("Workspace file not found. \n\n   File:  ") + Q(fs::path(path))});
        EXPECT_EQ(sink.warningCaptions, QStringList{QStringLiteral("DIDEVOD")});
    }
}

TEST_F(WorkspaceFileTest, OldStyleWorkspaceIsRecognisedSilently)
{
    workspace->current().geometry.geometryType = 8;
    EXPECT_EQ(Read(fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace" / "old_style.spw"), 11);
    EXPECT_TRUE(sink.warnings.isEmpty());
    EXPECT_EQ(workspace->current().geometry.geometryType, 8);
}

TEST_F(WorkspaceFileTest, FormatIdZeroReadsNothingAndSucceedsWithDefaults)
{
    workspace->current().geometry.geometryType = 8;
    workspace->readBuffer().geometry.geometryType = 8;
    EXPECT_EQ(ReadText("Workspace Format ID  = 0\nanything at all\n"), 0);
    EXPECT_EQ(workspace->readBuffer().geometry.geometryType, 0);
    EXPECT_EQ(workspace->current().geometry.geometryType, 0);
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST_F(WorkspaceFileTest, FirstLineNotStartingWithWIsPassedOver)
{
    FillCoreSet(workspace->current());
    const std::string written = WriteCurrent("good.spw");
    workspace->current().SetDefaults();
    EXPECT_EQ(ReadText("# copied from the lab notebook\n" + written.substr(written.find('\n') + 1)), 0);
    ExpectCoreSet(workspace->current());
}

TEST_F(WorkspaceFileTest, SuccessIsPrintedWithoutAMainWindowAndShownInItsStatusBarWithOne)
{
    WriteCurrent("good.spw");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Read(Path("good.spw")), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nDidevod workspace successfully read.\n");
    EXPECT_TRUE(sink.statusTexts.isEmpty());

    QObject mainWindow;
    workspace->SetMainWindow(&mainWindow);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Read(Path("good.spw")), 0);
    EXPECT_EQ(workspace->WriteWorkspace(Q(Path("again.spw")), false, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sink.statusTexts, (QStringList{QStringLiteral("Reading workspace..."), QStringLiteral("Ready..."),
                                             QStringLiteral("Workspace saved...")}));
    EXPECT_EQ(sink.statusTimeouts, (QList<int>{0, 3000, 3000}));
}

TEST_F(WorkspaceFileTest, FailedReadTakesItsNoticeOutOfTheStatusBar)
{
    const std::string written = WriteCurrent("good.spw");
    QObject mainWindow;
    workspace->SetMainWindow(&mainWindow);
    const struct {
        const char* name;
        fs::path file;
        int result;
    } cases[] = {
        {"damaged", Path("damaged.spw"), 1},
        {"old style", fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace" / "old_style.spw", 11},
    };
    SaveFile(Path("damaged.spw"), Replace(written, "[End Geometry Data]\n", ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.statusTexts.clear();
        EXPECT_EQ(Read(c.file), c.result);
        EXPECT_EQ(sink.statusTexts, (QStringList{QStringLiteral("Reading workspace..."), QString()}));
    }
}

TEST_F(WorkspaceFileTest, CurrentSetDiffersFromTheSavedOneOnlyWhileAValueOfTheFileDiffers)
{
    FillCoreSet(workspace->current());
    workspace->KeepCurrentAsSaved();
    EXPECT_FALSE(workspace->CurrentDiffersFromSaved());
    workspace->readBuffer().geometry.bound2Max = 8.0;
    EXPECT_FALSE(workspace->CurrentDiffersFromSaved()) << "the read buffer is not the workspace";
    workspace->current().geometry.bound2Max = 7.5;
    EXPECT_TRUE(workspace->CurrentDiffersFromSaved());
    workspace->current().geometry.bound2Max = 7.0;
    EXPECT_FALSE(workspace->CurrentDiffersFromSaved()) << "a value put back is no change";
    workspace->current().simType.hydroFileName = QStringLiteral("data/run\u20ac.exo");
    EXPECT_TRUE(workspace->CurrentDiffersFromSaved()) << "a set that cannot be saved is not saved";
}

TEST_F(WorkspaceFileTest, NewerFileVersionWarnsAndReadingGoesOn)
{
    const QString warning = QStringLiteral(
        "Warning: Workspace file created with a version that is greater than current version. \n\n"
        "Workspace file might not be read correctly.\n\n");
    struct Case {
        const char* headerVersion;
        const char* programVersion;
        bool warns;
        const char* fileVersion;
    };
    const Case cases[] = {
        {"6.3.0", "6.2.2Beta", true, "6.3.0"},
        {"6.2.2Beta", "6.2.2Beta", false, "6.2.2Beta"},
        {"6.2.3beta", "6.2.2Beta", false, "6.2.3beta"},
        {"6.3 Beta", "6.2.2Beta", true, "6.3 Beta"},
        {"6.3.0", "", false, "6.3.0"},
        {"6.2.1", "6.2.2Beta", false, "6.2.1"},
        {"  6.2.2-release-candidate-1  ", "6.2.2Beta", false, "6.2.2-release-can"},
    };
    FillCoreSet(workspace->current());
    const std::string written = WriteCurrent("good.spw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headerVersion);
        sink.warnings.clear();
        // A hand-written header in place of the writer's.
        const std::string header = std::string("[Header Data]:\n   Format ID = 1\n   DIDEVOD Version_") +
                                   c.headerVersion + "\n[End Header Data]\n";
        const std::string text =
            Replace(written, "[Header Data]:\n   Format ID = 1\n   DIDEVOD Version_6.2.2Beta\n[End Header Data]\n", header);
        auto reader = MakeWorkspace();
        reader->SetProgramVersion(QString::fromLatin1(c.programVersion));
        SaveFile(Path("version.spw"), text);
        QFile file(Q(Path("version.spw")));
        EXPECT_EQ(reader->ReadWorkspace(file, true), 0);
        EXPECT_EQ(reader->fileVersion(), QString::fromLatin1(c.fileVersion));
        EXPECT_EQ(sink.warnings, c.warns ? QStringList{warning} : QStringList{});
        ExpectCoreSet(reader->current());
    }
}

TEST_F(WorkspaceFileTest, FailedWriteIsAnErrorNeverASuccessAndSaysTheSystemsReason)
{
    const fs::path readOnly = Path("read_only");
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    SaveFile(Path("plain_file"), "x");
    struct Case {
        const char* name;
        fs::path path;
        std::errc reason;
    };
    std::vector<Case> cases = {
        {"full device", "/dev/full", std::errc::no_space_on_device},
        {"below a plain file", Path("plain_file") / "ws.spw", std::errc::not_a_directory},
        {"missing directory", Path("absent") / "ws.spw", std::errc::no_such_file_or_directory},
        // Kept as it is by the superuser too, whom the system lets write there.
        {"read-only directory", readOnly / "ws.spw", std::errc::permission_denied},
    };
    for (const Case& c : cases) {
        for (const bool runCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (runCopy ? ", run copy" : ", saved"));
            sink.warnings.clear();
            EXPECT_NE(workspace->WriteWorkspace(Q(c.path), runCopy, false), 0);
            EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device must never be replaced by a file";
            EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("Unable to write workspace file.\n\n   File:  ") +
                                                 Q(c.path) + QLatin1Char('\n') +
                                                 QString::fromStdString(std::make_error_code(c.reason).message())});
        }
    }
    fs::permissions(readOnly, fs::perms::owner_all);
}

// The run's copy and a saved workspace reach every name of their file: the
// end of a chain of links, and each name of a file with two.
TEST_F(WorkspaceFileTest, RunCopyAndSavedFileReachEveryNameOfTheirFile)
{
    didevod::test::WriteFileText(Path("store") / "ws.spw", "old\n");
    fs::create_symlink(Path("store") / "ws.spw", Path("store") / "link.spw");
    fs::create_symlink("store/link.spw", Path("ws.spw"));
    SaveFile(Path("run.swc"), "old\n");
    fs::create_hard_link(Path("run.swc"), Path("store") / "run.swc");
    const std::string saved = WriteCurrent("ws.spw");
    const std::string runCopy = WriteCurrent("run.swc", true);

    EXPECT_TRUE(fs::is_symlink(Path("ws.spw")));
    EXPECT_TRUE(fs::is_symlink(Path("store") / "link.spw"));
    EXPECT_EQ(ReadFileText(Path("store") / "ws.spw"), saved);
    EXPECT_NE(saved, "old\n");
    EXPECT_EQ(ReadFileText(Path("store") / "run.swc"), runCopy);
    EXPECT_NE(runCopy, "old\n");
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST_F(WorkspaceFileTest, TextOutsideLatin1IsRefusedAndTheOldFileKept)
{
    const std::string before = WriteCurrent("kept.spw");
    const QString name = QStringLiteral("data/\u0142\u00f3d\u017a.exo");
    workspace->current().simType.hydroFileName = name;
    EXPECT_NE(workspace->WriteWorkspace(Q(Path("kept.spw")), false, false), 0);
    ASSERT_EQ(sink.warnings.size(), 1);
    EXPECT_TRUE(sink.warnings.first().startsWith(QStringLiteral("Unable to write workspace file.")));
    EXPECT_TRUE(sink.warnings.first().contains(name));
    EXPECT_EQ(ReadFileText(Path("kept.spw")), before);
}

TEST_F(WorkspaceFileTest, ExportOfTheRoundTripSetMatchesItsGoldenDump)
{
    FillCoreSet(workspace->current());
    WriteCurrent("core.spw");
    workspace->current().SetDefaults();
    ASSERT_EQ(Read(Path("core.spw")), 0);
    const QString dir = Q(tmp.path());
    workspace->current().SetWorkspaceDir(dir);
    auto record = std::make_unique<EngineInputRecord>();
    ASSERT_EQ(workspace->current().LoadRunParamsToStruct(*record), 0);
    const std::string dump = DumpRecordDifference(*record, *ExportDefaultRecord(dir), tmp.path().string());
    EXPECT_EQ(dump, ReadFileText(fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace" / "core_rz_tdep.record"));
}

}  // namespace
