#pragma once

// An X server of a test's own, without a window manager, and a window
// manager's close request sent to a window on it.

#include <QProcess>
#include <QString>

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

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes a
// window, to every top-level window of `display` whose title begins with
// `titleStart`; the number of windows asked.
int RequestWindowClose(const QString& display, const std::string& titleStart);

}  // namespace didevod::test
