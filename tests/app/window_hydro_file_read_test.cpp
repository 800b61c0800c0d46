// The set-up window's reads of the hydro file for its pages and dialogs: each
// runs off the window's thread, so that a large mesh holds neither the
// window nor a stop; its dialog's Cancel leaves the page as a failed read
// does, and a termination request during it ends the program at once.

#include "app/hydro_file_check.h"
#include "app/run_termination.h"
#include "display/exodus_plot_wgt_impl.h"
#include "display/view_los_window_impl.h"
#include "display/view_netcdf_info_dlg_impl.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/runtime/engine_callbacks.h"
#include "tests/app/shell_support.h"
#include "tests/setup/page_input.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace didevod::test {
namespace {

// How long the scripted long read lasts when nothing stops it: far longer
// than any stop may take.
constexpr auto kUnstoppedReadLength = std::chrono::seconds(20);

// A read of a mesh too large to read at once: it goes on, a piece at a
// time, until the reading is stopped (reading_stop_requested) or
// kUnstoppedReadLength has passed. `started` is raised as it begins.
std::function<void()> LongRead(std::atomic<bool>& started)
{
    return [&started] {
        started = true;
        const auto giveUp = std::chrono::steady_clock::now() + kUnstoppedReadLength;
        while (!reading_stop_requested() && std::chrono::steady_clock::now() < giveUp) {
            reading_work_done(abort_poll_work);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
}

class WindowHydroFileRead : public testing::Test {
protected:
    ~WindowHydroFileRead() override { SetAbortRequest(0); }

    // The window on a workspace whose hydro file is a classic (not
    // netCDF-4) EXODUS-II file of 1-D planar geometry, read as the test
    // scripts it; the Simulation Type page shown.
    std::unique_ptr<ShellWindow> WindowOnTheMesh() const
    {
        std::ofstream(mesh_.string()) << "CDF\x01 a classic file, read as scripted\n";
        auto shell = std::make_unique<ShellWindow>(std::nullopt, ShellPages::Application);
        WorkspaceRunParams& params = shell->Params();
        params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
        params.simType.fileFormatId = SimTypeRunParams::kExodus;
        params.simType.hydroFileName = QString::fromStdString(mesh_.string());
        params.geometry.geometryType = 1;
        shell->Host().ShowSimTypePage();
        return shell;
    }

private:
    TempDir dir_;
    const std::filesystem::path mesh_ = dir_.path() / "slab.exo";
};

TEST_F(WindowHydroFileRead, EveryReadThatAPageOrADialogAsksForRunsOffTheWindowsThread)
{
    const std::unique_ptr<ShellWindow> window = WindowOnTheMesh();
    ShellWindow& shell = *window;
    const auto showPage = [](SetupPageId id) {
        return [id](ShellWindow& shell) { shell.window->GetPage(id)->ShowPage(); };
    };
    const struct {
        const char* asker;
        std::function<void(ShellWindow&)> ask;
        int fileFormat;
    } cases[] = {
        {"the Geometry page", showPage(SetupPageId::Geometry), SimTypeRunParams::kExodus},
        {"the variables page", showPage(SetupPageId::HydroVars), SimTypeRunParams::kExodus},
        {"the Materials page", showPage(SetupPageId::Materials), SimTypeRunParams::kExodus},
        {"the Kinetics page of a 1-D mesh", showPage(SetupPageId::KineticsModel), SimTypeRunParams::kExodus},
        {"the Simulation Times page", showPage(SetupPageId::SimulationTimes), SimTypeRunParams::kExodus},
        {"the PDB page", showPage(SetupPageId::Pdb), SimTypeRunParams::kPdb},
        {"the particle-in-cell page", showPage(SetupPageId::Pic), SimTypeRunParams::kLsp},
        {"the page buttons", [](ShellWindow& shell) { ClickButton(shell.Host().m_geometryButton); },
         SimTypeRunParams::kExodus},
        {"the file information dialog",
         [](ShellWindow& shell) { ViewNetCDFInfoDlgImpl(nullptr, *shell.window).SetHydroFileInfo(); },
         SimTypeRunParams::kExodus},
        {"the data window", [](ShellWindow& shell) { ExodusPlotWgtImpl(nullptr, *shell.window).ShowWindow(); },
         SimTypeRunParams::kExodus},
        {"the line-of-sight window",
         [](ShellWindow& shell) { ViewLOSWindowImpl(nullptr, *shell.window).ShowWindow(); },
         SimTypeRunParams::kExodus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asker);
        shell.Params().simType.fileFormatId = c.fileFormat;
        shell.window->ClearHydroFileRead();
        shell.hydroFile.onGuiThread.clear();
        c.ask(shell);
        ASSERT_EQ(shell.hydroFile.onGuiThread.size(), 1u) << "the file was not read";
        EXPECT_FALSE(shell.hydroFile.onGuiThread.front()) << "read on the window's thread";
        shell.Host().ShowSimTypePage();
    }
}

TEST_F(WindowHydroFileRead, ACancelledReadLeavesThePageAsAFailedReadDoes)
{
    const std::unique_ptr<ShellWindow> window = WindowOnTheMesh();
    ShellWindow& shell = *window;
    std::atomic<bool> started{false};
    shell.hydroFile.whileReading = LongRead(started);
    bool cancelled = false;
    QTimer cancelWhenShown;
    QObject::connect(&cancelWhenShown, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(window);
            if (dialog == nullptr || !dialog->isVisible() ||
                dialog->windowTitle() != QStringLiteral("Reading the hydro file"))
                continue;
            cancelWhenShown.stop();
            cancelled = true;
            dialog->findChild<QPushButton*>()->click();
        }
    });
    cancelWhenShown.start(10);
    QElapsedTimer reading;
    reading.start();
    ClickButton(shell.Host().m_geometryButton);
    const qint64 readMs = reading.elapsed();

    EXPECT_TRUE(started);
    EXPECT_TRUE(cancelled) << "no dialog offered Cancel";
    EXPECT_LT(readMs, 10000) << "the read was not stopped";
    EXPECT_FALSE(shell.window->IsHydroFileRead());
    EXPECT_FALSE(shell.ApplicationPage(SetupPageId::Geometry)->isVisibleTo(shell.window));
    EXPECT_TRUE(shell.ApplicationPage(SetupPageId::SimType)->isVisibleTo(shell.window));
    EXPECT_TRUE(shell.dialogs.Texts().empty()) << "a stopped read is not a failure to report";
    std::int32_t request = 0;
    GetAbortFlag(request);
    EXPECT_EQ(request, 0) << "the Cancel outlived the read: the next run would see it";

    // Read again, without a stop: the page shows.
    shell.hydroFile.whileReading = nullptr;
    ClickButton(shell.Host().m_geometryButton);
    EXPECT_TRUE(shell.window->IsHydroFileRead());
    EXPECT_TRUE(shell.ApplicationPage(SetupPageId::Geometry)->isVisibleTo(shell.window));
}

TEST_F(WindowHydroFileRead, AnAbortAllPressedWithoutARunDoesNotStopAPagesRead)
{
    const std::unique_ptr<ShellWindow> window = WindowOnTheMesh();
    ShellWindow& shell = *window;
    SetAbortRequest(2);
    bool stopSeen = true;
    shell.hydroFile.whileReading = [&stopSeen] {
        reading_work_done(abort_poll_work);
        stopSeen = reading_stop_requested();
    };
    ClickButton(shell.Host().m_geometryButton);
    EXPECT_FALSE(stopSeen);
    EXPECT_TRUE(shell.ApplicationPage(SetupPageId::Geometry)->isVisibleTo(shell.window));
    std::int32_t request = 0;
    GetAbortFlag(request);
    EXPECT_EQ(request, 2) << "the request is the next run's start's to answer, as before the read";
}

// The program asked to end while a page reads its file: as the application
// answers a termination request (a desktop session's logout), or a close of
// its window whose question about the edits is answered. The program ends
// at once, the read stopped; it ends from the window's event loop, which a
// read on the window's thread would have held for the whole read.
TEST_F(WindowHydroFileRead, TheProgramAskedToEndDuringAPagesReadEndsAtOnce)
{
    const struct {
        const char* way;
        bool edited;
        std::function<void(ShellWindow&)> end;
        std::vector<QString> asked;
    } cases[] = {
        {"a termination request", false, [](ShellWindow&) { ::kill(getpid(), SIGTERM); }, {}},
        {"a termination request with an edit", true, [](ShellWindow&) { ::kill(getpid(), SIGTERM); }, {}},
        {"a window close answered No", true,
         [](ShellWindow& shell) {
             shell.dialogs.WillAnswer(QStringLiteral("No"));
             shell.window->close();
         },
         {QStringLiteral("Save Workspace File ?")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::unique_ptr<ShellWindow> shell = WindowOnTheMesh();
        ShellWindow& window = *shell;
        window.window->KeepWorkspaceAsSaved();
        if (c.edited)
            window.EditWorkspace();
        std::atomic<bool> started{false};
        std::chrono::steady_clock::time_point readBegan;
        window.hydroFile.whileReading = [&, longRead = LongRead(started)] {
            readBegan = std::chrono::steady_clock::now();
            longRead();
        };
        AnswerRunTerminationRequests(window.window,  // as the application does
                                     [main = window.window] { main->EndOnTerminationRequest(); });
        QTimer endOnceReading;
        QObject::connect(&endOnceReading, &QTimer::timeout, [&] {
            if (!started)
                return;
            endOnceReading.stop();
            c.end(window);
        });
        endOnceReading.start(10);
        QTimer::singleShot(0, [&] { ClickButton(window.Host().m_geometryButton); });
        const int status = QCoreApplication::exec();
        const auto ended = std::chrono::steady_clock::now();

        ASSERT_TRUE(started) << "the read never began";
        // Far less than the read would have lasted; generous for a loaded machine.
        EXPECT_LT(ended - readBegan, std::chrono::seconds(5));
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(window.window->IsHydroFileRead());
        EXPECT_EQ(window.dialogs.Texts(), c.asked);
        ForgetRunTerminationRequest();  // the next case's read must not see it
    }
}

}  // namespace
}  // namespace didevod::test
