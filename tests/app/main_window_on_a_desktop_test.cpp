// The set-up program on an X screen with a real window manager: the window
// as the manager frames it, title bar and borders included, lies wholly on
// the screen, however small the screen the user works on, however late the
// manager frames it and whatever frame a manager that takes over puts round it.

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

// Where the manager framed the program's window, each time it was seen to
// change (none when the window did not come up), and whether a frame with
// borders of the pixels asked at least then lay on the desktop for a second.
struct FramesSeen {
    std::vector<QRect> frames;
    bool onDesktop = false;
};

// The frames of the program's window titled `title` until a frame with
// borders of `border` pixels at least has lain on `desktop` for a second
// (the program places the window once it knows its frame, however late the
// manager frames it) or 30 s have passed.
FramesSeen FramesUntilOnDesktop(const QString& display, const std::string& title, const QRect& desktop, int border)
{
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    FramesSeen seen;
    // When the frame last came onto the desktop; none while it is off it.
    Clock::time_point onDesktopSince = Clock::time_point::max();
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<FramedWindow> framed = FindFramedWindow(display, title);
        if (!framed)
            continue;
        const QRect& frame = framed->rect;
        if (seen.frames.empty() || seen.frames.back() != frame) {
            seen.frames.push_back(frame);
            onDesktopSince = Clock::time_point::max();
        }
        if (framed->border < border || !desktop.contains(frame))
            continue;
        if (onDesktopSince == Clock::time_point::max())
            onDesktopSince = Clock::now();
        else if (Clock::now() - onDesktopSince >= std::chrono::seconds(1))
            break;
    }
    seen.onDesktop = onDesktopSince != Clock::time_point::max() && Clock::now() - onDesktopSince >= std::chrono::seconds(1);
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
        // Whether a manager with wider borders takes over once the window
        // lies on the screen.
        bool managerReplaced;
    } cases[] = {
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(0), false},
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "1280x1024x24", {0, 0, 1280, 1024}, milliseconds(0), false},
        // The window is shown, and its first moment passes, before it is framed.
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(2500), false},
        {DIDEVOD_EXECUTABLE, kMainWindowTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(0), true},
        // A window the program opens beside its main window, taller than the screen.
        {DIDEVOD_PROGRESS_MONITOR_WINDOW, kProgressMonitorTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(0),
         false},
        {DIDEVOD_PROGRESS_MONITOR_WINDOW, kProgressMonitorTitle, "800x600x24", {0, 0, 800, 600}, milliseconds(4000),
         false},
    };
    // The borders of the manager that takes over.
    constexpr int kWiderBorder = 8;
    const std::string widerBorders = "BorderWidth " + std::to_string(kWiderBorder) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " on " + c.screen + ", framed " + std::to_string(c.managerLate.count()) +
                     " ms late" + (c.managerReplaced ? ", then by another manager" : ""));
        const VirtualScreen screen(QString::fromLatin1(c.screen));
        ASSERT_FALSE(screen.Display().isEmpty()) << "no virtual X screen";
        std::optional<WindowManager> manager(std::in_place, screen.Display());
        ASSERT_TRUE(manager->Started()) << "twm did not take the screen: " << manager->Report();
        const ConfiguredUser user;
        QProcess program;
        program.setProcessEnvironment(EnvironmentOnScreen(screen.Display(), user.home.Path()));
        if (c.managerLate.count() > 0)
            manager->Pause();
        program.start(QString::fromLocal8Bit(c.program), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        std::this_thread::sleep_for(c.managerLate);
        manager->Resume();

        FramesSeen seen = FramesUntilOnDesktop(screen.Display(), c.title, c.desktop, 0);
        ASSERT_FALSE(seen.frames.empty()) << "the window was not seen on the screen";
        if (c.managerReplaced && seen.onDesktop) {
            manager.reset();
            manager.emplace(screen.Display(), widerBorders.c_str());
            ASSERT_TRUE(manager->Started()) << "twm did not take the screen: " << manager->Report();
            const FramesSeen reframed = FramesUntilOnDesktop(screen.Display(), c.title, c.desktop, kWiderBorder);
            seen.frames.insert(seen.frames.end(), reframed.frames.begin(), reframed.frames.end());
            seen.onDesktop = reframed.onDesktop;
        }
        EXPECT_TRUE(seen.onDesktop) << "frames seen, in turn:" << Described(seen.frames);

        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace didevod::test
