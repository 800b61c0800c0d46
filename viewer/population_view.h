#pragma once

// A graph of populations under the controls that pick what it shows: a
// zone, and an element or an ion stage. A run of many zones is shown a
// zone or an element at a time rather than as a curve per zone. The data
// are read on a thread of the view's own, so that the window answers while
// a file of many zones, or the files of many steps, are read; the graph
// shows them once they are read, and the view says why when it cannot.
// The choices of its pickers are kept by its entry, so that a view made
// again (after it was deleted to make room) shows what the one before
// showed.

#include "viewer/result_graphs.h"

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;
class VGLGraphWidget;

struct PickedCurves {
    QString title;  // the graph's title for the pick
    std::vector<Curve> curves;
};

// What a view shows, made on the reading thread.
struct PopulationSeries {
    QString problem;         // the message of a damaged file; empty when none
    std::vector<int> zones;  // the hydro zones to pick from, in order; none: no zone is picked
    QString choiceLabel;     // "Element", "Ion stage"; empty: nothing else is picked
    QStringList choices;
    // The curves of the zone (its position in `zones`, 0 when none is
    // picked) and the choice (its position in `choices`, 0 likewise).
    std::function<PickedCurves(std::size_t zone, std::size_t choice)> curves;
};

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
    using Read = std::function<PopulationSeries(const std::atomic<bool>& stop)>;

    // `reading` is shown until the data are read; the data show with the
    // choices in `picked`, which keeps those made from then on.
    PopulationView(QWidget* parent, const GraphTitles& titles, const QString& reading, Read read,
                   std::shared_ptr<PopulationPicks> picked);
    // Stops the reading, which ends within a block of lines, and waits for it.
    ~PopulationView() override;
    PopulationView(const PopulationView&) = delete;
    PopulationView& operator=(const PopulationView&) = delete;

    VGLGraphWidget* Graph() const { return graph_; }
    QSpinBox* ZonePicker() const { return zonePicker_; }
    QComboBox* ChoicePicker() const { return choicePicker_; }
    // The reading's message, or the file's: empty when the data show and
    // nothing is wrong.
    QString Message() const;

    // Waits until the data have been read and shown.
    void WaitUntilShown();

signals:
    // The data are read and a file is damaged or missing.
    void ProblemFound(const QString& problem);

private:
    void Show(const std::shared_ptr<const PopulationSeries>& series);
    // Sets the pickers to the choices kept, those the data offer.
    void RestorePicks();
    void ShowPicked();

    QLabel* zoneLabel_;
    QSpinBox* zonePicker_;
    QLabel* choiceLabel_;
    QComboBox* choicePicker_;
    QLabel* message_;
    VGLGraphWidget* graph_;
    std::shared_ptr<const PopulationSeries> series_;
    std::shared_ptr<PopulationPicks> picks_;
    std::atomic<bool> stop_ = false;
    std::thread reader_;
};
