// The set-up program on an X screen with a real window manager: the window
// as the manager frames it, title bar and borders included, lies wholly on
// the screen, however small the screen the user works on.

#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace didevod::test {
namespace {

// The main window's title while no workspace is open.
const char* const kMainWindowTitle = "DIDEVOD";

// The frame round the program's window once the manager has framed it and
// the program has placed it again for that frame; none when the window did
// not come up.
std::optional<QRect> SettledFrame(const QString& display)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::optional<QRect> frame;
    while (!frame && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        frame = FramedWindowRect(display, kMainWindowTitle);
    }
    if (!frame)
        return std::nullopt;
    // The program places the window again once it knows its frame, and at
    // the latest a moment after it is shown: what stays is what counts.
    std::optional<QRect> settled;
    do {
        settled = frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        frame = FramedWindowRect(display, kMainWindowTitle);
    } while (frame && frame != settled && std::chrono::steady_clock::now() < giveUp);
    return frame;
}

TEST(ShellMainWindowOnADesktop, TheFramedWindowLiesWhollyOnTheScreen)
{
    const struct {
        const char* screen;
        QRect desktop;
    } cases[] = {
        {"800x600x24", {0, 0, 800, 600}},
        {"1280x1024x24", {0, 0, 1280, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const VirtualScreen screen(QString::fromLatin1(c.screen));
        ASSERT_FALSE(screen.Display().isEmpty()) << "no virtual X screen";
        WindowManager manager(screen.Display());
        ASSERT_TRUE(manager.Started()) << "twm did not take the screen: " << manager.Report();
        const ConfiguredUser user;
        QProcess program;
        program.setProcessEnvironment(EnvironmentOnScreen(screen.Display(), user.home.Path()));
        program.start(QStringLiteral(DIDEVOD_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(10000));

        const std::optional<QRect> frame = SettledFrame(screen.Display());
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
