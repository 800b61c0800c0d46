// Batch runs of EXODUS-II files as the format's own library writes them (its
// default layout, netCDF-4, one nodal variable in 2-D, a sparse truth table,
// 60 element variables) give the result files of the same data in the
// library's normal layout to the last digit, and print nothing on standard
// error; the normal layout gives those of the shipped example, whose data
// it holds.

#include "tests/app/batch_results.h"
#include "tests/support/exodus_fixture.h"
#include "workspace/workspace_data.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace didevod::test {
namespace {

using WorkspaceChange = std::function<void(WorkspaceRunParams&)>;

struct BatchCase {
    const char* name;
    const char* example;                   // exodus_1d or exodus_rz
    std::optional<ExodusFixture> reference;  // none: the example's own file
    ExodusFixture compared;
    WorkspaceChange change;  // of both workspaces
    WorkspaceChange changeCompared;
};

void PrintTo(const BatchCase& c, std::ostream* out)
{
    *out << c.name;
}

// The slab's zones 1-2 and 3-5 are two materials of CH, each given by its
// own partial density.
void TwoMaterials(WorkspaceRunParams& set)
{
    MaterialRecord* first = set.materials.materials.head();
    first->hydroVariable = QStringLiteral("rho_a");
    MaterialRecord* second = set.materials.materials.AddNewItem();
    *second = *first;
    second->name = QStringLiteral("CH2");
    second->hydroVariable = QStringLiteral("rho_b");
    set.hydrocodeVars.materialFracVariables = {QStringLiteral("rho_a"), QStringLiteral("rho_b")};
    set.hydrocodeVars.numMaterialFracVariables = 2;
}

// The cylinder's positions from its nodal variables.
void MovingGrid(WorkspaceRunParams& set)
{
    set.hydrocodeVars.gridType = HydrocodeVarsRunParams::kMovingGrid;
    set.hydrocodeVars.position1Variable = QStringLiteral("rn");
    set.hydrocodeVars.position2Variable = QStringLiteral("zn");
}

class LibraryExodusBatch : public testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override
    {
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    }

    // The example's workspace reading `hydroFile` (relative to the examples), as `run`.spw.
    fs::path Workspace(const std::string& run, const QString& hydroFile, const std::vector<WorkspaceChange>& changes)
    {
        WorkspaceData data;
        data.SetProductName(QStringLiteral("DIDEVOD"));
        data.SetProgramVersion(QStringLiteral("6.2.1"));
        const std::string example = std::string(GetParam().example) + ".spw";
        QFile file(QString::fromStdString((fs::path(DIDEVOD_SOURCE_DIR) / "examples" / example).string()));
        EXPECT_EQ(data.ReadWorkspace(file, true), 0);
        data.current().SetWorkspaceDir(QString::fromStdString(examples.path().string()));
        data.current().simType.hydroFileName = hydroFile;
        for (const WorkspaceChange& change : changes) {
            if (change)
                change(data.current());
        }
        const fs::path workspace = examples.path() / (run + ".spw");
        EXPECT_EQ(data.WriteWorkspace(QString::fromStdString(workspace.string()), false, false), 0);
        return workspace;
    }

    // The mesh written by the library into the examples' data directory.
    QString Written(const std::string& name, const ExodusFixture& fixture)
    {
        EXPECT_TRUE(WriteExodusFixture(examples.path() / "data" / (name + ".exo"), fixture)) << name;
        return QString::fromStdString("data/" + name + ".exo");
    }

    // A run named "run" into `out`.
    batch_outcome Run(const fs::path& workspace, const fs::path& out)
    {
        const batch_outcome outcome = run_batch(workspace, "run", out, home.path());
        EXPECT_EQ(outcome.status, 0) << workspace << ": " << outcome.out;
        EXPECT_EQ(outcome.err.find("HDF5"), std::string::npos) << workspace << ": " << outcome.err;
        return outcome;
    }

    TempDir examples, referenceOut, comparedOut, home;
};

TEST_P(LibraryExodusBatch, GivesTheResultFilesOfTheNormalLayoutToTheLastDigit)
{
    const BatchCase& c = GetParam();
    const QString referenceFile = c.reference ? Written("reference", *c.reference)
                                              : QStringLiteral("data/") + c.example + QStringLiteral(".exo");
    const QString comparedFile = Written("compared", c.compared);
    const batch_outcome reference = Run(Workspace("reference", referenceFile, {c.change}), referenceOut.path());
    const batch_outcome compared =
        Run(Workspace("compared", comparedFile, {c.change, c.changeCompared}), comparedOut.path());
    EXPECT_EQ(compared.err, reference.err);
    EXPECT_EQ(ExpectSameResults(referenceOut.path(), comparedOut.path(), "run"),
              std::string(c.example) == "exodus_1d" ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibraryExodusBatch,
    testing::Values(
        BatchCase{"slab_normal_is_the_example", "exodus_1d", std::nullopt, {"slab", "normal", {}}, {}, {}},
        BatchCase{"slab_default", "exodus_1d", ExodusFixture{"slab", "normal", {}}, {"slab", "default", {}}, {}, {}},
        BatchCase{"slab_large", "exodus_1d", ExodusFixture{"slab", "normal", {}}, {"slab", "large", {}}, {}, {}},
        BatchCase{"slab_netcdf4", "exodus_1d", ExodusFixture{"slab", "normal", {}}, {"slab", "netcdf4", {}}, {}, {}},
        BatchCase{"slab_60_variables", "exodus_1d", ExodusFixture{"slab", "normal", {}},
                  {"slab", "default", {"many-variables"}}, {}, {}},
        BatchCase{"slab_sparse_truth_table", "exodus_1d", ExodusFixture{"slab", "normal", {"two-blocks-full"}},
                  {"slab", "default", {"two-blocks-sparse"}}, TwoMaterials, {}},
        BatchCase{"cylinder_normal_is_the_example", "exodus_rz", std::nullopt, {"cylinder", "normal", {}}, {}, {}},
        BatchCase{"cylinder_default", "exodus_rz", ExodusFixture{"cylinder", "normal", {}},
                  {"cylinder", "default", {}}, {}, {}},
        BatchCase{"cylinder_one_nodal_variable", "exodus_rz", ExodusFixture{"cylinder", "normal", {}},
                  {"cylinder", "default", {"one-nodal-variable"}}, {}, {}},
        BatchCase{"cylinder_moving_grid_netcdf4", "exodus_rz", ExodusFixture{"cylinder", "normal", {}},
                  {"cylinder", "netcdf4", {"nodal-positions"}}, {}, MovingGrid}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace didevod::test
