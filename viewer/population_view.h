#pragma once

// A graph of populations under the controls that pick what it shows: a
// zone, and an element or an ion stage. A run of many zones is shown a
// zone or an element at a time rather than as a curve per zone. The data
// are read, and the curves of each pick made, on a thread of the view's own
// (viewer/population_thread.h), so that the window answers while a file of
// many zones, or the files of many steps, are read, and while the curves of
// many zones are made; the graph shows them once they are made, and the
// view says why when it cannot. Each curve's data set holds every zone, as
// the file gives it, which the data table, export and copy hand on; a curve
// of more points than the graph has pixels across is drawn at the
// resolution the graph shows it at, cut again as the graph is zoomed or
// resized (viewer/seen_curves.h). The choices of its pickers are kept by its
// entry, so that a view made again (after it was deleted to make room)
// shows what the one before showed. A pick whose curves would take the
// place of curves changed in a data table asks the user first
// (viewer/users_work.h), and is undone when the user keeps the changes.

#include "viewer/population_series.h"
#include "viewer/population_thread.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class VGLGraphWidget;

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
    // shown, cut for what the graph shows now.
    void WaitUntilShown();

signals:
    // The data are read and a file is damaged or missing.
    void ProblemFound(const QString& problem);
    // The graph shows the curves of a pick, which the view holds now.
    void CurvesShown();

private:
    // Shows what the view's thread made since the last call.
    void TakeMade();
    void Show(const std::shared_ptr<const PopulationSeries>& series);
    // Sets the pickers to the choices kept, those the data offer.
    void RestorePicks();
    void ShowPicked();
    void ShowCurves(const std::shared_ptr<const PopulationThread::Curves>& curves);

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
    std::unique_ptr<PopulationThread> thread_;
};
