/*
 * Builds four forms of the application on their own, without a main window, and compares them with
 * fixed expectations about names, sizes, texts and starting states. Widgets are reached in two
 * ways: through public members of the form, and through Find, which looks them up by Qt object
 * name, so renaming an object breaks a test even when the member keeps its name. ExpectTexts runs
 * a table of names and texts through Find. WarningsOfClicks presses buttons and collects the
 * warnings, which shows what the slots of a bare form do. The tests share no state, since each one
 * creates its own form.
 */
#include "app/main_window_primary_widget.h"
#include "app/preferences_dialog.h"
#include "app/progress_wgt.h"
#include "app/simulation_parameters_dlg.h"
#include "tests/app/captured_warnings.h"
#include "tests/app/test_application.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using didevod::test::CapturedWarnings;
using didevod::test::TestApplication;

// Clicks each button and returns the warnings the clicks gave.
std::vector<std::string> WarningsOfClicks(const std::vector<QPushButton*>& buttons)
{
    // The capture has to exist before the first click and is read while still in scope, so it
    // covers the whole loop.
    const CapturedWarnings warnings;
    // click() emits its signal before it returns, so the warnings come back in the order of the
    // buttons. A disabled button ignores click() and would leave a gap in the list.
    for (QPushButton* button : buttons)
        button->click();
    return warnings.Texts();
}

// Looks through the form's descendants at any depth for an object that has both this name and this
// type; the right name on another class counts as not found. A miss is recorded as a failure but
// does not stop the test, and the null pointer goes back to the caller.
template <typename Widget>
Widget* Find(const QWidget& form, const char* name)
{
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Pairs an object name with the text expected on it. Both are read as Latin-1, so text outside
// that range can't be given here.
struct NamedText {
    const char* name;
    const char* text;
};

// The text each named widget shows: a group's title, a label's or a button's text.
template <typename Widget>
void ExpectTexts(const QWidget& form, std::initializer_list<NamedText> expected)
{
    for (const NamedText& item : expected) {
        const Widget* widget = Find<Widget>(form, item.name);
        // Find has already recorded the missing widget, so this entry is skipped and the rest of
        // the table is still compared.
        if (widget == nullptr)
            continue;
        // QGroupBox has title() but no text(), while labels and buttons have text(). The
        // compile-time branch drops the call that the given type lacks; an ordinary if would not
        // compile.
        if constexpr (std::is_same_v<Widget, QGroupBox>) {
            EXPECT_EQ(widget->title(), QString::fromLatin1(item.text)) << item.name;
        } else {
            EXPECT_EQ(widget->text(), QString::fromLatin1(item.text)) << item.name;
        }
    }
}

// Covers the static texts first and then the starting state: progress at zero, empty read-only
// fields and an empty read-only log.
TEST(ShellForms, TheProgressMonitorFormStartsEmpty)
{
    TestApplication();
    ProgressWgt form;
    EXPECT_EQ(form.objectName(), QStringLiteral("ProgressWgt"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Progress Monitor"));
    EXPECT_EQ(form.minimumSize(), QSize(661, 660));

    ExpectTexts<QGroupBox>(form, {{"m_imageGroupBox", "Unfiltered Detector Image"},
                                  {"groupBox3", "Time Steps"},
                                  {"groupBox3_2", "Populations"},
                                  {"groupBox4", "Lines of Sight"}});
    // Object names are the key here, not texts: two of the labels show the same unit.
    ExpectTexts<QLabel>(form, {
        {"textLabel7", "Pending:"},
        {"textLabel8", "Completed:"},
        {"m_currentTimeLabel", "Progress for current time step:"},
        {"textLabel1", "Cycle:"},
        {"textLabel2", "Cell:"},
        {"m_losLabel1", "LOS:"},
        {"m_losLabel2", "Depth:"},
        {"textLabel1_2", "Maximum intensity:"},
        {"textLabel3", "erg/cm2/s/ster"},
        {"textLabel2_2", "Minimum intensity:"},
        {"textLabel4", "erg/cm2/s/ster"},
    });
    ExpectTexts<QPushButton>(form, {{"m_helpButton", "Help"},
                                    {"m_abortAllBtn", "Abort All"},
                                    {"m_abortCurrentBtn", "Abort Current"},
                                    {"m_doneButton", "Done"}});
    // The results are dropped on purpose, because the expectation inside Find is the whole check:
    // a progress bar of that name exists.
    for (const char* name : {"m_popsCycleProgress", "m_popsCellProgress", "m_LOSProgress", "m_depthProgress"})
        Find<QProgressBar>(form, name);
    // A new QProgressBar has the value -1 until one is set, so 0 shows that the form sets it.
    EXPECT_EQ(form.m_popsCycleProgress->value(), 0);
    // The object name is added to the message because the loop would otherwise not tell which of
    // the four fields failed.
    for (QLineEdit* edit :
         {form.m_pendingTimesEdit, form.m_completedTimesEdit, form.m_maxIntensityEdit, form.m_minIntensityEdit}) {
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    }
    EXPECT_TRUE(form.m_logTextEdit->isReadOnly());
    EXPECT_TRUE(form.m_logTextEdit->toPlainText().isEmpty());
    EXPECT_NE(form.m_LOSImageFrame, nullptr);
}

// Pins the behaviour of the plain form class, whose slots just warn. A change to the warning text
// or to a button's connection shows up here.
TEST(ShellForms, TheBareProgressMonitorOnlyReportsItsButtons)
{
    TestApplication();
    ProgressWgt form;
    // The expected list follows the click order, Abort Current before Abort All, and being a full
    // comparison it also fails on an extra warning.
    EXPECT_EQ(WarningsOfClicks({form.m_abortCurrentBtn, form.m_abortAllBtn, form.m_helpButton, form.m_doneButton}),
              (std::vector<std::string>{"ProgressWgt::OnAbortCurrentBtn(): Not implemented yet",
                                        "ProgressWgt::OnAbortAllBtn(): Not implemented yet",
                                        "ProgressWgt::OnHelpBtn(): Not implemented yet",
                                        "ProgressWgt::OnDoneBtn(): Not implemented yet"}));
    // The warnings must not end up in the form's own log view.
    EXPECT_TRUE(form.m_logTextEdit->toPlainText().isEmpty());
}

// Goes from the dialog's texts to its keyboard order and then to its buttons. Cancel is clicked
// last and apart from the others, because it closes the dialog instead of warning.
TEST(ShellForms, TheRunDialogForm)
{
    TestApplication();
    SimulationParametersDlg form;
    EXPECT_EQ(form.objectName(), QStringLiteral("SimulationParametersDlg"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Simulation Parameters"));
    EXPECT_EQ(form.minimumSize(), QSize(534, 170));
    ExpectTexts<QLabel>(form, {{"textLabel3", "Working Directory:"}, {"textLabel2", "Run Name:"}});
    ExpectTexts<QPushButton>(form, {{"m_browseButton", "Browse..."},
                                    {"m_helpButton", "Help"},
                                    {"m_runButton", "Run"},
                                    {"m_cancelButton", "Cancel"}});
    EXPECT_TRUE(form.m_runButton->isDefault());

    // The widgets that Tab reaches, in order.
    std::vector<QWidget*> chain;
    // The focus chain is a ring that also holds widgets Tab skips, so the walk filters it and
    // stops after six hits. It starts at the working directory field, which becomes entry one if
    // Tab reaches it. With fewer than six such widgets the walk would come round again and repeat
    // the first ones, and the comparison below would fail.
    for (QWidget* widget = form.m_workingDirEditBox; chain.size() < 6; widget = widget->nextInFocusChain()) {
        // The policy is a set of bits: StrongFocus contains TabFocus along with ClickFocus, so
        // comparing for equality would miss widgets that Tab does reach.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0)
            chain.push_back(widget);
    }
    EXPECT_EQ(chain, (std::vector<QWidget*>{form.m_workingDirEditBox, form.m_runNameEditBox, form.m_browseButton,
                                            form.m_helpButton, form.m_runButton, form.m_cancelButton}));

    EXPECT_EQ(WarningsOfClicks({form.m_runButton, form.m_helpButton, form.m_browseButton}),
              (std::vector<std::string>{"SimulationParametersDlg::OnRunButton(): Not implemented yet",
                                        "SimulationParametersDlg::OnHelpButton(): Not implemented yet",
                                        "SimulationParametersDlg::OnBrowseButton(): Not implemented yet"}));
    // The dialog must be visible before Cancel is clicked. Rejected is also the result a new
    // dialog starts with, so the change from visible to hidden is what shows that the click closed
    // it.
    form.show();
    form.m_cancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

// The page host is checked for its object name and for the warnings of two buttons.
TEST(ShellForms, TheBarePageHostOnlyReportsItsButtons)
{
    TestApplication();
    MainWindowPrimaryWidget form;
    EXPECT_EQ(form.objectName(), QStringLiteral("MainWindowPrimaryWidget"));
    EXPECT_EQ(WarningsOfClicks({form.m_geometryButton, form.m_runSimButton}),
              (std::vector<std::string>{"MainWindowPrimaryWidget::OnGeometryBtn(): Not implemented yet",
                                        "MainWindowPrimaryWidget::OnRunSimulationBtn(): Not implemented yet"}));
}

// Checks the two tabs and their pages, then the texts, the starting choices and last the buttons.
TEST(ShellForms, ThePreferencesDialogForm)
{
    TestApplication();
    PreferencesDialog form;
    EXPECT_EQ(form.objectName(), QStringLiteral("PreferencesDialog"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(form.minimumSize(), QSize(579, 363));
    EXPECT_TRUE(form.isSizeGripEnabled());
    QTabWidget* tabs = Find<QTabWidget>(form, "m_tabWidget");
    // Stops the test when the count is wrong, since the lines below read the tabs at index 0 and
    // 1.
    ASSERT_EQ(tabs->count(), 2);
    // Compares pointers, so the named page must be the very widget in that tab and not just exist
    // somewhere in the dialog.
    EXPECT_EQ(tabs->widget(0), Find<QWidget>(form, "AtomicDataPage"));
    EXPECT_EQ(tabs->widget(1), Find<QWidget>(form, "UserDirectoriesPage"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Atomic Data"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("User Directories"));
    // Two boxes share the title "Default Directories"; their object names tell them apart.
    ExpectTexts<QGroupBox>(form, {{"m_defDirsGroupBox", "Default Directories"},
                                  {"buttonGroup1", "Atomic Data Library (ZOZEVU):"},
                                  {"m_tabOpacitiesGroupBox", "Tabular Opacity Library (RUROREDIZ):"},
                                  {"groupBox3", "Default Directories"},
                                  {"buttonGroup5", "Workspace Directory"},
                                  {"buttonGroup5_2", "Run Directory"}});
    ExpectTexts<QRadioButton>(form, {{"m_atomicDefaultRadio", "Default:"},
                                     {"m_atomicOtherRadio", "Other:"},
                                     {"m_kolmDefaultRadio", "Default:"},
                                     {"m_kolmOtherRadio", "Other:"},
                                     {"m_workspaceDefaultRadio", "Use last accessed directory"},
                                     {"m_workspaceOtherRadio", "Other"},
                                     {"m_runDefaultRadio", "Same as workspace directory"},
                                     {"m_runOtherRadio", "Other"}});
    ExpectTexts<QPushButton>(form, {{"m_atomicBrowseButton", "Browse..."},
                                    {"m_kolmBrowseButton", "Browse..."},
                                    {"m_workspaceBrowseButton", "Browse..."},
                                    {"m_runBrowseButton", "Browse..."},
                                    {"m_helpButton", "Help"},
                                    {"buttonOk", "&OK"},
                                    {"buttonCancel", "&Cancel"}});
    for (const char* name : {"m_atomicDefaultDirEdit", "m_atomicOtherDirEdit", "m_kolmDefaultDirEdit",
                             "m_kolmOtherDirEdit", "m_otherWorkspaceDirEdit", "m_otherRunDirEdit"})
        Find<QLineEdit>(form, name);
    // The fields for the default directories start disabled, in step with the default radio
    // buttons being checked below.
    EXPECT_FALSE(form.m_atomicDefaultDirEdit->isEnabled());
    EXPECT_FALSE(form.m_kolmDefaultDirEdit->isEnabled());
    // One button from each of four pairs. They can all be checked at once only if the pairs are
    // separate exclusive groups.
    for (const QRadioButton* radio : {form.m_atomicDefaultRadio, form.m_kolmDefaultRadio,
                                      form.m_workspaceDefaultRadio, form.m_runDefaultRadio})
        EXPECT_TRUE(radio->isChecked()) << radio->objectName().toStdString();
    EXPECT_TRUE(form.buttonOk->isDefault());
    // The shortcut comes from the mnemonic in the text "&OK", so changing the letter after the
    // ampersand changes it too.
    EXPECT_EQ(form.buttonOk->shortcut(), QKeySequence(QStringLiteral("Alt+O")));

    // In the bare dialog even OK and Cancel give a warning.
    EXPECT_EQ(WarningsOfClicks({form.buttonOk, form.buttonCancel, form.m_runBrowseButton}),
              (std::vector<std::string>{"PreferencesDialog::OnOK(): Not implemented yet",
                                        "PreferencesDialog::OnCancel(): Not implemented yet",
                                        "PreferencesDialog::OnRunBrowseButton(): Not implemented yet"}));
}

}  // namespace
