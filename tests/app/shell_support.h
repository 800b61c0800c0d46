#pragma once

// The set-up window with doubles in place of its pages, run dialog,
// simulation-file reader, display windows and engine.

#include "app/driver_engine_queries.h"
#include "app/main_window.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/message_helpers.h"
#include "app/progress_controller.h"
#include "app/run_dialog.h"
#include "app/simulation_menu.h"
#include "display/view_los_window_impl.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/opacity_dir_listener.h"
#include "setup/setup_page.h"
#include "tests/app/run_control_support.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/user_environment.h"
#include "tests/support/temp_dir.h"
#include "workspace/workspace_data.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace didevod::test {

// The refusal of a menu command while a run goes on.
inline const QString kRunActive = QStringLiteral("A simulation is running. \nPlease wait for it to finish \nor abort it.");

// Handles the events of the window's run until its end has been handled,
// for at most `timeoutMs`; whether it has.
inline bool WaitUntilRunHandled(TSMainWindow& window, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!window.Progress().IsIdle() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.Progress().IsIdle();
}

// A set-up page whose results come from the test; it records its calls
// ("show", "store 0", "store 1", "opacity dir") in one log shared by all pages.
class StubPage : public QWidget, public SetupPage, public OpacityDirListener {
public:
    StubPage(QWidget* frame, SetupPageId id, std::vector<std::string>& log) : QWidget(frame), id_(id), log_(log) {}

    QWidget* PageWidget() override { return this; }

    int ShowPage() override
    {
        log_.push_back(Name() + " show");
        if (duringShow)
            duringShow();
        if (showResult == 0)
            show();
        return showResult;
    }

    int StorePageParams(bool nextNeedsFile) override
    {
        log_.push_back(Name() + " store " + (nextNeedsFile ? "1" : "0"));
        return storeResult;
    }

    void OnOpacityDirChanged() override { log_.push_back(Name() + " opacity dir"); }

    std::string Name() const { return std::to_string(PageIndex(id_)); }

    int showResult = 0;
    int storeResult = 0;
    std::function<void()> duringShow;

private:
    SetupPageId id_;
    std::vector<std::string>& log_;
};

class RecordingRunDialog : public RunDialog {
public:
    explicit RecordingRunDialog(int& calls) : calls_(calls) {}
    void ShowDialog() override { ++calls_; }

private:
    int& calls_;
};

// The simulation file's header as the test scripts it.
class ScriptedHydroFileData : public HydrocodeFileData {
public:
    struct Script {
        int result = 0;
        int numDimensions = 1;
        int reads = 0;
        std::vector<QString> names;
        std::vector<bool> onGuiThread;  // of each read
        // Done within each read before it ends, as a long read of a large
        // mesh would take its time.
        std::function<void()> whileReading;
    };

    ScriptedHydroFileData(EngineQueries& queries, Script& script) : HydrocodeFileData(queries), script_(script) {}

    int ReadFile(const QString& fileName, int) override
    {
        ++script_.reads;
        script_.names.push_back(fileName);
        script_.onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        if (script_.whileReading)
            script_.whileReading();
        numDimensions = script_.result == 0 ? script_.numDimensions : 0;
        return script_.result;
    }

private:
    Script& script_;
};

// Which pages the window is built with: page doubles, or the application's
// own, which come with the application's line-of-sight window ("view LOS");
// with ReadingFiles the simulation file is read through the engine's own
// readers, as the application reads it, instead of being scripted.
enum class ShellPages { Stubs, Application, ApplicationReadingFiles };

// The interactive main window built from doubles; the doubles of the pages
// are renewed with the window's pages.
class ShellWindow {
public:
    // A configured user of its own: the window starts without a message.
    explicit ShellWindow(std::optional<std::string> workspace = std::nullopt,
                         ShellPages pageKind = ShellPages::Stubs)
        : pageKind_(pageKind), ownUser_(std::make_unique<ConfiguredUser>()), home_(ownUser_->home)
    {
        Open(std::move(workspace));
    }

    // The user's environment as the test made it, in `home`.
    explicit ShellWindow(const TestHome& home, std::optional<std::string> workspace = std::nullopt,
                         ShellPages pageKind = ShellPages::Stubs)
        : pageKind_(pageKind), home_(home)
    {
        Open(std::move(workspace));
    }

    ~ShellWindow()
    {
        WaitUntilIdle();
        delete window;
        SetNoGuiMode(false);
    }

    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    MainWindowPrimaryWidgetImpl& Host() const { return *window->PrimaryWidget(); }
    StubPage& Page(SetupPageId id) const { return *pages[static_cast<std::size_t>(PageIndex(id))]; }
    // A page of a window built with the application's pages.
    QWidget* ApplicationPage(SetupPageId id) const { return window->GetPage(id)->PageWidget(); }
    WorkspaceRunParams& Params() const { return window->Workspace().current(); }
    // Changes a value that the workspace file holds, as a page's store of an
    // edit does: the workspace then differs from the one saved.
    void EditWorkspace() const { Params().spectralGrid.minPhotonEnergy += 1.0; }

    // The pages whose widgets are visible within the page frame.
    std::vector<SetupPageId> VisiblePages() const
    {
        std::vector<SetupPageId> visible;
        for (int i = 0; i < kSetupPageCount; ++i) {
            if (Page(PageAt(i)).isVisibleTo(window))
                visible.push_back(PageAt(i));
        }
        return visible;
    }

    // The texts of the page buttons that are on.
    QStringList ButtonsOn() const
    {
        QStringList on;
        for (QPushButton* button : Host().m_setupTopicsFrame->findChildren<QPushButton*>()) {
            if (button->isChecked())
                on.append(button->text());
        }
        return on;
    }

    bool DisplayWindowHidden() const { return !displayWindow->isVisible(); }
    void ShowDisplayWindow() const { displayWindow->show(); }

    // Handles the run's events until its end has been handled.
    bool WaitUntilIdle() const { return WaitUntilRunHandled(*window, 20000); }

    const TestHome& Home() const { return home_; }

    // The popup of the menu bar's menu titled `title` ("&File"); null when none is.
    QMenu* Menu(const QString& title) const
    {
        for (QAction* action : window->menuBar()->actions()) {
            if (action->text() == title)
                return action->menu();
        }
        return nullptr;
    }

    // The item of the menu titled `title` whose text is `item`.
    QAction* MenuItem(const QString& title, const QString& item) const
    {
        QMenu* menu = Menu(title);
        if (menu == nullptr)
            return nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == item)
                return action;
        }
        return nullptr;
    }

    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    std::array<StubPage*, kSetupPageCount> pages{};
    int runDialogCalls = 0;
    ScriptedHydroFileData::Script hydroFile;
    ScriptedEngine* engine = nullptr;
    QWidget* displayWindow = nullptr;
    QDate today = QDate::currentDate();  // the About box's calendar
    TSMainWindow* window = nullptr;

private:
    void Open(std::optional<std::string> workspace)
    {
        TestApplication();
        CommandLineOptions options;
        options.workspace = std::move(workspace);
        window = new TSMainWindow(options, Parts());
    }

    ShellPages pageKind_;
    std::unique_ptr<ConfiguredUser> ownUser_;
    const TestHome& home_;

    ShellParts Parts()
    {
        ShellParts parts;
        parts.makeEngine = [this] {
            auto scripted = std::make_unique<ScriptedEngine>();
            engine = scripted.get();
            return std::unique_ptr<RunEngine>(std::move(scripted));
        };
        parts.makePages = [this](QWidget* frame, MainWindowServices& mainWindow) {
            if (pageKind_ != ShellPages::Stubs)
                return CreateSetupPages(frame, mainWindow);
            SetupPageSet set;
            for (int i = 0; i < kSetupPageCount; ++i) {
                pages[static_cast<std::size_t>(i)] = new StubPage(frame, PageAt(i), log);
                set.Set(PageAt(i), pages[static_cast<std::size_t>(i)]);
            }
            return set;
        };
        parts.makeRunDialog = [this](TSMainWindow&) { return std::make_unique<RecordingRunDialog>(runDialogCalls); };
        parts.makeEngineQueries = [] { return MakeDriverEngineQueries(); };
        parts.makeHydroFileData = [this](EngineQueries& queries) -> std::unique_ptr<HydrocodeFileData> {
            if (pageKind_ == ShellPages::ApplicationReadingFiles)
                return std::make_unique<HydrocodeFileData>(queries);
            return std::make_unique<ScriptedHydroFileData>(queries, hydroFile);
        };
        parts.makeImagePlaneDisplay = [](QWidget*) -> ImagePlaneDisplay* { return nullptr; };
        parts.today = [this] { return today; };
        parts.makeDisplayWindows = [this](TSMainWindow& mainWindow) {
            std::vector<std::unique_ptr<QWidget>> windows;
            windows.push_back(std::make_unique<QWidget>());
            displayWindow = windows.back().get();
            if (pageKind_ != ShellPages::Stubs)
                windows.push_back(std::make_unique<ViewLOSWindowImpl>(nullptr, mainWindow));
            return windows;
        };
        return parts;
    }
};

// A copy of an example workspace with the data it names, in `directory`;
// the workspace's path.
inline std::string CopyExample(const std::filesystem::path& directory, const char* example)
{
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    for (const char* data : {"atomic_data", "data"}) {
        if (!fs::exists(directory / data))
            fs::copy(examples / data, directory / data, fs::copy_options::recursive);
    }
    fs::copy_file(examples / example, directory / example, fs::copy_options::overwrite_existing);
    return (directory / example).string();
}

// A run of the window's workspace, started as the Simulation menu starts
// it, that waits in its initialisation until the object goes.
class HeldRun {
public:
    explicit HeldRun(ShellWindow& shell) : shell_(shell), startDir_(QDir::currentPath())
    {
        TVNRunParams& runData = shell.Params().runTimes;
        runData.SetRunName(QStringLiteral("held"));
        runData.SetRunDirectory(QString::fromStdString(runs_.path().string()));
        shell.engine->onInitialize = [this](int) {
            while (!release_)
                QThread::msleep(1);
            return true;
        };
        shell.window->SimulationMenu().StartSimulation();
    }

    ~HeldRun()
    {
        shell_.dialogs.WillAnswer(QStringLiteral("No"));  // the viewer offered at the end of the run
        release_ = true;
        shell_.WaitUntilIdle();
        QDir::setCurrent(startDir_);
    }

    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

private:
    ShellWindow& shell_;
    QString startDir_;
    TempDir runs_;
    std::atomic<bool> release_{false};
};

// Runs a local event loop in which `action` runs; its result is 0 when the
// application was told to leave its event loop, 7 when nothing ended it
// within `waitMs`. A told application can run event loops again afterwards.
// The wait is long enough for a close on a loaded machine (stores the
// preferences, closes the windows): a test that expects the window to stay
// waits it out, one that expects it to go ends as soon as it has.
inline int RunInEventLoop(QObject* context, const std::function<void()>& action, int waitMs = 2000)
{
    QEventLoop loop;
    QTimer::singleShot(0, context, action);
    QTimer::singleShot(waitMs, &loop, [&] { loop.exit(7); });
    const int result = loop.exec();
    if (result != 7) {
        // Only the application's own loop clears the request to leave.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return result;
}

// The window closed as its close button closes it, in a local event loop.
inline int CloseInEventLoop(TSMainWindow& window)
{
    return RunInEventLoop(&window, [&] { window.close(); });
}

}  // namespace didevod::test
