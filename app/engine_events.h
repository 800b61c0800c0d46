#pragma once

#include "engine/runtime/engine_callbacks.h"

#include <QEvent>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class report_handshake;

// Marks a post handled when its event is destroyed: Qt destroys a posted
// event after the receiver has handled it (or when the receiver is gone), so
// the engine's wait ends exactly then.
class EngineEventAcknowledgement {
public:
    EngineEventAcknowledgement() = default;
    EngineEventAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence);
    ~EngineEventAcknowledgement();
    EngineEventAcknowledgement(const EngineEventAcknowledgement&) = delete;
    EngineEventAcknowledgement& operator=(const EngineEventAcknowledgement&) = delete;

private:
    std::shared_ptr<report_handshake> handshake_;
    std::uint64_t sequence_ = 0;
};

// Progress and messages of a run (event type 1100).
class InformationEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1100);

    InformationEvent(int kind, const QString& text, int value1, int value2, int value3, double realValue);
    // Kind 25: the event owns its copies of the records; consumers copy what they keep.
    InformationEvent(int kind, std::vector<los_display_record> records);
    ~InformationEvent() override;

    int Kind() const { return kind_; }
    const QString& Text() const { return text_; }
    int Value1() const { return value1_; }
    int Value2() const { return value2_; }
    int Value3() const { return value3_; }
    double RealValue() const { return realValue_; }
    const std::vector<los_display_record>& Records() const { return records_; }

    void SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence);

private:
    int kind_;
    QString text_;
    int value1_ = -1;
    int value2_ = -1;
    int value3_ = -1;
    double realValue_ = -1.0;
    std::vector<los_display_record> records_;
    std::unique_ptr<EngineEventAcknowledgement> acknowledgement_;
};

// Aborts, errors and the end of a time step (event type 1101).
class ControlEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1101);

    ControlEvent(int code, const QString& text, int value);
    ~ControlEvent() override;

    int Code() const { return code_; }
    const QString& Text() const { return text_; }
    int Value() const { return value_; }

    void SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence);

private:
    int code_;
    QString text_;
    int value_;
    std::unique_ptr<EngineEventAcknowledgement> acknowledgement_;
};

// The engine's callbacks as posted Qt events: each report becomes an
// InformationEvent or a ControlEvent posted to the receiver, and an engine
// wait ends when every event posted so far has been handled. Without a
// receiver a report is dropped and needs no waiting. A receiver that shows
// no progress within a line of sight (a batch run's console) has the
// per-segment progress reports dropped unposted: a run posts one for every
// segment of every ray, too many to send to nobody.
class EventPostingCallbacks : public engine_callbacks {
public:
    EventPostingCallbacks();
    ~EventPostingCallbacks() override;

    void SetReceiver(QObject* receiver);
    void SetSegmentProgressShown(bool shown) { segmentProgressShown_.store(shown); }

    void post_information(information_report report) override;
    void post_control(control_report report) override;
    bool wait_until_handled(std::chrono::milliseconds bound) override;

private:
    template <class Event>
    void Post(Event* event);

    std::mutex mutex_;
    QPointer<QObject> receiver_;
    std::shared_ptr<report_handshake> handshake_;
    std::atomic<bool> segmentProgressShown_{true};
};

// Makes `receiver` the object the engine's reports are posted to, as
// InformationEvent and ControlEvent; nullptr stops the posts. The receiver's
// thread handles them; the engine's waits end when an event has been handled.
void SetProgressReceiver(QObject* receiver);
