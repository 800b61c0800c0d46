#include "tests/app/virtual_screen.h"

#include <QProcessEnvironment>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace didevod::test {

namespace {

// The process an X server's lock of display `number` names, 0 where there
// is no lock: its first line is the server's process number.
qint64 LockHolder(int number)
{
    const std::string path = "/tmp/.X" + std::to_string(number) + "-lock";
    std::FILE* lock = std::fopen(path.c_str(), "r");
    if (lock == nullptr)
        return 0;
    long long holder = 0;
    if (std::fscanf(lock, "%lld", &holder) != 1)
        holder = 0;
    std::fclose(lock);
    return holder;
}

}  // namespace

VirtualScreen::VirtualScreen(const QString& size)
{
    // A display number of this process's own: servers that look for a free
    // number among the same ones, as -displayfd has them do, were seen to
    // take each other's socket, leaving a server that nobody can reach. A
    // number another server holds makes this one end at once: the next is
    // tried. Until it has ended, the display answers as the other server's,
    // so it is taken only once its lock names this server.
    const int first = 1000 + static_cast<int>(getpid() % 3000) * 3;
    for (int number = first; number < first + 30 && display_.isEmpty(); ++number) {
        const QString display = QStringLiteral(":%1").arg(number);
        server_.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"), size,
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000))
            return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (::Display* connection = XOpenDisplay(display.toLatin1().constData())) {
                XCloseDisplay(connection);
                if (LockHolder(number) == server_.processId())
                    display_ = display;
                break;
            }
            // Waiting on the server notices its end, which a sleep would not.
            if (server_.waitForFinished(20))
                break;
        }
        if (display_.isEmpty() && server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

VirtualScreen::~VirtualScreen()
{
    server_.terminate();
    if (!server_.waitForFinished(5000))
        server_.kill();
    server_.waitForFinished(5000);
}

QProcessEnvironment EnvironmentOnScreen(const QString& display, const std::filesystem::path& runtimeDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtimeDirectory.string()));
    return environment;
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

WindowManager::WindowManager(const QString& display, const char* settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    manager_.setProcessEnvironment(environment);
    manager_.setProcessChannelMode(QProcess::MergedChannels);
    // twm's own fonts are not among those every X server has.
    if (!settings_.open())
        return;
    settings_.write("TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                    "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
    settings_.write(settings);
    settings_.close();
    // On a loaded machine twm now and then finds the display it was given
    // unreachable ("unable to open display") while the server answers
    // others: it is started again then.
    for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
        manager_.start(QStringLiteral("twm"), {QStringLiteral("-f"), settings_.fileName()});
        if (!manager_.waitForStarted(10000))
            return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!started_ && std::chrono::steady_clock::now() < giveUp) {
            started_ = ScreenIsManaged(display);
            // Waiting on the process notices its end, which a sleep would not.
            if (!started_ && manager_.waitForFinished(20))
                break;
        }
    }
}

std::string WindowManager::Report()
{
    std::string report = manager_.readAll().toStdString();
    if (manager_.state() == QProcess::NotRunning)
        report += "twm ended with status " + std::to_string(manager_.exitCode());
    return report;
}

void WindowManager::Pause()
{
    if (manager_.processId() > 0)
        ::kill(static_cast<pid_t>(manager_.processId()), SIGSTOP);
}

void WindowManager::Resume()
{
    if (manager_.processId() > 0)
        ::kill(static_cast<pid_t>(manager_.processId()), SIGCONT);
}

WindowManager::~WindowManager()
{
    Resume();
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

// While it lives, an X request about a window that has gone since the
// window tree was read fails as the call's result rather than ending the
// process, as Xlib's own error handler would: the program under test makes
// and destroys windows of its own as it starts. Other errors still end it.
class WindowsMayVanish {
public:
    WindowsMayVanish() : previous_(XSetErrorHandler(&PassOverVanishedWindow)) {}
    ~WindowsMayVanish() { XSetErrorHandler(previous_); }
    WindowsMayVanish(const WindowsMayVanish&) = delete;
    WindowsMayVanish& operator=(const WindowsMayVanish&) = delete;

private:
    static int PassOverVanishedWindow(::Display* connection, XErrorEvent* error)
    {
        if (error->error_code == BadWindow || error->error_code == BadDrawable)
            return 0;
        char text[256];
        XGetErrorText(connection, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
        std::exit(1);
    }

    XErrorHandler previous_;
};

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
    const WindowsMayVanish vanishing;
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

std::optional<FramedWindow> FindFramedWindow(const QString& display, const std::string& title)
{
    const WindowsMayVanish vanishing;
    ::Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (connection == nullptr)
        return std::nullopt;
    std::optional<FramedWindow> framed;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !framed; ++i) {
            XWindowAttributes outer{};
            // A frame holds its client a level or two down.
            if (XGetWindowAttributes(connection, children[i], &outer) == 0 || outer.map_state != IsViewable ||
                !HoldsTitledWindow(connection, children[i], title, 3))
                continue;
            const int border = outer.border_width;
            framed = FramedWindow{QRect(outer.x, outer.y, outer.width + 2 * border, outer.height + 2 * border), border};
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(connection);
    return framed;
}

}  // namespace didevod::test
