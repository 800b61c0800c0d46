/*
 * Drives the save dialogs as a user would, by setting widgets, calling slots and accepting, then
 * checks result(), the getters and the recorded messages. Setting a combo box or radio button from
 * code emits neither activated() nor clicked(), so the template tests call the matching slot after
 * it. Dialogs opened by the one under test are answered by ScriptedDialogs, which has to exist
 * before they open and which also records the questions asked. The last tests cover the plain
 * forms.
 */
#include "plot/graph_text_box.h"
#include "plot/reading_dialog.h"
#include "plot/save_dialogs.h"
#include "tests/plot/menus/menu_fixture.h"
#include "tests/plot/requested_termination.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

using namespace didevod::test;

// ---- DlgSaveTemplate

class SaveTemplateDialog : public MenuFixture {
protected:
    // Every option row with its id and check state.
    QMap<int, bool> Options() const
    {
        // The map sorts by id, so tests that walk it see ascending ids and not the order of the
        // tree. Rows that are not a SaveOptionCheckListItem are passed over by the cast.
        QMap<int, bool> options;
        for (QTreeWidgetItemIterator it(dialog.m_saveOptionsListView); *it != nullptr; ++it) {
            if (auto* option = dynamic_cast<SaveOptionCheckListItem*>(*it)) {
                options.insert(option->GetId(), option->IsOn());
            }
        }
        return options;
    }

    // Picks a settings button by its id: 1 turns the data-specific options off and hides the list,
    // 2 shows the list and leaves the boxes as they are.
    void ChooseSettings(int id)
    {
        dialog.m_saveOptionsBtnGroup->button(id)->setChecked(true);
        dialog.OnSettingsBtnsClicked(id);
    }

    // As a member of the derived class it is built after graph, which it needs, and destroyed
    // before it.
    DlgSaveTemplate dialog{graph.get(), "template options", true};
};

TEST_F(SaveTemplateDialog, OffersTheApplicationGlobalAndOtherFoldersWithAllSettings)
{
    QStringList items;
    for (int i = 0; i < dialog.m_saveAsCombo->count(); ++i) {
        items << dialog.m_saveAsCombo->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"Application Template", "Veltar Global Template", "Other..."}));
    EXPECT_EQ(dialog.m_saveDirectoryLineEdit->text(), "./Application_Templates");
    EXPECT_FALSE(dialog.m_chooseDirBtn->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Save Template Options");
    const QMap<int, bool> options = Options();
    // The 19 are the 14 ids that GetOptionIds() returns in the acceptance test below plus the five
    // data ids that settings choice 1 leaves out.
    EXPECT_EQ(options.size(), 19);
    EXPECT_EQ(options.values(), QList<bool>(19, true));
}

TEST_F(SaveTemplateDialog, TheGlobalTemplateIsAFixedNameInTheHomeFolder)
{
    dialog.m_saveAsCombo->setCurrentIndex(1);
    dialog.OnSaveAsComboActivated(1);
    EXPECT_EQ(dialog.m_fileNameLineEdit->text(), "VGTemplate");
    EXPECT_TRUE(dialog.m_fileNameLineEdit->isReadOnly());
    EXPECT_EQ(dialog.m_saveDirectoryLineEdit->text(), QDir::homePath());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFileName(), "VGTemplate");
    EXPECT_EQ(dialog.GetSaveAsChoice(), 1);
}

// Other...'s folder chooser, answered through the library's dialog runner: a
// cancel, or a folder chosen once the program is asked to end, leaves the
// folder field as it was.
TEST_F(SaveTemplateDialog, TheChosenFolderFillsTheFieldUnlessCancelledOrTheProgramIsAskedToEnd)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("templates")));
    const QString chosen = Path(QStringLiteral("templates"));
    struct Case {
        const char* what;
        bool cancelled;
        bool askedToEnd;
        bool filled;
    };
    const Case cases[] = {
        {"cancelled", true, false, false},
        {"chosen", false, false, true},
        {"chosen once the program is asked to end", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder button starts disabled, and click() does nothing on a disabled button, so
        // Other... has to be chosen first. The text is set after the slot so that the slot cannot
        // replace it.
        dialog.m_saveAsCombo->setCurrentIndex(2);
        dialog.OnSaveAsComboActivated(2);
        dialog.m_saveDirectoryLineEdit->setText(QStringLiteral("before"));
        // The optional delays the request until the chooser is already open and ends it with the
        // turn. It is declared before scripted, so it outlives the callback that refers to it.
        std::optional<RequestedTermination> request;
        ScriptedDialogs scripted;
        scripted.fileName = chosen;
        scripted.cancelFiles = c.cancelled;
        scripted.whileOpen = [&] {
            if (c.askedToEnd) {
                request.emplace();
            }
        };
        dialog.m_chooseDirBtn->click();
        EXPECT_EQ(scripted.runs, QStringList{"QFileDialog"});
        EXPECT_EQ(dialog.m_saveDirectoryLineEdit->text(), c.filled ? chosen : QStringLiteral("before"));
    }
}

TEST_F(SaveTemplateDialog, AllButDataSpecificSettingsLeavesOutExactlyTheDataIds)
{
    ChooseSettings(1);
    QList<int> off;
    for (auto [id, on] : Options().asKeyValueRange()) {
        if (!on) {
            off << id;
        }
    }
    EXPECT_EQ(off, (QList<int>{2000, 2001, 2100, 2101, 2200}));
    // isHidden() rather than isVisible(): the dialog is never shown here, so isVisible() would be
    // false for the list in both cases.
    EXPECT_TRUE(dialog.m_saveOptionsListView->isHidden());
    ChooseSettings(2);
    EXPECT_FALSE(dialog.m_saveOptionsListView->isHidden());
    EXPECT_EQ(Options().value(2000), false) << "custom keeps the boxes as they are";
}

TEST_F(SaveTemplateDialog, RefusesWhatWouldWriteNothingOrWriteBesideTheFolder)
{
    // Every row must be refused with exactly one message. The first has neither a name nor a
    // folder and must report the name alone.
    const struct {
        const char* what;
        int saveAs;
        QString fileName;
        QString directory;
        bool customNone;
        QString message;
    } cases[] = {
        {"no name, application folder", 0, "", "", false, "The template file name has not been entered."},
        {"no name, other folder", 2, "", folder.path(), false, "The template file name has not been entered."},
        {"no folder", 2, "t", "", false, "The template directory has not been entered."},
        {"missing folder", 2, "t", Path("nowhere"), false, "The requested directory does not exist."},
        {"no boxes", 2, "t", folder.path(), true, "No items selected to save."},
    };
    for (const auto& c : cases) {
        messages.Clear();
        dialog.m_saveAsCombo->setCurrentIndex(c.saveAs);
        dialog.OnSaveAsComboActivated(c.saveAs);
        // Both fields are set after the slot, which may write to them itself, as it does for the
        // global template.
        dialog.m_fileNameLineEdit->setText(c.fileName);
        dialog.m_saveDirectoryLineEdit->setText(c.directory);
        ChooseSettings(c.customNone ? 2 : 0);
        if (c.customNone) {
            for (QTreeWidgetItemIterator it(dialog.m_saveOptionsListView); *it != nullptr; ++it) {
                if (auto* option = dynamic_cast<SaveOptionCheckListItem*>(*it)) {
                    option->SetOn(false);
                }
            }
        }
        // result() keeps its value between turns, so without this reset one wrongly accepted row
        // would make the later ones fail as well.
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.what;
        EXPECT_EQ(messages.Texts(), QStringList{c.message}) << c.what;
    }
}

TEST_F(SaveTemplateDialog, AcceptedNamesLoseTheirFolderAndTheIdsComeInTreeOrder)
{
    dialog.m_saveAsCombo->setCurrentIndex(2);
    dialog.OnSaveAsComboActivated(2);
    dialog.m_fileNameLineEdit->setText("sub/look");
    dialog.m_saveDirectoryLineEdit->setText(folder.path());
    ChooseSettings(1);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFileName(), "look");
    EXPECT_EQ(dialog.GetDirectory(), folder.path());
    // Tree order differs from numeric order: 1202 comes before 1200, and 1302 before 1300. Choice
    // 1 has dropped the ids from 2000 up.
    EXPECT_EQ(dialog.GetOptionIds(),
              (QList<int>{1000, 1001, 1002, 1003, 1100, 1101, 1102, 1202, 1200, 1201, 1302, 1300, 1301, 1400}));
    dialog.Refresh();
    EXPECT_TRUE(dialog.m_fileNameLineEdit->text().isEmpty());
}

// ---- FileDialogSave

TEST(SaveFileDialog, AskedAboutAnExistingFileNoKeepsItOpenAndYesAccepts)
{
    // This test does without MenuFixture, so it has to make sure of the application itself; Qt
    // allows no widget before a QApplication exists.
    PlotTestApplication();
    QTemporaryDir folder;
    const QString existing = folder.filePath("old.vpd");
    WriteAll(existing, "old");
    FileDialogSave dialog(folder.path(), "Plot Data (*.vpd)", nullptr, "get file name dialog", true);
    EXPECT_EQ(dialog.windowTitle(), "Save File");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // With Qt's own overwrite question off, the one counted below comes from the dialog itself.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    ScriptedDialogs answers;
    answers.answerYes = false;
    // Accepting hides a dialog, so showing it first lets isVisible() tell a refused accept from a
    // completed one.
    dialog.show();
    dialog.selectFile(existing);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.selectedFiles(), QStringList{existing});
    ASSERT_EQ(answers.questions.size(), 1) << "and none from Qt";
    EXPECT_EQ(answers.questions[0],
              "Overwrite existing file? | The file '" + existing + "' already exists.\nWould you like to overwrite it?");
    // The second accept() asks again, as the earlier No is not remembered, which brings the count
    // to two.
    answers.answerYes = true;
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(answers.questions.size(), 2);
}

TEST(SaveFileDialog, ANewFileIsAcceptedWithoutAQuestion)
{
    PlotTestApplication();
    QTemporaryDir folder;
    FileDialogSave dialog(folder.path(), QString(), nullptr);
    ScriptedDialogs answers;
    dialog.show();
    dialog.selectFile(folder.filePath("new.vpd"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(answers.questions.isEmpty());
}

// ---- DlgSaveData

class SaveDataDialog : public MenuFixture {};

TEST_F(SaveDataDialog, LayersAreUnselectableRowsOverTheirLinePlots)
{
    VPlotData* te = NewLinePlot("Te", DoubleArray{0, 1}, DoubleArray{1, 2});
    VPlotData* ne = NewLinePlot("Ne", DoubleArray{0, 1}, DoubleArray{3, 4});
    ASSERT_TRUE(AddToLayer(te));
    VGraphLayer* second = graph->AddLayer("X", "Y", "Z", 1);
    ASSERT_TRUE(AddToLayer(ne, second));
    graph->AddLayer("X", "Y", "Z", 4);

    DlgSaveData dialog(graph.get(), "DlgSaveData", true);
    QTreeWidget* list = dialog.lstViewPlots;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Layer 1");
    EXPECT_EQ(list->topLevelItem(0)->child(0)->text(0), "Te");
    EXPECT_EQ(list->topLevelItem(1)->child(0)->text(0), "Ne");
    EXPECT_EQ(list->topLevelItem(2)->childCount(), 0) << "a contour layer has no line plots";
    EXPECT_FALSE(dialog.buttonSave->isEnabled());

    dialog.show();
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list. It needs the dialog shown, so that the rows are laid out.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_FALSE(list->topLevelItem(0)->isSelected());
    EXPECT_FALSE(dialog.buttonSave->isEnabled()) << "layer rows are not selectable";

    dialog.SelectAll();
    EXPECT_TRUE(dialog.buttonSave->isEnabled());
    // FillSaveList() both gathers the selected plots and accepts the dialog. The plots come in
    // layer order, and the layer rows add no entry.
    dialog.FillSaveList();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenPlots(), (QList<VPlotData*>{te, ne}));

    dialog.SelectNone();
    EXPECT_FALSE(dialog.buttonSave->isEnabled());
}

TEST(ReadingForm, SaysItIsReadingAFile)
{
    PlotTestApplication();
    DlgReadingBase form(nullptr);
    EXPECT_EQ(form.objectName(), "DlgReadingBase");
    EXPECT_EQ(form.windowTitle(), "Import Data");
    EXPECT_EQ(form.findChild<QLabel*>("textLabel1")->text(), "Reading file...");
}

TEST(SaveDialogForms, UnoverriddenSlotsOnlyWarn)
{
    PlotTestApplication();
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. Being static, the list outlives the test and is cleared in case the test runs
    // again in the same process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    DlgSaveDataBase data(nullptr);
    data.SelectAll();
    DlgSaveTemplateBase options(nullptr);
    options.OnHelpButton();
    // The handler serves the whole process and would swallow later messages if it stayed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, (QStringList{"DlgSaveDataBase::SelectAll(): Not implemented yet",
                                     "DlgSaveTemplateBase::OnHelpButton(): Not implemented yet"}));
    EXPECT_EQ(data.objectName(), "DlgSaveDataBase");
    EXPECT_EQ(options.objectName(), "DlgSaveTemplateBase");
}

}  // namespace
