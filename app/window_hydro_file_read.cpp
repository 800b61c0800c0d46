#include "app/window_hydro_file_read.h"

#include "app/run_termination.h"
#include "plot/termination_request.h"
#include "engine/runtime/engine_callbacks.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace {

constexpr std::int32_t kStopRequest = 2;  // as the dialog's Cancel requests

bool windowReading = false;  // the window's thread's only

// While it lives, the asking window's close stops the read.
class AskerWatch : public QObject {
public:
    explicit AskerWatch(QWidget* asker) : asker_(asker)
    {
        if (asker == nullptr)
            return;
        asker->installEventFilter(this);
    }
    ~AskerWatch() override
    {
        if (asker_ != nullptr)
            asker_->removeEventFilter(this);
    }
    AskerWatch(const AskerWatch&) = delete;
    AskerWatch& operator=(const AskerWatch&) = delete;

    bool Closed() const { return closed_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A window the user minimizes still wants what it asked for.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            closed_ = true;
            SetAbortRequest(kStopRequest);
        }
        return false;
    }

private:
    QPointer<QWidget> asker_;
    bool closed_ = false;
};

// Marks the window's read as running while it lives.
class WindowReading {
public:
    WindowReading() { windowReading = true; }
    ~WindowReading() { windowReading = false; }
    WindowReading(const WindowReading&) = delete;
    WindowReading& operator=(const WindowReading&) = delete;
};

}  // namespace

RunStartRead ReadHydroFileForWindow(const std::function<int()>& read, const QString& fileName, QWidget* parent)
{
    if (WindowReadsHydroFile())
        return {1, true};
    const WindowReading reading;
    std::int32_t before = 0;
    GetAbortFlag(before);
    LowerAbortRequest();
    RunStartRead result;
    {
        const AskerWatch asker(parent);
        result = ReadAsRunStartReads(read, fileName, parent, QStringLiteral("Reading the hydro file"));
        result.stopped = result.stopped || asker.Closed();
    }
    // A termination request keeps the abort request it raised.
    if (!TerminationRequested())
        SetAbortRequest(before);
    return result;
}

bool WindowReadsHydroFile()
{
    return windowReading;
}
