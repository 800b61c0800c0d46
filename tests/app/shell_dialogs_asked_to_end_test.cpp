// The set-up window's boxes, choosers and dialogs once the program is asked
// to end: the request is answered inside the open dialog's own loop, and the
// program may end only later (a run's stop comes first), so the user can
// still accept it. That answer starts no work and drops no data.

#include "app/file_menu.h"
#include "app/preferences_dialog_impl.h"
#include "app/run_termination.h"
#include "tests/app/shell_support.h"
#include "tests/plot/requested_termination.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using didevod::test::Q;
using didevod::test::RequestedTermination;
using didevod::test::ShellWindow;
using didevod::test::TempDir;

// Each dialog answered as a user who goes on (a name chosen, No to the save
// question, OK), once without a request and once with a request that comes
// while it is open: without, the work is done; with, nothing is written and
// no edit is dropped.
TEST(ShellDialogsAskedToEnd, AnAnswerGivenOnceTheProgramIsAskedToEndStartsNothing)
{
    const TempDir ws;
    const fs::path workspace = ws.path() / "a.spw";
    const fs::path savedAs = ws.path() / "b.spw";
    using RequestNow = std::function<void()>;
    const struct {
        const char* name;
        // Opens the dialog and answers it; `requestNow` while it is open.
        std::function<void(ShellWindow&, const RequestNow& requestNow)> answer;
        // Whether the answer's work was done.
        std::function<bool(ShellWindow&)> done;
    } cases[] = {
        {"Save As, a name chosen",
         [&](ShellWindow& shell, const RequestNow& requestNow) {
             shell.dialogs.whileOpen = requestNow;
             shell.dialogs.WillChoose(Q(ws.path() / "b"));
             shell.window->FileMenu().SaveWorkspaceFileAs();
         },
         [&](ShellWindow&) { return fs::exists(savedAs); }},
        {"New with edits, the save question answered No",
         [](ShellWindow& shell, const RequestNow& requestNow) {
             shell.EditWorkspace();
             shell.dialogs.whileOpen = requestNow;
             shell.dialogs.WillAnswer(QStringLiteral("No"));
             shell.window->FileMenu().NewWorkspace();
         },
         [](ShellWindow& shell) { return shell.window->GetWorkspaceName().isEmpty(); }},
        {"Preferences, OK with a changed run directory",
         [](ShellWindow& shell, const RequestNow& requestNow) {
             PreferencesDialogImpl& dialog = shell.window->GetPreferencesDialog();
             dialog.UpdateDialogFromSettings();
             dialog.show();
             dialog.m_runOtherRadio->click();
             dialog.m_otherRunDirEdit->setText(QStringLiteral("/runs"));
             requestNow();
             dialog.buttonOk->click();
             EXPECT_FALSE(dialog.isVisible()) << "OK closes the dialog, as Cancel does";
         },
         [](ShellWindow& shell) {
             return shell.window->GetPreferencesDialog().Settings().userRunDir == QStringLiteral("/runs") &&
                    fs::exists(shell.Home().PreferencesFile());
         }},
    };
    for (const bool requested : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (requested ? ", asked to end while it is open" : ""));
            fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "single_cell_lte.spw", workspace,
                          fs::copy_options::overwrite_existing);
            fs::remove(savedAs);
            ShellWindow shell;
            ASSERT_EQ(shell.window->FileMenu().LoadWorkspace(Q(workspace)), 0);
            fs::remove(shell.Home().PreferencesFile());
            std::optional<RequestedTermination> request;
            c.answer(shell, [&] {
                if (requested && !request)
                    request.emplace();
            });
            EXPECT_EQ(request.has_value(), requested) << "the request came while the dialog was open";
            EXPECT_EQ(c.done(shell), !requested);
            EXPECT_TRUE(shell.dialogs.ScriptUsedUp());
            request.reset();
            ForgetRunTerminationRequest();  // and the engine's abort request the handler raised
        }
    }
}

}  // namespace
