#include "tests/app/virtual_screen.h"

#include <QProcessEnvironment>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace didevod::test {

VirtualScreen::VirtualScreen(const QString& size)
{
    // The server picks a free display and writes its number on standard output.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   size, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000))
        return;
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return;
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

VirtualScreen::~VirtualScreen()
{
    server_.terminate();
    if (!server_.waitForFinished(5000))
        server_.kill();
    server_.waitForFinished(5000);
}

namespace {

// Whether some client of `display` redirects the root window's structure
// requests, as a window manager does once it manages the screen.
bool ScreenIsManaged(const QString& display)
{
    ::Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return false;
    XWindowAttributes root{};
    const bool managed = XGetWindowAttributes(connection, DefaultRootWindow(connection), &root) != 0 &&
                         (root.all_event_masks & SubstructureRedirectMask) != 0;
    XCloseDisplay(connection);
    return managed;
}

}  // namespace

WindowManager::WindowManager(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    manager_.setProcessEnvironment(environment);
    // twm's own fonts are not among those every X server has.
    if (!settings_.open())
        return;
    settings_.write("TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                    "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
    settings_.close();
    manager_.start(QStringLiteral("twm"), {QStringLiteral("-f"), settings_.fileName()});
    if (!manager_.waitForStarted(10000))
        return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!started_ && manager_.state() == QProcess::Running && std::chrono::steady_clock::now() < giveUp) {
        started_ = ScreenIsManaged(display);
        if (!started_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowManager::~WindowManager()
{
    manager_.terminate();
    if (!manager_.waitForFinished(5000))
        manager_.kill();
    manager_.waitForFinished(5000);
}

namespace {

// The window's title as its program set it (_NET_WM_NAME); empty when none.
std::string WindowTitle(::Display* connection, Window window)
{
    const Atom name = XInternAtom(connection, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(connection, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
        return {};
    std::string title(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return title;
}

// Whether `window` or a window within it, `depth` levels down at most, is
// titled `title`.
bool HoldsTitledWindow(::Display* connection, Window window, const std::string& title, int depth)
{
    if (WindowTitle(connection, window) == title)
        return true;
    if (depth == 0)
        return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, window, &root, &parent, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = HoldsTitledWindow(connection, children[i], title, depth - 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

void SendDeleteWindow(::Display* connection, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection, window, False, NoEventMask, &event);
}

}  // namespace

int RequestWindowClose(const QString& display, const std::string& titleStart)
{
    ::Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int asked = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            if (WindowTitle(connection, children[i]).rfind(titleStart, 0) != 0)
                continue;
            SendDeleteWindow(connection, children[i]);
            ++asked;
        }
        XFree(children);
    }
    XFlush(connection);
    XCloseDisplay(connection);
    return asked;
}

std::optional<QRect> FramedWindowRect(const QString& display, const std::string& title)
{
    ::Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return std::nullopt;
    std::optional<QRect> rect;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !rect; ++i) {
            XWindowAttributes outer{};
            // A frame holds its client a level or two down.
            if (XGetWindowAttributes(connection, children[i], &outer) == 0 || outer.map_state != IsViewable ||
                !HoldsTitledWindow(connection, children[i], title, 3))
                continue;
            const int border = outer.border_width;
            rect = QRect(outer.x, outer.y, outer.width + 2 * border, outer.height + 2 * border);
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(connection);
    return rect;
}

}  // namespace didevod::test
