/*
 * Range changes, resizes and shows all restart one zero-interval timer, so a burst of them ends in
 * a single AskCut.
 */
#include "viewer/seen_resolution_keeper.h"

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "viewer/cutting_thread.h"

#include <QCoreApplication>
#include <QEvent>

SeenResolutionKeeper::SeenResolutionKeeper(VGLGraphWidget* graph) : QObject(graph), graph_(graph)
{
    recut_.setSingleShot(true);
    recut_.setInterval(0);
    connect(&recut_, &QTimer::timeout, this, [this] { AskCut(); });
    connect(graph->GetActiveLayer(), &VGraphLayer::AxisDataChanged, &recut_, qOverload<>(&QTimer::start));
    graph->installEventFilter(this);
}

bool SeenResolutionKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == graph_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        recut_.start();
    return false;
}

void SeenResolutionKeeper::WaitUntilCut()
{
    // A running timer means its cut is not yet asked for; asking here lets the wait below cover
    // it.
    if (recut_.isActive()) {
        recut_.stop();
        AskCut();
    }
    CuttingThread::Instance().Settle(this, false);
    // Delivers the calls queued to this object now, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
