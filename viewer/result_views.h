#pragma once

// What the viewer shows of a run, as the entries of its list: the spectra
// of all time steps together, the detector signals and the ion-stage
// fractions against time, the level and transition tables, and per time
// step its spectrum, detector images, iso-surfaces, space-resolved spectra,
// populations, heating and cooling rates, summary and main output. Each entry
// knows how to make its view (a graph of the plotting library, or a text)
// and carries the message of a damaged file; the files read only when
// their view is made report then, or, read on the view's own thread
// (a step's spectrum, the signals, images, space-resolved spectra, rates,
// populations), once read. The spectra of all steps take each step's curve
// once the window's step reader has read it.

#include "viewer/result_graphs.h"
#include "viewer/run_results.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

struct ResultView {
    explicit ResultView(QString label = {}, QString problem = {}) : label(std::move(label)), problem(std::move(problem))
    {
    }

    QString label;
    QString problem;  // what is wrong with the file behind the entry; empty when nothing is
    // Makes the entry's view, and sets *problem when the file it reads
    // then is damaged (a view that reads on a thread of its own tells
    // once it has read); null for an entry that only holds others.
    std::function<QWidget*(QWidget* parent, QString* problem)> make;
    std::vector<ResultView> children;
    // For the entries under the spectra of all time steps: makes the curve
    // they switch on and off in their parent's graph, when it is first
    // switched on (nullopt, with *problem set, when there is none); null for
    // other entries.
    std::function<std::optional<Curve>(QString* problem)> makeCurve;
    // The file the curve is read from, whose curve every graph that shows
    // it draws from one data set.
    QString curveSource;
    bool curveShown = false;
    // The time step whose summaries and spectrum the entry shows, -1 for
    // none. Once they are read, a captioned entry takes the step's caption
    // as its label, and problemOf (when set) gives the entry's message.
    int step = -1;
    bool captioned = false;
    std::function<QString(const StepResults&)> problemOf;
};

// The run's entries, in the order of the list.
std::vector<ResultView> ResultViewsOf(std::shared_ptr<const RunResults> results);

// Bytes of a file a text view shows at most: many thousands of lines,
// laid out at once.
constexpr qint64 kTextViewBytes = qint64{4} << 20;

// The text of a file as a read-only view in a fixed-width font, read and
// decoded on a thread of the view's own (a ReadingView); its message in
// place of the text, also the view's message, when it cannot be read. Of a
// file of more than kTextViewBytes, the view shows the lines that begin it,
// up to that size, and a line that says how much is left out.
QWidget* MakeTextView(QWidget* parent, const QString& path);

// A message in place of a view that cannot be shown.
QWidget* MakeMessageView(QWidget* parent, const QString& text);
