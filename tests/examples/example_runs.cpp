/*
 * Each object copies the examples tree once and finds every workspace as a .spw file at the top of
 * that copy. WriteVariant saves into the same copy, so Run and Read reach a variant by name once
 * it has been written. Results of all runs of an object share one output directory.
 */
#include "tests/examples/example_runs.h"

#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace didevod::test {

namespace {

const fs::path kExamples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";

QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

ExampleRuns::ExampleRuns()
{
    // What the example needs must come from the copy, not from a library
    // the environment names.
    qunsetenv("VUV_ZOZEVUDATA_DIR");
    qunsetenv("VUV_KOLMENDATA_DIR");
    fs::copy(kExamples, examples_.path(), fs::copy_options::recursive);
}

batch_outcome ExampleRuns::Run(const std::string& name)
{
    return run_batch(Directory() / (name + ".spw"), name, out_.path(), home_.path());
}

std::unique_ptr<WorkspaceData> ExampleRuns::Read(const std::string& name) const
{
    auto data = std::make_unique<WorkspaceData>();
    data->SetProductName(QStringLiteral("DIDEVOD"));
    data->SetProgramVersion(QStringLiteral("6.2.1"));
    QFile file(Path(Directory() / (name + ".spw")));
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value: a
    // failed read marks the test failed, and the data is still returned.
    EXPECT_EQ(data->ReadWorkspace(file, true), 0) << name;
    data->current().SetWorkspaceDir(Path(Directory()));
    return data;
}

void ExampleRuns::WriteVariant(const std::string& name, const std::string& variant,
                               const std::function<void(WorkspaceRunParams&)>& change)
{
    const std::unique_ptr<WorkspaceData> data = Read(name);
    change(data->current());
    EXPECT_EQ(data->WriteWorkspace(Path(Directory() / (variant + ".spw")), false, false), 0) << variant;
}

}  // namespace didevod::test
