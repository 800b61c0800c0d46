/*
 * Works the widgets of the preferences dialog and checks what reaches the stored settings, the
 * workspace parameters and the preferences file. Entries stay in the widgets until OK, which first
 * checks the data directories chosen as "Other" and then stores, applies and writes everything, or
 * nothing at all. UpdateDialogFromSettings goes the other way and refills the widgets from the
 * settings and the environment, so it has to run again after either has changed. The fixture gives
 * each test its own window and an open dialog.
 */
#include "app/file_menu.h"
#include "app/preferences_dialog_impl.h"
#include "tests/app/shell_support.h"
#include "tests/support/qt_path.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/workspace_data.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using Log = std::vector<std::string>;

using didevod::test::Q;

// The preferences dialog of a configured user, shown as the Edit menu shows
// it but without a modal loop of its own.
class ShellPreferencesDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog.UpdateDialogFromSettings();
        dialog.show();
        // Copied before a test touches the dialog, so that a test can show that the file was left
        // as it was.
        fileBefore = shell.Home().PreferencesText();
    }

    ShellWindow shell;
    // Members are built in the order they are declared, so shell has to stay above this reference
    // into its window.
    PreferencesDialogImpl& dialog = shell.window->GetPreferencesDialog();
    std::string fileBefore;
};

// A refused "Other" data directory changes no setting, applies nothing,
// writes nothing and leaves the dialog open with the user's entries, also
// when only the second of the two is refused.
TEST_F(ShellPreferencesDialog, ARefusedDataDirectoryChangesNothing)
{
    // The last case tells null from empty: a null atomic chooses the default, while "" makes an
    // opacity string that is empty but not null and so chooses "Other" with nothing typed.
    const struct {
        const char* name;
        const char* atomic;  // null: the default is chosen
        QString opacity;
        const char* warning;
    } cases[] = {
        {"atomic data", "/nonexistent", QString(), "Cannot access the path /nonexistent"},
        {"opacity tables after good atomic data", "/", "/no/tables", "Cannot access the path /no/tables"},
        {"an empty entry", nullptr, "", "Cannot access the path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.dialogs.messages.clear();
        const PreferenceSettings before = dialog.Settings();
        // A reference, so the checks after OK read the workspace as it is then, while before is a
        // copy of the settings.
        const WorkspaceRunParams& params = shell.Params();
        (c.atomic != nullptr ? dialog.m_atomicOtherRadio : dialog.m_atomicDefaultRadio)->click();
        dialog.m_atomicOtherDirEdit->setText(QString::fromLatin1(c.atomic));
        (c.opacity.isNull() ? dialog.m_kolmDefaultRadio : dialog.m_kolmOtherRadio)->click();
        dialog.m_kolmOtherDirEdit->setText(c.opacity);
        // This entry would be accepted on its own. It goes along with each case to show that OK
        // stores no part of the entries when a data directory is refused.
        dialog.m_workspaceOtherRadio->click();
        dialog.m_otherWorkspaceDirEdit->setText(QStringLiteral("/elsewhere"));

        dialog.buttonOk->click();

        EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{QString::fromLatin1(c.warning)});
        // The dialog has to be still open for the next case too, which goes on without showing it
        // again.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Settings(), before);
        EXPECT_EQ(params.atomicData.dataDirLocation, 0);
        EXPECT_EQ(params.materials.userOpacityDir, QString());
        EXPECT_EQ(shell.Home().PreferencesText(), fileBefore);
        EXPECT_EQ(dialog.m_otherWorkspaceDirEdit->text(), QStringLiteral("/elsewhere"));
        EXPECT_EQ(dialog.m_kolmOtherDirEdit->text(), c.opacity);
    }
}

// OK takes every entry, applies the data directories to the workspace,
// refreshes the Materials page when it is shown, writes the file and closes.
TEST_F(ShellPreferencesDialog, OkTakesAppliesAndWritesTheEntries)
{
    // OK looks at both data directories, so these come from the test's home directory. The
    // workspace entry below is taken without such a look.
    const QString atomic = Q(shell.Home().Directory("my atomic data"));
    const QString tables = Q(shell.Home().Directory("my tables"));
    // With the Materials page current, a refresh of its directory list shows up in the log; the
    // clear after it drops the entries of the visit.
    shell.Host().OnMaterialsBtn();
    shell.log.clear();
    dialog.m_atomicOtherRadio->click();
    dialog.m_atomicOtherDirEdit->setText(atomic);
    dialog.m_kolmOtherRadio->click();
    dialog.m_kolmOtherDirEdit->setText(tables);
    dialog.m_workspaceOtherRadio->click();
    dialog.m_otherWorkspaceDirEdit->setText(QStringLiteral("/not/checked"));
    // The run choice stays at its default, yet the text beside it is stored. That is why expected
    // sets userRunDir but no flag for it.
    dialog.m_otherRunDirEdit->setText(QStringLiteral("/runs"));

    dialog.buttonOk->click();

    EXPECT_TRUE(shell.dialogs.messages.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Starts from the default settings, so a field not set here must still have its default after
    // OK.
    PreferenceSettings expected;
    expected.useUserAtomicDataDir = 1;
    expected.userAtomicDataDir = atomic;
    expected.useUserRuroredizDir = 1;
    expected.userRuroredizDir = tables;
    expected.useDefaultWorkspaceDir = 0;
    expected.userWorkspaceDir = QStringLiteral("/not/checked");
    expected.userRunDir = QStringLiteral("/runs");
    EXPECT_EQ(dialog.Settings(), expected);
    const WorkspaceRunParams& params = shell.Params();
    EXPECT_EQ(params.atomicData.dataDirLocation, 1);
    EXPECT_EQ(params.atomicData.userDataDir, atomic);
    EXPECT_EQ(params.materials.opacityDirLocation, 1);
    EXPECT_EQ(params.materials.userOpacityDir, tables);
    // The page gets a single call for its directory and is neither stored nor shown again.
    EXPECT_EQ(shell.log, Log{"6 opacity dir"});
    EXPECT_EQ(shell.Home().PreferencesText(), PreferencesFileText(expected, {}).toStdString());

    // The same directories again change nothing the page lists.
    shell.log.clear();
    // The first OK closed the dialog. It is filled again without being shown, since click() also
    // works on a hidden button.
    dialog.UpdateDialogFromSettings();
    dialog.buttonOk->click();
    EXPECT_TRUE(shell.log.empty());
}

TEST_F(ShellPreferencesDialog, AChangedTableDirectoryRefreshesOnlyTheMaterialsPageShown)
{
    const QString tables = Q(shell.Home().Directory("my tables"));
    // With Geometry current the workspace still takes the new directory, but no page is told about
    // it.
    shell.Host().OnGeometryBtn();
    shell.log.clear();
    dialog.m_kolmOtherRadio->click();
    dialog.m_kolmOtherDirEdit->setText(tables);
    dialog.buttonOk->click();
    EXPECT_EQ(shell.Params().materials.userOpacityDir, tables);
    EXPECT_TRUE(shell.log.empty());
}

// The dialog opens with "Other" for a data directory that the environment
// does not name, whatever the setting says; OK then keeps "Other".
TEST_F(ShellPreferencesDialog, AMissingVariableShowsTheOtherDataDirectory)
{
    const QString atomic = Q(shell.Home().Directory("my atomic data"));
    const struct {
        const char* name;
        bool atomicSet;
        bool tablesSet;
        bool atomicOther;
        bool tablesOther;
    } cases[] = {
        {"both named", true, true, false, false},
        {"atomic data unset", false, true, true, false},
        {"tables unset", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are read before either is replaced. The scoped variables restore them at the
        // end of each pass, so the next pass starts from the real ones.
        const QByteArray atomicValue = qgetenv("VUV_ZOZEVUDATA_DIR");
        const QByteArray tablesValue = qgetenv("VUV_KOLMENDATA_DIR");
        const ScopedEnvironment atomicVariable("VUV_ZOZEVUDATA_DIR", c.atomicSet ? atomicValue : QByteArray());
        const ScopedEnvironment tablesVariable("VUV_KOLMENDATA_DIR", c.tablesSet ? tablesValue : QByteArray());
        // The choice between default and "Other" is made here, so the variables must be set
        // beforehand.
        dialog.UpdateDialogFromSettings();
        EXPECT_EQ(dialog.m_atomicOtherRadio->isChecked(), c.atomicOther);
        EXPECT_EQ(dialog.m_atomicOtherDirEdit->isEnabled(), c.atomicOther);
        EXPECT_EQ(dialog.m_kolmOtherRadio->isChecked(), c.tablesOther);
        EXPECT_EQ(dialog.m_kolmBrowseButton->isEnabled(), c.tablesOther);
        // The default entry shows the variable's value with a slash added, so "/data" would read
        // "/data/", and it is empty when the variable is unset.
        EXPECT_EQ(dialog.m_atomicDefaultDirEdit->text(), c.atomicSet ? QString::fromLocal8Bit(atomicValue) + "/" : "");
    }
    // Stays unset to the end of the test. The update below already selects "Other", so the test
    // types a directory without clicking the radio button, and OK stores the flag as 1.
    const ScopedEnvironment unset("VUV_ZOZEVUDATA_DIR", QByteArray());
    dialog.UpdateDialogFromSettings();
    dialog.m_atomicOtherDirEdit->setText(atomic);
    dialog.buttonOk->click();
    EXPECT_EQ(dialog.UseUserAtomicDataDirectory(), 1);
    EXPECT_EQ(dialog.GetUserAtomicDataDirectory(), atomic);
}

TEST_F(ShellPreferencesDialog, EachChoiceEnablesOnlyItsOwnOtherEntry)
{
    const struct {
        QRadioButton* defaultRadio;
        QRadioButton* otherRadio;
        QLineEdit* edit;
        QPushButton* browse;
    } groups[] = {
        {dialog.m_atomicDefaultRadio, dialog.m_atomicOtherRadio, dialog.m_atomicOtherDirEdit,
         dialog.m_atomicBrowseButton},
        {dialog.m_kolmDefaultRadio, dialog.m_kolmOtherRadio, dialog.m_kolmOtherDirEdit, dialog.m_kolmBrowseButton},
        {dialog.m_workspaceDefaultRadio, dialog.m_workspaceOtherRadio, dialog.m_otherWorkspaceDirEdit,
         dialog.m_workspaceBrowseButton},
        {dialog.m_runDefaultRadio, dialog.m_runOtherRadio, dialog.m_otherRunDirEdit, dialog.m_runBrowseButton},
    };
    // All four groups start at their default, so that an enabled entry can come only from the
    // click under test.
    for (const auto& group : groups)
        group.defaultRadio->click();
    for (const auto& clicked : groups) {
        SCOPED_TRACE(clicked.otherRadio->objectName().toStdString());
        clicked.otherRadio->click();
        for (const auto& group : groups) {
            // Both loops refer to the elements of the same array, so equal addresses mean the same
            // group.
            const bool other = &group == &clicked;
            EXPECT_EQ(group.edit->isEnabled(), other) << group.edit->objectName().toStdString();
            EXPECT_EQ(group.browse->isEnabled(), other) << group.browse->objectName().toStdString();
        }
        // Returns the group to its default before the next one is tried; otherwise two entries
        // would be enabled at once.
        clicked.defaultRadio->click();
        EXPECT_FALSE(clicked.edit->isEnabled());
    }
}

// Browse starts in the stored setting, not in the text being edited, and
// puts the chosen directory into the line edit only.
TEST_F(ShellPreferencesDialog, BrowseStartsInTheSettingAndFillsTheEntry)
{
    // Four different directories, so that a chooser that starts in another group's setting is
    // noticed.
    PreferenceSettings stored;
    stored.userWorkspaceDir = QStringLiteral("/stored/workspaces");
    stored.userRunDir = QStringLiteral("/stored/runs");
    stored.userAtomicDataDir = QStringLiteral("/stored/atomic");
    stored.userRuroredizDir = QStringLiteral("/stored/tables");
    fs::remove(shell.Home().PreferencesFile());
    didevod::test::WriteFileText(shell.Home().PreferencesFile(), PreferencesFileText(stored, {}).toStdString());
    ASSERT_EQ(dialog.ReadPreferencesFile(), 0);
    const struct {
        QRadioButton* otherRadio;
        QPushButton* browse;
        QLineEdit* edit;
        const char* caption;
        const char* start;
    } cases[] = {
        {dialog.m_workspaceOtherRadio, dialog.m_workspaceBrowseButton, dialog.m_otherWorkspaceDirEdit,
         "Set default directory for workspace files", "/stored/workspaces"},
        {dialog.m_runOtherRadio, dialog.m_runBrowseButton, dialog.m_otherRunDirEdit,
         "Set default run directory for simulation output", "/stored/runs"},
        {dialog.m_atomicOtherRadio, dialog.m_atomicBrowseButton, dialog.m_atomicOtherDirEdit,
         "Set default directory for Atomic Data files", "/stored/atomic"},
        {dialog.m_kolmOtherRadio, dialog.m_kolmBrowseButton, dialog.m_kolmOtherDirEdit,
         "Set default directory for Rurorediz files", "/stored/tables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        shell.dialogs.choosers.clear();
        // Browse is enabled only beside "Other", and click() does nothing on a disabled button.
        c.otherRadio->click();
        c.edit->setText(QStringLiteral("/typed"));
        // The answers are used in order: the first click on Browse gets "/chosen", the second an
        // empty string, which stands for a cancelled chooser.
        shell.dialogs.WillChoose(QStringLiteral("/chosen"));
        shell.dialogs.WillChoose(QString());
        c.browse->click();
        EXPECT_EQ(c.edit->text(), QStringLiteral("/chosen"));
        c.browse->click();
        EXPECT_EQ(c.edit->text(), QStringLiteral("/chosen")) << "a cancelled chooser changes nothing";
        ASSERT_EQ(shell.dialogs.choosers.size(), 2u);
        // The second request was made with "/chosen" in the line edit and must still start in the
        // stored directory, like the first.
        for (const ChooserRequest& request : shell.dialogs.choosers) {
            EXPECT_EQ(request.kind, ChooserKind::Directory);
            EXPECT_EQ(request.caption, QString::fromLatin1(c.caption));
            EXPECT_EQ(request.startDirectory, QString::fromLatin1(c.start));
            EXPECT_EQ(request.objectName, QStringLiteral("app dir"));
        }
    }
    EXPECT_EQ(dialog.GetUserWorkspaceDirectory(), QStringLiteral("/stored/workspaces")) << "only OK stores";
}

// Cancel keeps the settings; the next opening shows them again.
TEST_F(ShellPreferencesDialog, CancelForgetsTheEntries)
{
    const PreferenceSettings before = dialog.Settings();
    dialog.m_runOtherRadio->click();
    dialog.m_otherRunDirEdit->setText(QStringLiteral("/abandoned"));
    dialog.buttonCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Settings(), before);
    EXPECT_EQ(shell.Home().PreferencesText(), fileBefore);

    // Edit > Preferences opens it filled from the settings.
    std::function<void()> inspect = [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.m_runDefaultRadio->isChecked());
        // The text is back to the stored run directory ".", so "/abandoned" did not survive the
        // cancel.
        EXPECT_EQ(dialog.m_otherRunDirEdit->text(), QStringLiteral("."));
        dialog.buttonCancel->click();
    };
    // The menu item runs the dialog in a modal loop and returns once it is closed. The check is
    // therefore queued beforehand, runs inside that loop and ends it with Cancel.
    QTimer::singleShot(0, &dialog, inspect);
    shell.MenuItem(QStringLiteral("&Edit"), QStringLiteral("&Preferences..."))->trigger();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
