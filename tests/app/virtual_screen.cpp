#include "tests/app/virtual_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

}  // namespace didevod::test
