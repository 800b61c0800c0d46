// Batch runs of the example workspace with a tabular material: the table
// loads and the run completes; a table the scan refuses fails the run's
// initialisation with the refusal on standard output.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TableRunOutcome {
    int status;
    std::string out;
};

class TableBatchRun : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(examples / "atomic_data", copy.path() / "atomic_data", fs::copy_options::recursive);
        fs::create_directory(copy.path() / "data");
        fs::copy_file(examples / "data" / "carbon_table.txt", copy.path() / "data" / "carbon_table.txt");
        fs::copy_file(examples / "single_cell_tabular.spw", copy.path() / "single_cell_tabular.spw");
    }

    TableRunOutcome Run()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(home.path().string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(DIDEVOD_EXECUTABLE),
                      {"-b", "-i", QString::fromStdString((copy.path() / "single_cell_tabular.spw").string()), "-o",
                       "r1", "-d", QString::fromStdString(out.path().string())});
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString()};
    }

    didevod::test::TempDir copy;
    didevod::test::TempDir out;
    didevod::test::TempDir home;
};

TEST_F(TableBatchRun, TheTabularExampleRunsToTheEnd)
{
    const TableRunOutcome outcome = Run();
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("Simulation completed for time index 1"), std::string::npos) << outcome.out;
}

TEST_F(TableBatchRun, ATableWithoutAFormatNumberFailsTheInitialisation)
{
    const fs::path table = copy.path() / "data" / "carbon_table.txt";
    std::string text = didevod::test::ReadFileText(table);
    const std::size_t at = text.find("FORMAT_ID   6");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "FORMAT_ID    ");
    didevod::test::WriteFileText(table, text);
    const TableRunOutcome outcome = Run();
    EXPECT_EQ(outcome.status, 3);
    EXPECT_NE(outcome.out.find("Rurorediz file format is not supported"), std::string::npos) << outcome.out;
}

}  // namespace
