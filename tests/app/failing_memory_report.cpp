// Linked with the program's own main: the set-up program as it runs, whose
// window's thread finds no memory left from the moment a report of a failed
// allocation (the engine's error 9000, "Memory allocation error. See log
// file or console info for details.") reaches the run's controller, as under
// a limit on the address space that the report itself reaches. The report
// is posted to the controller as the run's first event arrives. For the
// tests that such a report ends the run with the program's message and
// status, never by the terminate handler.

#include "app/engine_events.h"
#include "engine/runtime/engine_callbacks.h"
#include "tests/support/failing_allocations.h"

#include <QCoreApplication>

namespace {

constexpr int kAllocationFailure = 9000;

bool IsEngineEvent(const QEvent& event)
{
    return event.type() == InformationEvent::EventType || event.type() == ControlEvent::EventType;
}

class AllocationReportThatFindsNoMemory : public QObject {
public:
    AllocationReportThatFindsNoMemory() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsEngineEvent(*event) || !receiver->inherits("ProgressController"))
            return false;
        if (!posted_) {
            posted_ = true;
            QCoreApplication::postEvent(
                receiver,
                new ControlEvent(control_abort_message,
                                 QStringLiteral("Memory allocation error. See log file or console info for details."),
                                 kAllocationFailure));
        } else if (event->type() == ControlEvent::EventType &&
                   static_cast<const ControlEvent*>(event)->Value() == kAllocationFailure) {
            FailThisThreadsAllocations();  // the run's thread goes on as it would
        }
        return false;
    }

private:
    bool posted_ = false;
};

void WatchTheRunsEvents()
{
    new AllocationReportThatFindsNoMemory;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchTheRunsEvents)
