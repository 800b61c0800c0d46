// Preloaded (LD_PRELOAD) into the set-up program or the viewer that a test
// starts: once the program's first window is shown, and the toolkit's
// thread pool has had the time to end its idle threads, it takes the
// threads away as DIDEVOD_PAINTING_PROBE says and then paints as a window
// does. A paint that ends prints "painted" and ends the program with status
// 0 at once; one that waits for a thread leaves the program running.
//
//   refused       pthread_create refuses every thread from then on (the
//                 program's own starts and Qt's alike)
//   refused from the start
//                 the same from before the program's first line
//   refused to D-Bus
//                 from before the program's first line, pthread_create
//                 refuses every thread asked for from within Qt's D-Bus
//                 module (its connection thread), and no other
//   nproc=K       the program's user may have K tasks more than the
//                 program has then, as `prlimit --nproc` sets it; the
//                 program is first made the only process of a user of its
//                 own, as the limit does not hold the superuser
//
// or from before the program's first line, and then paints at once as its
// first window shows, with OpenGL too (a frame drawn and read back, as a
// graph's: "painted with OpenGL" once it has the colour it was cleared to):
//
//   nproc=K from the start
//                 the same limit, K tasks more than the program's first
//   refused to the OpenGL driver
//                 pthread_create refuses every thread whose code lies in
//                 an OpenGL driver (a DRI module), and no other
//   start K refused
//                 pthread_create refuses the K-th thread the process asks
//                 for (counted from 1), and no other: a thread another
//                 process took the room of for a moment
//   starts from K refused
//                 the K-th and every later one: the room taken for good
//   starts counted
//                 no thread refused; the first paint's line ends with
//                 " after N thread starts, the OpenGL driver's from D, M of
//                 them", N the threads asked for so far, D the number of
//                 the first an OpenGL driver asked for, M how many it asked
//                 for
//
// Qt's pool ends an idle thread after 30 s; the program starts with the
// pool told to end one after kIdleEndMs, before the program's own start code
// runs, so that a program that leaves the pool as it is has no idle thread
// left when the threads are taken away.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kIdleEndMs = 50;
// Long enough for every idle thread of the pool to have ended.
constexpr int kThreadsEndedAfterMs = 40 * kIdleEndMs;

std::atomic<bool> threadsRefused{false};
std::atomic<long> startsAskedFor{0};
std::atomic<long> firstOfTheOpenGLDriver{0};
std::atomic<long> startsOfTheOpenGLDriver{0};

const char* Probe()
{
    const char* probe = std::getenv("DIDEVOD_PAINTING_PROBE");
    return probe != nullptr ? probe : "";
}

// The program's user may have `more` tasks beyond those the program has now.
void LimitTasks(long more)
{
    const auto tasks = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/task"))
                                               .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                               .size());
    // A user of the program's own: no other process counts against its limit.
    const uid_t user = 3000000 + static_cast<uid_t>(getpid());
    if (setresuid(user, user, user) != 0)
        std::perror("painting probe: setresuid");
    const rlimit limit{tasks + static_cast<rlim_t>(more), tasks + static_cast<rlim_t>(more)};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0)
        std::perror("painting probe: setrlimit");
}

bool RefusedToDBus()
{
    return std::strcmp(Probe(), "refused to D-Bus") == 0;
}

bool RefusedToTheOpenGLDriver()
{
    return std::strcmp(Probe(), "refused to the OpenGL driver") == 0;
}

bool LimitedFromTheStart()
{
    return std::strncmp(Probe(), "nproc=", 6) == 0 && std::strstr(Probe(), " from the start") != nullptr;
}

// The start pthread_create refuses, counted from 1; 0 for none.
long RefusedStart()
{
    return std::strncmp(Probe(), "start ", 6) == 0 ? std::strtol(Probe() + 6, nullptr, 10) : 0;
}

// The first of the starts pthread_create refuses; 0 for none.
long FirstRefusedStart()
{
    return std::strncmp(Probe(), "starts from ", 12) == 0 ? std::strtol(Probe() + 12, nullptr, 10) : 0;
}

bool StartsCounted()
{
    return std::strcmp(Probe(), "starts counted") == 0;
}

bool PaintsAtOnce()
{
    return LimitedFromTheStart() || RefusedToTheOpenGLDriver() || RefusedStart() > 0 || FirstRefusedStart() > 0 ||
           StartsCounted();
}

bool InAnOpenGLDriver(void* (*start)(void*))
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(start), &info) != 0 && info.dli_fname != nullptr &&
           std::strstr(info.dli_fname, "_dri.so") != nullptr;
}

// Whether a frame of the calling thread's stack is code of Qt's D-Bus module.
bool AskedForByDBus()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int frame = 0; frame < count; ++frame) {
        Dl_info info{};
        if (dladdr(frames[frame], &info) != 0 && info.dli_fname != nullptr &&
            std::strstr(info.dli_fname, "libQt6DBus") != nullptr)
            return true;
    }
    return false;
}

void TakeThreadsAway()
{
    if (RefusedToDBus() || PaintsAtOnce())
        return;
    if (std::strncmp(Probe(), "nproc=", 6) == 0)
        LimitTasks(std::strtol(Probe() + 6, nullptr, 10));
    else
        threadsRefused = true;
}

// Paints as a window does, each piece large enough for Qt to hand parts of
// it to its pool: the window itself at a large size, antialiased shapes on
// a large image, a conversion and a smooth scaling of it.
void PaintLarge(QWidget* window)
{
    window->resize(1200, 900);
    window->repaint();
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 80, 200, 180));
    painter.drawEllipse(image.rect());
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.end();
    const QImage converted = image.convertToFormat(QImage::Format_RGB888);
    const QImage scaled = image.scaled(700, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    (void)converted;
    (void)scaled;
}

// Clears a frame of its own with OpenGL and reads a pixel of it back, which
// waits until the driver has drawn the frame.
bool PaintWithOpenGL()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return false;
    QOpenGLFunctions* gl = context.functions();
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint frame = 0;
    gl->glGenFramebuffers(1, &frame);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, frame);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl->glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    gl->glReadPixels(300, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl->glDeleteFramebuffers(1, &frame);
    gl->glDeleteTextures(1, &texture);
    context.doneCurrent();
    return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0;
}

void PaintAtOnce(QWidget* window)
{
    PaintLarge(window);
    std::fputs(PaintWithOpenGL() ? "painted with OpenGL" : "painted without OpenGL", stdout);
    if (StartsCounted())
        std::printf(" after %ld thread starts, the OpenGL driver's from %ld, %ld of them", startsAskedFor.load(),
                    firstOfTheOpenGLDriver.load(), startsOfTheOpenGLDriver.load());
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

void PaintWithoutThreads(QWidget* window)
{
    PaintLarge(window);  // the pool makes its threads, as at a window's first paints
    QTimer::singleShot(kThreadsEndedAfterMs, window, [window] {
        TakeThreadsAway();
        PaintLarge(window);
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        std::_Exit(0);
    });
}

class FirstWindowShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!shown_ && event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            shown_ = true;
            QTimer::singleShot(0, widget,
                               [widget] { PaintsAtOnce() ? PaintAtOnce(widget) : PaintWithoutThreads(widget); });
        }
        return false;
    }

private:
    bool shown_ = false;
};

void StartProbe()
{
    QThreadPool::globalInstance()->setExpiryTimeout(kIdleEndMs);
    QCoreApplication::instance()->installEventFilter(new FirstWindowShown(QCoreApplication::instance()));
}

Q_COREAPP_STARTUP_FUNCTION(StartProbe)

[[gnu::constructor]] void RefuseFromTheStartWhenAsked()
{
    if (std::strcmp(Probe(), "refused from the start") == 0)
        threadsRefused = true;
    else if (LimitedFromTheStart())
        LimitTasks(std::strtol(Probe() + 6, nullptr, 10));
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    const long number = ++startsAskedFor;
    long none = 0;
    const bool ofTheOpenGLDriver = InAnOpenGLDriver(start);
    if (ofTheOpenGLDriver) {
        firstOfTheOpenGLDriver.compare_exchange_strong(none, number);
        ++startsOfTheOpenGLDriver;
    }
    const bool refusedByNumber = number == RefusedStart() || (FirstRefusedStart() > 0 && number >= FirstRefusedStart());
    if (threadsRefused || refusedByNumber || (RefusedToDBus() && AskedForByDBus()) ||
        (RefusedToTheOpenGLDriver() && ofTheOpenGLDriver))
        return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, start, argument);
}
