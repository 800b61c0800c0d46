/*
 * Turns engine reports into Qt events for one receiver and lets the engine wait until they are
 * dealt with. Each event carries a number issued by a shared handshake and acknowledges it when
 * destroyed. Frequent progress reports gather in a batch, which is posted at intervals and closed
 * before any other report so that the order holds. The batch mutex guards the batch and the
 * posting order; a second mutex, taken inside it, guards the receiver.
 */
#include "app/engine_events.h"

#include "app/information_kinds.h"
#include "app/progress_batch.h"
#include "engine/runtime/report_handshake.h"
#include "plot/thread_handover.h"

#include <QObject>

EngineEventAcknowledgement::EngineEventAcknowledgement(std::shared_ptr<report_handshake> handshake,
                                                       std::uint64_t sequence)
    : handshake_(std::move(handshake)), sequence_(sequence)
{
}

EngineEventAcknowledgement::~EngineEventAcknowledgement()
{
    // Acknowledging on destruction covers handled, discarded and undeliverable events alike, so a
    // waiter is not held up by a report nobody took.
    if (handshake_)
        handshake_->acknowledge(sequence_);
}

InformationEvent::InformationEvent(int kind, const QString& text, int value1, int value2, int value3,
                                   double realValue)
    : QEvent(EventType), kind_(kind), text_(text), value1_(value1), value2_(value2), value3_(value3),
      realValue_(realValue)
{
}

InformationEvent::InformationEvent(int kind, std::vector<los_display_record> records)
    : QEvent(EventType), kind_(kind),
      records_(std::make_shared<const std::vector<los_display_record>>(std::move(records)))
{
}

// Handled or not (its receiver gone first), an event is destroyed on the
// receiver's thread, which takes over what the posting thread wrote.
InformationEvent::~InformationEvent()
{
    // The destructor's body runs before the members go, so the waiter is acknowledged only after
    // this mark.
    MarkHandOverReceived(this);
}

void InformationEvent::SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence)
{
    acknowledgement_ = std::make_unique<EngineEventAcknowledgement>(std::move(handshake), sequence);
}

ControlEvent::ControlEvent(int code, const QString& text, int value)
    : QEvent(EventType), code_(code), text_(text), value_(value)
{
}

ControlEvent::~ControlEvent()
{
    MarkHandOverReceived(this);
}

void ControlEvent::SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence)
{
    acknowledgement_ = std::make_unique<EngineEventAcknowledgement>(std::move(handshake), sequence);
}

ProgressBatchEvent::ProgressBatchEvent(std::shared_ptr<ProgressBatch> batch)
    : QEvent(EventType), batch_(std::move(batch))
{
}

ProgressBatchEvent::~ProgressBatchEvent()
{
    MarkHandOverReceived(this);
}

void ProgressBatchEvent::SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence)
{
    acknowledgement_ = std::make_unique<EngineEventAcknowledgement>(std::move(handshake), sequence);
}

EventPostingCallbacks::EventPostingCallbacks() : handshake_(std::make_shared<report_handshake>()) {}

EventPostingCallbacks::~EventPostingCallbacks() = default;

void EventPostingCallbacks::SetReceiver(QObject* receiver)
{
    std::lock_guard lock(mutex_);
    receiver_ = receiver;
}

void EventPostingCallbacks::post_information(information_report report)
{
    // With the progress bars hidden, such a report is dropped before a lock is taken or a number
    // issued.
    if (!progressBarsShown_.load() && IsProgressWindowOnlyKind(report.kind))
        return;
    const std::lock_guard lock(batchMutex_);
    if (progressCoalesced_.load() && IsCoalescedProgressKind(report.kind)) {
        Coalesce(report);
        return;
    }
    // The earlier progress must be posted ahead of this report, and later progress must not join a
    // batch queued before it.
    CloseBatchLocked();
    // A line-of-sight report becomes a records event even when its list is empty; a records event
    // carries no text or values.
    auto* event = report.kind == info_kind_los_records || !report.records.empty()
        ? new InformationEvent(report.kind, std::move(report.records))
        : new InformationEvent(report.kind, QString::fromLatin1(report.text), report.value1, report.value2,
                               report.value3, report.real_value);
    Post(event);
}

void EventPostingCallbacks::post_control(control_report report)
{
    const std::lock_guard lock(batchMutex_);
    CloseBatchLocked();
    Post(new ControlEvent(report.code, QString::fromLatin1(report.text), report.value));
}

// A wait is for everything reported so far, coalesced reports included.
bool EventPostingCallbacks::wait_until_handled(std::chrono::milliseconds bound)
{
    // A batch held back has no number yet, so the wait below would miss it.
    PostPendingProgress();
    return handshake_->wait_for_issued(bound);
}

void EventPostingCallbacks::PostPendingProgress()
{
    const std::lock_guard lock(batchMutex_);
    CloseBatchLocked();
}

void EventPostingCallbacks::Coalesce(const information_report& report)
{
    // A batch already posted is shared with its queued event and can still take reports, which
    // then need no event of their own. When it refuses one, a new batch starts with that report.
    if (!batch_ || !batch_->Add(report)) {
        batch_ = std::make_shared<ProgressBatch>();
        batch_->Add(report);
        batchPosted_ = false;
    }
    const auto now = std::chrono::steady_clock::now();
    // No timer runs here, so a batch waits for a later report or for CloseBatchLocked. If the
    // period were 50 ms and the last post at 0 ms, a batch begun at 20 ms would go out with the
    // first report from 50 ms on.
    if (!batchPosted_ && now - lastBatchPost_ >= kBatchPeriod) {
        Post(new ProgressBatchEvent(batch_));
        batchPosted_ = true;
        lastBatchPost_ = now;
    }
}

void EventPostingCallbacks::CloseBatchLocked()
{
    // The caller holds batchMutex_. A batch already posted is only let go here, since its event
    // keeps it alive.
    if (batch_ && !batchPosted_) {
        Post(new ProgressBatchEvent(batch_));
        lastBatchPost_ = std::chrono::steady_clock::now();
    }
    batch_.reset();
}

template <class Event>
void EventPostingCallbacks::Post(Event* event)
{
    // The number is set before posting, because the receiver's thread may handle and destroy the
    // event at once. Callers hold batchMutex_, which keeps the numbers in posting order.
    event->SetAcknowledgement(handshake_, handshake_->issue());
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(mutex_);
        receiver = receiver_.data();
    }
    if (receiver == nullptr) {
        delete event;  // acknowledges: nobody will handle it
        return;
    }
    // From here the event belongs to the event queue and must not be touched.
    PostHandedOver(receiver, event);
}

namespace {

EventPostingCallbacks& Callbacks()
{
    static EventPostingCallbacks callbacks;
    return callbacks;
}

}  // namespace

void SetProgressReceiver(QObject* receiver)
{
    // The receiver is set before the callbacks are registered, so the first report finds it. On
    // null it is cleared first, and reports arriving before the callbacks are withdrawn are
    // acknowledged and dropped.
    Callbacks().SetReceiver(receiver);
    register_engine_callbacks(receiver != nullptr ? &Callbacks() : nullptr);
}
