#pragma once

// A graph of populations under the controls that pick what it shows: a
// zone, and an element or an ion stage. A run of many zones is shown a
// zone or an element at a time rather than as a curve per zone. The data
// are read, and the curves of each pick made, on a thread of the view's own
// (viewer/population_thread.h), so that the window answers while a file of
// many zones, or the files of many steps, are read, and while the curves of
// many zones are made; the graph shows them once they are made, at the
// resolution it shows them at (a curve of more points than the graph has
// pixels across is cut again as the graph is zoomed or resized), and the
// view says why when it cannot. The choices of its pickers are kept by its
// entry, so that a view made again (after it was deleted to make room)
// shows what the one before showed.

#include "viewer/population_series.h"
#include "viewer/population_thread.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class VGLGraphWidget;
class VPlotData;

// The last choices of a view's pickers; a choice the data no longer offer
// is passed over.
struct PopulationPicks {
    std::optional<int> hydroZone;
    QString choice;  // the choice's text; empty when none was made
};

class PopulationView : public QWidget {
    Q_OBJECT

public:
    // Runs on the view's thread; `stop` is set when the view goes, and the
    // reading may end early then.
    using Read = PopulationThread::Read;

    // `reading` is shown until the data are read; the data show with the
    // choices in `picked`, which keeps those made from then on.
    PopulationView(QWidget* parent, const GraphTitles& titles, const QString& reading, Read read,
                   std::shared_ptr<PopulationPicks> picked);
    // Stops the reading, which ends within a block of lines, or the making
    // of curves, and waits for it.
    ~PopulationView() override;
    PopulationView(const PopulationView&) = delete;
    PopulationView& operator=(const PopulationView&) = delete;

    VGLGraphWidget* Graph() const { return graph_; }
    QSpinBox* ZonePicker() const { return zonePicker_; }
    QComboBox* ChoicePicker() const { return choicePicker_; }
    // The reading's message, or the file's: empty when the data show and
    // nothing is wrong.
    QString Message() const;

    // Waits until the data have been read and the curves of the last pick
    // shown.
    void WaitUntilShown();

signals:
    // The data are read and a file is damaged or missing.
    void ProblemFound(const QString& problem);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows what the view's thread made since the last call.
    void TakeMade();
    void Show(const std::shared_ptr<const PopulationSeries>& series);
    // Sets the pickers to the choices kept, those the data offer.
    void RestorePicks();
    void ShowPicked();
    // Asks for the curves of the pick shown at the graph's resolution now,
    // when it is not the one they are drawn at.
    void CutAgain();
    void Ask(bool newPick, const CurveResolution& resolution);
    void ShowCurves(const std::shared_ptr<const PopulationThread::Curves>& curves);
    // The picked curves in place of those drawn, fitted to the axes.
    void Draw(const PickedCurves& picked);
    // Puts the points of the curves in place of those of the plots drawn;
    // false when a plot is gone.
    bool ReplacePoints(const std::vector<Curve>& curves);
    // The graph's pixel columns across its axes box, and the x range they
    // show unless `whole`.
    CurveResolution SeenResolution(bool whole) const;

    QLabel* zoneLabel_;
    QSpinBox* zonePicker_;
    QLabel* choiceLabel_;
    QComboBox* choicePicker_;
    QLabel* message_;
    VGLGraphWidget* graph_;
    std::shared_ptr<const PopulationSeries> series_;
    std::shared_ptr<PopulationPicks> picks_;
    std::uint64_t lastAsked_ = 0;
    std::uint64_t shownAnswer_ = 0;  // the request whose curves the graph shows
    // What the graph draws: the pick, its resolution, and the curves' plots.
    std::optional<std::pair<std::size_t, std::size_t>> drawnPick_;
    CurveResolution drawnResolution_;
    bool drawnWhole_ = true;
    std::vector<QPointer<VPlotData>> drawnPlots_;
    // Changes of the axes and the size come in bursts (a rescale fits the
    // box afterwards): the curves are cut again once they settle.
    QTimer cutAgain_;
    std::unique_ptr<PopulationThread> thread_;
};
