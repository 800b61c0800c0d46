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

class ProgressBatch;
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
    // Kind 25: the event shares its copies of the records, which nobody
    // changes: a consumer keeps them as long as it reads them, on any thread.
    InformationEvent(int kind, std::vector<los_display_record> records);
    ~InformationEvent() override;

    int Kind() const { return kind_; }
    const QString& Text() const { return text_; }
    int Value1() const { return value1_; }
    int Value2() const { return value2_; }
    int Value3() const { return value3_; }
    double RealValue() const { return realValue_; }
    // Null unless the event is of kind 25.
    const std::shared_ptr<const std::vector<los_display_record>>& Records() const { return records_; }

    void SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence);

private:
    int kind_;
    QString text_;
    int value1_ = -1;
    int value2_ = -1;
    int value3_ = -1;
    double realValue_ = -1.0;
    std::shared_ptr<const std::vector<los_display_record>> records_;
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

// The bar and image reports of a run that wait for the progress monitor
// (event type 1102): one event stands for every such report that came since
// the monitor last took them, until it takes them.
class ProgressBatchEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1102);

    explicit ProgressBatchEvent(std::shared_ptr<ProgressBatch> batch);
    ~ProgressBatchEvent() override;

    ProgressBatch& Batch() const { return *batch_; }

    void SetAcknowledgement(std::shared_ptr<report_handshake> handshake, std::uint64_t sequence);

private:
    std::shared_ptr<ProgressBatch> batch_;
    std::unique_ptr<EngineEventAcknowledgement> acknowledgement_;
};

// The engine's callbacks as posted Qt events: each report becomes an
// InformationEvent or a ControlEvent posted to the receiver, and an engine
// wait ends when every event posted so far has been handled. Without a
// receiver a report is dropped and needs no waiting. A receiver that shows
// no progress bars (a batch run's console) has the reports only they show
// dropped unposted: a run posts several for every pixel, zone of every pass
// and segment of every ray, too many to send to nobody, and each post is a
// wake-up of the receiver's thread made while the engine waits.
//
// A receiver that shows only the latest state of its bars and the pixels
// received since its last frame (the progress monitor) gets those reports
// coalesced: they gather in one ProgressBatchEvent, which is posted at most
// once a frame period and only when the receiver has taken the one before.
// However fast a run reports, its receiver's queue then holds at most one
// such event between two reports of other kinds, which keep their order.
class EventPostingCallbacks : public engine_callbacks {
public:
    // The shortest time between two posted batches.
    static constexpr std::chrono::milliseconds kBatchPeriod{200};

    EventPostingCallbacks();
    ~EventPostingCallbacks() override;

    void SetReceiver(QObject* receiver);
    void SetProgressBarsShown(bool shown) { progressBarsShown_.store(shown); }
    void SetProgressCoalesced(bool coalesced) { progressCoalesced_.store(coalesced); }
    // Posts the coalesced reports not posted yet, before a post of one's own.
    void PostPendingProgress();

    void post_information(information_report report) override;
    void post_control(control_report report) override;
    bool wait_until_handled(std::chrono::milliseconds bound) override;

private:
    template <class Event>
    void Post(Event* event);
    // The two below are called with batchMutex_ held.
    void Coalesce(const information_report& report);
    // Posts the batch unless it is posted already; later reports start a
    // new one, placed after the post that follows.
    void CloseBatchLocked();

    std::mutex mutex_;
    QPointer<QObject> receiver_;
    std::shared_ptr<report_handshake> handshake_;
    std::atomic<bool> progressBarsShown_{true};
    std::atomic<bool> progressCoalesced_{false};

    // Taken before mutex_ and the handshake's: every post happens under it,
    // so a batch keeps its place among the other posts.
    std::mutex batchMutex_;
    std::shared_ptr<ProgressBatch> batch_;  // not yet taken by the receiver
    bool batchPosted_ = false;
    std::chrono::steady_clock::time_point lastBatchPost_{};
};

// Makes `receiver` the object the engine's reports are posted to, as
// InformationEvent and ControlEvent; nullptr stops the posts. The receiver's
// thread handles them; the engine's waits end when an event has been handled.
void SetProgressReceiver(QObject* receiver);
