// The simulation-file information dialog: the file's name and mesh sizes.

#include "display/view_netcdf_info_dlg_impl.h"
#include "tests/display/hydro_data_fixtures.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Fills the main window's hydro file data by hand, has a dialog built on that window load it, and
// compares the text of its line edits with what is expected. The first test finds the edits by
// object name and reads them in the order of the expected list, for a full file, one without
// blocks and a failed read. The second gives a block count larger than the list of blocks.
TEST(HydroFileInfo, ShowsTheFileNameAndTheMeshSizes)
{
    const struct {
        const char* what;
        std::vector<int> blocks;
        int readResult;
        QStringList expected;  // name, nodes, elements, blocks, per block
    } cases[] = {
        {"three blocks", {100, 250, 50}, 0, {"shot7.exo", "420", "400", "3", "100, 250, 50"}},
        {"no blocks", {}, 0, {"shot7.exo", "420", "400", "0", ""}},
        {"a failed read", {100}, 1, {"shot7.exo", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        PageMessages messages;
        DataWindowMainWindow main;
        SetExodusWorkspace(main.Params());
        // A nonzero result makes the read fail: the third case still puts 420 and 400 in the data,
        // yet only the file's name may show.
        main.hydroFile.result = c.readResult;
        HydrocodeFileData& file = main.hydroFileData;
        file.numNodes = 420;
        file.numElements = 400;
        file.numBlocks = static_cast<int>(c.blocks.size());
        file.elementsPerBlock = c.blocks;
        ViewNetCDFInfoDlgImpl dialog(nullptr, main);
        EXPECT_EQ(dialog.windowTitle(), "Hydro File Information");
        dialog.SetHydroFileInfo();
        QStringList shown;
        for (const char* field : {"m_exoFileNameEdit", "m_numNodesEdit", "m_numElementsEdit", "m_numBlocksEdit",
                                  "m_numElementsPerBlockEdit"}) {
            auto* edit = dialog.findChild<QLineEdit*>(field);
            ASSERT_NE(edit, nullptr) << field;
            EXPECT_TRUE(edit->isReadOnly()) << field;
            shown << edit->text();
        }
        EXPECT_EQ(shown, c.expected) << c.what;
    }
}

TEST(HydroFileInfo, ListsNoMoreBlocksThanTheFileHolds)
{
    PageMessages messages;
    DataWindowMainWindow main;
    SetExodusWorkspace(main.Params());
    // The count says five but the vector holds two, so a loop bounded by numBlocks alone would
    // read past its end.
    main.hydroFileData.numBlocks = 5;
    main.hydroFileData.elementsPerBlock = {7, 8};
    ViewNetCDFInfoDlgImpl dialog(nullptr, main);
    dialog.SetHydroFileInfo();
    EXPECT_EQ(dialog.m_numElementsPerBlockEdit->text(), "7, 8");
}

}  // namespace
}  // namespace didevod::test
