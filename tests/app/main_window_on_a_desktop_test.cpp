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
#include <vector>

namespace didevod::test {
namespace {

// The main window's title while no workspace is open.
const char* const kMainWindowTitle = "DIDEVOD";
const char* const kProgressMonitorTitle = "Progress Monitor";

// Where the manager framed the program's window titled `title`, each time it
// was seen to change, until the frame has lain on `desktop` for a second (the
// program places the window once it knows its frame, however late the manager
// frames it) or 30 s have passed. Empty when the window did not come up.
std::vector<QRect> FramesUntilOnDesktop(const QString& display, const std::string& title, const QRect& desktop)
{
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    std::vector<QRect> seen;
    // When the frame last came onto the desktop; none while it is off it.
    Clock::time_point onDesktopSince = Clock::time_point::max();
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<QRect> frame = FramedWindowRect(display, title);
        if (!frame)
            continue;
        if (seen.empty() || seen.back() != *frame) {
            seen.push_back(*frame);
            onDesktopSince = Clock::time_point::max();
        }
        if (!desktop.contains(*frame))
            continue;
        if (onDesktopSince == Clock::time_point::max())
            onDesktopSince = Clock::now();
        else if (Clock::now() - onDesktopSince >= std::chrono::seconds(1))
            break;
    }
    return seen;
}

std::string Described(const std::vector<QRect>& frames)
{
    std::string text;
    for (const QRect& frame : frames)
        text += " (" + std::to_string(frame.x()) + ", " + std::to_string(frame.y()) + ") " +
                std::to_string(frame.width()) + " x " + std::to_string(frame.height()) + ";";
    return text;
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

        const std::vector<QRect> frames = FramesUntilOnDesktop(screen.Display(), c.title, c.desktop);
        ASSERT_FALSE(frames.empty()) << "the window was not seen on the screen";
        EXPECT_TRUE(c.desktop.contains(frames.back())) << "frames seen, in turn:" << Described(frames);

        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace didevod::test
