#pragma once

// An X server of a test's own, a window manager on it when a test asks for
// one, a window manager's close request sent to a window on it, and where a
// window manager framed a window.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <string>

namespace didevod::test {

// A virtual X screen of the given size while it lives; its display name
// (":N") is empty when the server did not start.
class VirtualScreen {
public:
    explicit VirtualScreen(const QString& size = QStringLiteral("800x600x24"));
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const QString& Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// This process's environment for a program that shows its windows on
// `display` through X, drawn in software, with its runtime files in
// `runtimeDirectory`.
QProcessEnvironment EnvironmentOnScreen(const QString& display, const std::filesystem::path& runtimeDirectory);

// The window manager twm on `display` while it lives, its default settings
// but for its fonts, the server's own fixed one; Started() tells whether it
// runs.
class WindowManager {
public:
    // `settings`: lines of twm's own settings beyond the fonts it is given.
    explicit WindowManager(const QString& display, const char* settings = "");
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Started() const { return started_; }
    // Stops twm until Resume(), as a manager on a loaded machine that frames
    // a new window only long after it is shown.
    void Pause();
    void Resume();
    // What twm wrote, and how it ended if it did: why it did not start.
    std::string Report();

private:
    QTemporaryFile settings_;
    QProcess manager_;
    bool started_ = false;
};

// The outermost window on the screen that holds the top-level window
// titled `title`: its window manager's frame, or the window itself when
// nothing frames it.
struct FramedWindow {
    QRect rect;  // borders included
    int border = 0;
};
// None while no such window is on the screen.
std::optional<FramedWindow> FindFramedWindow(const QString& display, const std::string& title);

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes a
// window, to every top-level window of `display` whose title begins with
// `titleStart`; the number of windows asked.
int RequestWindowClose(const QString& display, const std::string& titleStart);

}  // namespace didevod::test
