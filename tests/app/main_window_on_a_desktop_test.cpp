// The set-up program on an X screen with a real window manager: the window
// as the manager frames it, title bar and borders included, lies wholly on
// the screen, however small the screen the user works on and however late
// the manager frames it.

#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace didevod::test {
namespace {

// The main window's title while no workspace is open.
const char* const kMainWindowTitle = "DIDEVOD";
const char* const kProgressMonitorTitle = "Progress Monitor";

// The frame round the program's window titled `title` once the manager has
// framed it and the program has placed it again for that frame; none when
// the window did not come up.
std::optional<QRect> SettledFrame(const QString& display, const std::string& title)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<QRect> frame;
    while (!frame && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        frame = FramedWindowRect(display, title);
    }
    if (!frame)
        return std::nullopt;
    // The program places the window again once it knows its frame, and at
    // the latest a moment after it is shown: what stays is what counts.
    std::optional<QRect> settled;
    do {
        settled = frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        frame = FramedWindowRect(display, title);
    } while (frame && frame != settled && std::chrono::steady_clock::now() < giveUp);
    return frame;
}

TEST(ShellMainWindowOnADesktop, TheFramedWindowsLieWhollyOnTheScreen)
{
    using std::chrono::milliseconds;
    const struct {
        const char* program;
        const char* title;
        const char* screen;
        QRect desktop;
        milliseconds managerLate;
    } cases[] = {
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(0)},
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "1280x1024x24", {0, 0, 1280, 1024}, milliseconds(0)},
        // The window is shown, and its first moment passes, before it is framed.
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(2500)},
        // A window the program opens beside its main window, taller than the screen.
        {DIDEVOD_PROGRESS_MONITOR_WINDOW, kProgressMonitorTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(0)},
        {DIDEVOD_PROGRESS_MONITOR_WINDOW, kProgressMonitorTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(4000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " on " + c.screen + ", framed " + std::to_string(c.managerLate.count()) +
                     " ms late");
        const VirtualScreen screen(QString::fromLatin1(c.screen));
        ASSERT_FALSE(screen.Display().isEmpty()) << "no virtual X screen";
        WindowManager manager(screen.Display());
        ASSERT_TRUE(manager.Started()) << "twm did not take the screen: " << manager.Report();
        const ConfiguredUser user;
        QProcess program;
        program.setProcessEnvironment(EnvironmentOnScreen(screen.Display(), user.home.Path()));
        if (c.managerLate.count() > 0)
            manager.Pause();
        program.start(QString::fromLocal8Bit(c.program), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        std::this_thread::sleep_for(c.managerLate);
        manager.Resume();

        const std::optional<QRect> frame = SettledFrame(screen.Display(), c.title);
        ASSERT_TRUE(frame.has_value()) << "the window was not seen on the screen";
        EXPECT_TRUE(c.desktop.contains(*frame))
            << "frame at (" << frame->x() << ", " << frame->y() << ") of " << frame->width() << " x "
            << frame->height();

        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace didevod::test
