/*
 * Implements RepeatingTimer on a QTimer that is a child of the given parent. Wrapper or parent may
 * go first, so the QPointer is tested before each call.
 */
#include "app/repeating_timer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(QObject* parent, std::function<void()> onTimeout) : timer_(new QTimer(parent))
    {
        // As the context object, the parent also ends the connection when it is destroyed.
        QObject::connect(timer_, &QTimer::timeout, parent, std::move(onTimeout));
    }
    // Deletes nothing when the parent has already done so.
    ~QtRepeatingTimer() override { delete timer_; }
    QtRepeatingTimer(const QtRepeatingTimer&) = delete;
    QtRepeatingTimer& operator=(const QtRepeatingTimer&) = delete;

    void Start(int periodMs) override
    {
        if (timer_)
            timer_->start(periodMs);
    }
    void Stop() override
    {
        if (timer_)
            timer_->stop();
    }
    bool IsActive() const override { return timer_ && timer_->isActive(); }

private:
    QPointer<QTimer> timer_;  // null once its parent has deleted it
};

}  // namespace

std::unique_ptr<RepeatingTimer> MakeQtRepeatingTimer(QObject* parent, std::function<void()> onTimeout)
{
    return std::make_unique<QtRepeatingTimer>(parent, std::move(onTimeout));
}
