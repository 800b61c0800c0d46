// Linked with the program's own main: the set-up application as it runs,
// which a scripted user brings into the state DIDEVOD_WINDOW_STATE names,
// and which then prints "state: " and that name on standard output, for the
// tests and the benchmark that end it there (by a signal, a window close):
//
//   edited            the workspace holds an edit not saved
//   save question     edited, and File > Exit asks "Save Workspace File ?"
//   running           the run of the workspace is started from the window
//                     (tests/app/window_run_start.h) and writes its results
//   running edited    running, and an edit made since the run started
//   viewer question   running edited, then the run completed and the window
//                     offers to start the viewer
//   field edited      the Geometry page shown, and a number typed into its
//                     Z(max) field, which still has the keyboard focus: the
//                     page has not stored it yet
//   field copied      field edited, and then a text copied to the
//                     clipboard: the program holds the clipboard
//   checking edited   edited, then the Geometry page asked for, which waits
//                     for the check of the workspace's netCDF-4 hydro file
//                     (printed before the page is asked for: the check's
//                     process shows that the wait has begun)
//   run checking      the run of the workspace started from the window,
//                     its start waiting for the check of the workspace's
//                     netCDF-4 hydro file with the check's dialog up; from
//                     then on each box that opens is printed ("told: " and
//                     its text, its line ends as blanks) and closed, and,
//                     when DIDEVOD_WINDOW_ACTION says "exit", File > Exit
//                     is clicked as a user clicks it
//   blocked           the window's thread held for ever once the window
//                     has opened its workspace: its event loop answers
//                     nothing
//   notice held       a notice the window starts with open (the test
//                     starts it without the tool's directory); once the
//                     notice has closed, the window's thread held for ever
//                     as the window first shows, before its making ends:
//                     whatever closed the notice cannot end the program
//
// Each block of a megabyte or more the program gives back once a
// termination request has come is printed as it goes ("freed after the
// request: BYTES"), for the tests of what such an end leaves to the system.

#include "app/main_window.h"
#include "plot/termination_request.h"
#include "tests/app/window_run_start.h"
#include "tests/support/qt_pooled_threads.h"
#include "workspace/workspace_data.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

// As the standard library's containers give their blocks back.
void operator delete(void* block, std::size_t bytes) noexcept
{
    constexpr std::size_t kLargeBlock = std::size_t(1) << 20;
    if (bytes >= kLargeBlock && TerminationRequested()) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "freed after the request: %zu\n", bytes);
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, static_cast<std::size_t>(length));
    }
    std::free(block);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

namespace {

using didevod::test::VisibleWidget;

TSMainWindow* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TSMainWindow*>(window))
            return main;
    return nullptr;
}

// A value that the workspace file holds changed, as a page's store of an
// edit changes it.
void EditWorkspace(TSMainWindow& window)
{
    window.Workspace().current().spectralGrid.minPhotonEnergy += 1.0;
}

void Announce(const QString& state)
{
    std::printf("state: %s\n", qPrintable(state));
    std::fflush(stdout);
}

// The box open in front of the others, when it says `text`.
bool BoxOpenSaying(const QString& text)
{
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() && box->text() == text;
}

class ScriptedUser : public QObject {
public:
    ScriptedUser() : QObject(QCoreApplication::instance()), state_(qEnvironmentVariable("DIDEVOD_WINDOW_STATE"))
    {
        connect(&turns_, &QTimer::timeout, this, &ScriptedUser::Turn);
        turns_.start(10);
    }

private:
    bool Runs() const
    {
        return state_.startsWith(QStringLiteral("running")) || state_ == QStringLiteral("viewer question") ||
               StartWaits();
    }

    bool StartWaits() const { return state_ == QStringLiteral("run checking"); }

    void Turn()
    {
        if (state_ == QStringLiteral("notice held")) {
            AnnounceTheNotice();
            return;
        }
        if (!started_) {
            started_ = Runs() ? runStart_.Turn() : WindowReady();
            if (started_ && !Runs())
                BringIntoState();
            return;
        }
        if (StartWaits())
            WatchStart();
        else if (Runs())
            WatchRun();
        else if (state_ == QStringLiteral("save question") && BoxOpenSaying(QStringLiteral("Save Workspace File ?")))
            Reached();
        else if (EditsAField() && TypedIntoTheGeometryPage())
            ReachedWithAField();
    }

    bool EditsAField() const
    {
        return state_ == QStringLiteral("field edited") || state_ == QStringLiteral("field copied");
    }

    void ReachedWithAField()
    {
        if (state_ == QStringLiteral("field copied"))
            QGuiApplication::clipboard()->setText(QStringLiteral("Z(max) = 2"));
        Reached();
    }

    // Once the page shows: a number typed as a user types it, the field
    // left focused.
    static bool TypedIntoTheGeometryPage()
    {
        auto* field = VisibleWidget<QLineEdit>("m_InfExtEdit_ZMax");
        if (field == nullptr || !field->isEnabled())
            return false;
        field->setFocus();
        field->selectAll();
        field->insert(field->text() == QStringLiteral("2") ? QStringLiteral("3") : QStringLiteral("2"));
        return true;
    }

    // Once the window is made and has opened the workspace, in the
    // application's own event loop, the notices it starts with closed.
    static bool WindowReady()
    {
        return !didevod::test::CloseStartNotice() && QThread::currentThread()->loopLevel() == 1 &&
               MainWindow() != nullptr && VisibleWidget<QPushButton>("m_geometryButton") != nullptr;
    }

    void BringIntoState()
    {
        TSMainWindow& window = *MainWindow();
        if (state_ == QStringLiteral("blocked"))
            HoldTheWindowsThread();
        if (EditsAField()) {
            didevod::test::ClickLater(VisibleWidget<QPushButton>("m_geometryButton"));
            return;
        }
        EditWorkspace(window);
        if (state_ == QStringLiteral("edited")) {
            Reached();
        } else if (state_ == QStringLiteral("save question")) {
            QMetaObject::invokeMethod(&window, &TSMainWindow::close, Qt::QueuedConnection);
        } else if (state_ == QStringLiteral("checking edited")) {
            Reached();
            didevod::test::ClickLater(VisibleWidget<QPushButton>("m_geometryButton"));
        }
    }

    void WatchStart()
    {
        if (!reached_) {
            auto* check = VisibleWidget<QProgressDialog>("hydroFileCheckDialog");
            if (check == nullptr)
                return;
            reached_ = true;
            Announce(state_);
            // From the event loop: a box the click opens is closed by a later turn.
            if (qEnvironmentVariable("DIDEVOD_WINDOW_ACTION") == QStringLiteral("exit"))
                QTimer::singleShot(0, this, [] { ClickFileExit(*MainWindow()); });
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        std::printf("told: %s\n", qPrintable(box->text().simplified()));
        std::fflush(stdout);
        box->done(0);
    }

    // A press and a release of the mouse on the menu bar's File, through the
    // application's delivery of input, as the window system hands them on;
    // then Exit, if the menu opened.
    static void ClickFileExit(TSMainWindow& window)
    {
        QMenuBar* bar = window.menuBar();
        QAction* file = nullptr;
        for (QAction* menu : bar->actions())
            if (menu->text().remove(QLatin1Char('&')) == QStringLiteral("File"))
                file = menu;
        const QPoint at = bar->actionGeometry(file).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &click);
        }
        if (QMenu* menu = file->menu(); menu != nullptr && menu->isVisible())
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("E&xit"))
                    action->trigger();
    }

    // A signal's handler runs and returns to the wait.
    [[noreturn]] void HoldTheWindowsThread()
    {
        Reached();
        HoldForEver();
    }

    [[noreturn]] static void HoldForEver()
    {
        for (;;)
            pause();
    }

    void AnnounceTheNotice()
    {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr)
            return;
        Reached();
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TSMainWindow*>(watched) != nullptr)
            HoldForEver();
        return false;
    }

private:

    void WatchRun()
    {
        TSMainWindow* window = MainWindow();
        if (!edited_) {
            const QDir results(qEnvironmentVariable("DIDEVOD_BENCH_RUN_DIRECTORY") + QLatin1Char('/') +
                               QLatin1String(didevod::test::kWindowRunName) + QStringLiteral("/results"));
            // The run's thread makes a time step's directory; before it the
            // start may still read the mesh.
            if (!window->IsRunActive() || results.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
                return;
            if (state_ != QStringLiteral("running"))
                EditWorkspace(*window);
            edited_ = true;
            if (state_ != QStringLiteral("viewer question"))
                Reached();
            return;
        }
        if (state_ == QStringLiteral("viewer question") &&
            BoxOpenSaying(QStringLiteral("Simulation has completed.\n\nWould you like to launch Dodazud?\n\n")))
            Reached();
    }

    void Reached()
    {
        turns_.stop();
        Announce(state_);
    }

    const QString state_;
    QTimer turns_;
    didevod::test::WindowRunStart runStart_;
    bool started_ = false;
    bool edited_ = false;
    bool reached_ = false;
};

void ScriptTheUser()
{
    new ScriptedUser;
}

// As in the test application: the threads of Qt's pool, which paint the
// window, run Qt's own work only (tests/support/qt_pooled_threads.h).
void IgnoreQtPooledThreads()
{
    didevod::test::IgnoreQtPooledThreads();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(IgnoreQtPooledThreads)
Q_COREAPP_STARTUP_FUNCTION(ScriptTheUser)
