#pragma once

#include <QObject>
#include <QTimer>

class VGLGraphWidget;

// Keeps a plot at the resolution its graph shows it at. A change of the
// graph's ranges or size asks for a cut once such changes settle (a rescale
// fits the box afterwards); the cut runs on the cutting thread and is put in
// the plot on the window's thread. A keeper settles its own cuts as it goes,
// before its members do.
class SeenResolutionKeeper : public QObject {
public:
    explicit SeenResolutionKeeper(VGLGraphWidget* graph);

    SeenResolutionKeeper(const SeenResolutionKeeper&) = delete;
    SeenResolutionKeeper& operator=(const SeenResolutionKeeper&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Waits until no cut is asked for or running, and puts the last one in
    // the plot.
    void WaitUntilCut();

protected:
    // On the window's thread.
    virtual void AskCut() = 0;
    void AskCutOnceSettled() { recut_.start(); }

    VGLGraphWidget* const graph_;

private:
    QTimer recut_;
};
