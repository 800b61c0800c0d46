/*
 * Checks the simType section of a WorkspaceRunParams in four roles: reading and writing its text
 * lines, validating itself, checking that its hydro file exists, and exporting to the engine's
 * input record. A test sets members on the fixture's set and then calls the section directly or
 * through the fixture's two helpers. Messages raised on the way are collected by the sink, and the
 * result of the latest export stays in the fixture next to the record.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using didevod::test::CapturingSink;

// GoogleTest builds a new fixture for each test, so nothing carries over between tests. The sink
// is declared ahead of the set, so it exists before the set is built and is destroyed after it.
class WorkspaceSimTypeTest : public ::testing::Test {
protected:
    WorkspaceSimTypeTest() : set(std::make_unique<WorkspaceRunParams>()) {}

    // The returned reference points into the record owned by the fixture. The next call destroys
    // that record, so read everything needed from one export, status included, before asking for
    // another.
    EngineInputRecord& Export()
    {
        // A new record each time keeps a field that one case leaves unwritten from showing the
        // value of the case before.
        record = std::make_unique<EngineInputRecord>();
        status = set->simType.LoadRunParamsToStruct(*record);
        return *record;
    }

    std::string Written(bool runCopy)
    {
        std::ostringstream out;
        set->simType.Write(out, 1, runCopy);
        return out.str();
    }

    CapturingSink sink;
    std::unique_ptr<WorkspaceRunParams> set;
    std::unique_ptr<EngineInputRecord> record;
    // Holds -1 until an export has run, so a test that expects 0 cannot pass without one.
    int status = -1;
};

TEST_F(WorkspaceSimTypeTest, ReadsItsLinesAndStripsTheFileName)
{
    // The carriage returns and the blanks around the name must go, while the blank inside "run
    // one.exo" must stay.
    std::istringstream in("   Coll-Rad Model ID             = 1\r\n"
                          "   Hydro model ID                = 0\r\n"
                          "   File format ID                = 2\r\n"
                          "   Hydro file name               =   data/run one.exo  \r\n"
                          "#\r\n");
    EXPECT_EQ(set->simType.Read(in, 1), 0);
    EXPECT_EQ(set->simType.collRadModelId, 1);
    EXPECT_EQ(set->simType.hydroModelId, 0);
    EXPECT_EQ(set->simType.fileFormatId, 2);
    EXPECT_EQ(set->simType.hydroFileName, QStringLiteral("data/run one.exo"));
}

TEST_F(WorkspaceSimTypeTest, RunCopyWritesTheFileAbsoluteAndKeepsTheMemberRelative)
{
    set->SetWorkspaceDir(QStringLiteral("/w"));
    set->simType.hydroFileName = QStringLiteral("data/run.exo");
    // The label is part of the searched text because "data/run.exo" is also the tail of
    // "/w/data/run.exo". Without it, the relative name would be found in the absolute line too.
    const std::string fileLine = "   Hydro file name               = ";
    EXPECT_NE(Written(true).find(fileLine + "/w/data/run.exo\n"), std::string::npos);
    EXPECT_NE(Written(false).find(fileLine + "data/run.exo\n"), std::string::npos);
    EXPECT_EQ(set->simType.hydroFileName, QStringLiteral("data/run.exo"));

    // A single cell has no file to resolve; an unsaved workspace cannot.
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    EXPECT_NE(Written(true).find(fileLine + "data/run.exo\n"), std::string::npos);
    // Back to file input, so that the empty workspace directory is the only reason left for the
    // name to stay relative.
    set->simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    set->SetWorkspaceDir(QString());
    EXPECT_NE(Written(true).find(fileLine + "data/run.exo\n"), std::string::npos);
}

TEST_F(WorkspaceSimTypeTest, ExportsTheInputDataTypeOfEachFormat)
{
    struct Case {
        int hydroModel;
        int fileFormat;
        int inputDataType;
    };
    // With hydro model 0 the format decides: 0, 1, 2 and 3 give 1, 2, 5 and 6. With hydro model 1
    // the result is 3 whatever the format, even for the unknown format 9.
    const Case cases[] = {
        {0, 0, 1}, {0, 1, 2}, {0, 2, 5}, {0, 3, 6},
        {1, 0, 3}, {1, 2, 3}, {1, 9, 3},
        {0, 4, 0}, {0, -1, 0},  // unknown formats leave the field unwritten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hydroModel << ' ' << c.fileFormat);
        set->simType.hydroModelId = c.hydroModel;
        set->simType.fileFormatId = c.fileFormat;
        set->simType.collRadModelId = 1;
        const EngineInputRecord& exported = Export();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(exported.simulation_file.input_data_type, c.inputDataType);
        EXPECT_EQ(exported.material.time_dependent, 1);
    }
}

TEST_F(WorkspaceSimTypeTest, ExportedFileNameIsResolvedAgainstTheWorkspaceDirectory)
{
    set->SetWorkspaceDir(QStringLiteral("/w/sub"));
    set->simType.hydroFileName = QStringLiteral("../data/run.exo");
    // The "../" is folded away: "/w/sub" plus "../data/run.exo" becomes "/w/data/run.exo". An
    // absolute name ignores the directory.
    EXPECT_STREQ(Export().simulation_file.hydro_file_name, "/w/data/run.exo");
    set->simType.hydroFileName = QStringLiteral("/abs/run.exo");
    EXPECT_STREQ(Export().simulation_file.hydro_file_name, "/abs/run.exo");
}

TEST_F(WorkspaceSimTypeTest, TimeDependentPdbIsRefused)
{
    set->simType.collRadModelId = 1;
    set->simType.fileFormatId = SimTypeRunParams::kPdb;
    EXPECT_EQ(set->simType.Validate(), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("Time dependent simulations not yet supported for pdb files.")});
    // The refusal needs time dependence, the pdb format and file input together. Each of the two
    // passing cases takes away one of them.
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    EXPECT_EQ(set->simType.Validate(), 0);
    set->simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    set->simType.collRadModelId = 0;
    EXPECT_EQ(set->simType.Validate(), 0);
}

TEST_F(WorkspaceSimTypeTest, FileNameLongerThanTheRecordFieldIsRefusedNotCut)
{
    const QString tooLong = QStringLiteral("/") + QString(399, QLatin1Char('f'));
    // One slash and 318 letters make 319 characters, exactly the limit named in the message; the
    // other name has 400. Both are absolute, so no directory is added to their length.
    const QString longest = QStringLiteral("/") + QString(318, QLatin1Char('f'));
    const QString message = QStringLiteral("Hydro file name is longer than the 319 characters allowed.");

    set->simType.hydroFileName = longest;
    EXPECT_EQ(set->simType.Validate(), 0);
    EXPECT_EQ(QString::fromLatin1(Export().simulation_file.hydro_file_name), longest);

    set->simType.hydroFileName = tooLong;
    EXPECT_EQ(set->simType.Validate(), 1);
    const EngineInputRecord& exported = Export();
    EXPECT_NE(status, 0);
    EXPECT_STREQ(exported.simulation_file.hydro_file_name, "");
    // One message comes from Validate and one from the export, which refuses the name by itself
    // and does not rely on an earlier Validate.
    EXPECT_EQ(sink.warnings, (QStringList{message, message}));
}

TEST_F(WorkspaceSimTypeTest, MissingFileIsReplacedByTheUsersChoiceOrCountsAsAnError)
{
    didevod::test::TempDir tmp;
    std::ofstream(tmp.path() / "run.exo") << "x";
    const QString dir = QString::fromStdString(tmp.path().string());
    set->SetWorkspaceDir(dir);

    struct Case {
        const char* name;
        int hydroModel;
        const char* fileName;
        // As the cases show, 0 warns and counts an error, 1 warns and then asks the user for a
        // file, and 2 counts the error silently.
        int mode;
        // What the sink answers when asked for a file; empty means the user declined. Modes 0 and
        // 2 also get a path here, so asking by mistake would show up in the file name afterwards.
        const char* browseAnswer;
        int errors;
        // A missing file that is not replaced leaves the name empty, whereas a single cell keeps
        // its name unchecked.
        const char* fileAfter;
        int warnings;
    };
    const Case cases[] = {
        {"present relative to the workspace", 0, "run.exo", 0, "", 0, "run.exo", 0},
        {"no file name", 0, "", 0, "", 0, "", 0},
        {"single cell", 1, "absent.exo", 0, "", 0, "absent.exo", 0},
        {"missing, warned", 0, "absent.exo", 0, "/picked.exo", 1, "", 1},
        {"missing, silent", 0, "absent.exo", 2, "/picked.exo", 1, "", 0},
        {"missing, user declines", 0, "absent.exo", 1, "", 1, "", 1},
        {"missing, user picks", 0, "absent.exo", 1, "/picked.exo", 0, "/picked.exo", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one sink and one set, so the warnings of the previous case have to go
        // before they are counted.
        sink.warnings.clear();
        sink.browseAnswer = QString::fromLatin1(c.browseAnswer);
        set->simType.hydroModelId = c.hydroModel;
        set->simType.hydroFileName = QString::fromLatin1(c.fileName);
        EXPECT_EQ(set->simType.CheckFiles(c.mode), c.errors);
        EXPECT_EQ(set->simType.hydroFileName, QString::fromLatin1(c.fileAfter));
        EXPECT_EQ(sink.warnings.size(), c.warnings);
    }
}

}  // namespace
