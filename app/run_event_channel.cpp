#include "app/run_event_channel.h"

#include "app/engine_events.h"
#include "engine/driver/report_handshake.h"

#include <QCoreApplication>
#include <QObject>

RunEventChannel::RunEventChannel() : handshake_(std::make_shared<report_handshake>()) {}

RunEventChannel::~RunEventChannel() = default;

void RunEventChannel::SetReceiver(QObject* receiver)
{
    std::lock_guard lock(mutex_);
    receiver_ = receiver;
}

void RunEventChannel::RecordPostsOfThisThread()
{
    runEnded_.store(false);
    stepEnded_.store(false);
    recordedThread_.store(std::this_thread::get_id());
}

void RunEventChannel::post_information(information_report report)
{
    auto* event = report.kind == info_kind_los_records || !report.records.empty()
        ? new InformationEvent(report.kind, std::move(report.records))
        : new InformationEvent(report.kind, QString::fromLatin1(report.text), report.value1, report.value2,
                               report.value3, report.real_value);
    Post(event);
}

void RunEventChannel::post_control(control_report report)
{
    if (std::this_thread::get_id() == recordedThread_.load())
        Record(report.code);
    Post(new ControlEvent(report.code, QString::fromLatin1(report.text), report.value));
}

bool RunEventChannel::wait_until_handled(std::chrono::milliseconds bound)
{
    return handshake_->wait_for_issued(bound);
}

void RunEventChannel::Record(int code)
{
    if (code == control_run_aborted || code == control_user_run_abort)
        runEnded_.store(true);
    else if (code == control_step_aborted || code == control_user_step_abort)
        stepEnded_.store(true);
}

template <class Event>
void RunEventChannel::Post(Event* event)
{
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
    QCoreApplication::postEvent(receiver, event);
}
