#include "viewer/reading_view.h"

#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

QString ReadingMessage(const QString& path)
{
    return QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName());
}

ReadingView::ReadingView(QWidget* parent, const QString& reading, Read read)
    : QWidget(parent), read_(std::move(read))
{
    setObjectName(QStringLiteral("reading view"));
    reading_ = new QLabel(reading, this);
    reading_->setObjectName(QStringLiteral("reading message"));
    reading_->setWordWrap(true);
    reading_->setAlignment(Qt::AlignCenter);
    reading_->setMargin(20);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reading_);
    StartReading();
}

ReadingView::~ReadingView()
{
    StopReading();
}

void ReadingView::StartReading()
{
    stop_ = false;
    reader_ = StartThread([this] {
        std::optional<Made> made = read_(stop_);
        if (!made || stop_)
            return;
        auto shown = std::make_shared<Made>(std::move(*made));
        QueueHandedOver(this, [this, shown] { Show(std::move(*shown)); });
    });
    if (!reader_) {
        // Told as a reading's message is, once the window has the view.
        QueueHandedOver(this, [this] { Show({ThreadNotStartedText(QStringLiteral("reading")), {}}); });
    }
}

void ReadingView::JoinReader()
{
    if (reader_) {
        reader_->join();
        reader_.reset();
    }
}

void ReadingView::StopReading()
{
    stop_ = true;
    JoinReader();
}

void ReadingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Reading() && stop_) {
        StopReading();
        StartReading();
    }
}

void ReadingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A window minimised or moved to another desktop is not left.
    if (Reading() && !event->spontaneous())
        stop_ = true;
}

QString ReadingView::Message() const
{
    return Reading() ? reading_->text() : problem_;
}

void ReadingView::WaitUntilShown()
{
    JoinReader();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ReadingView::Show(Made made)
{
    // A reading done as the view was left and shown again shows first; the
    // one begun again then is not needed.
    if (!Reading())
        return;
    stop_ = true;
    problem_ = made.problem;
    if (!made.view) {
        // With nothing to show, the message is the view.
        reading_->setText(problem_);
        shown_ = reading_;
        emit ShownRead(problem_);
        return;
    }
    shown_ = made.view(this);
    // What the window places round the graph (its tool bars) is placed
    // before the graph takes its size: a graph of many cells is drawn
    // once, not again as the window makes room for them.
    emit ShownRead(problem_);
    delete reading_;
    reading_ = nullptr;
    layout()->addWidget(shown_);
    // At once: a layout shows a widget added to a shown one only once the
    // window's thread is back in its event loop.
    shown_->show();
}
