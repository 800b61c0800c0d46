/*
 * Shows one pick of zone and choice at a time and keeps pickers, graph and worker thread in step.
 * The thread hands over the series first; Show fills the pickers from it, restores the kept picks
 * and asks for the first curves. From then on a change the user makes in a picker runs ShowPicked,
 * which records the pick and sends a request, and ShowCurves draws an answer only if its number is
 * that of the last request.
 */
#include "viewer/population_view.h"

#include "plot/graph_widget.h"
#include "plot/thread_handover.h"
#include "viewer/seen_curves.h"
#include "viewer/users_work.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace {

// Steps through the zones in file order and shows and takes their hydro
// zone indices, which need not be 1, 2, 3, ...
class ZoneSpinBox : public QSpinBox {
public:
    explicit ZoneSpinBox(QWidget* parent) : QSpinBox(parent)
    {
        setObjectName(QStringLiteral("zone picker"));
        // Without this, typing 12 could first pick zone 1 and ask for its curves.
        setKeyboardTracking(false);
        setRange(0, 0);
    }

    void SetZones(const std::vector<int>& zones)
    {
        // The box's value is a position, not an index: zones 5, 9, 14 give values 0 to 2, and
        // typing 9 finds 1. The list is stored before the range and value change, because the text
        // shown for a value is read from it. Of repeated zones, positions_ keeps the first.
        zones_ = zones;
        positions_.clear();
        for (std::size_t i = 0; i < zones.size(); ++i)
            positions_.emplace(zones[i], static_cast<int>(i));
        setRange(0, zones.empty() ? 0 : static_cast<int>(zones.size()) - 1);
        setValue(0);
    }

protected:
    QString textFromValue(int position) const override
    {
        return position >= 0 && static_cast<std::size_t>(position) < zones_.size()
                   ? QString::number(zones_[static_cast<std::size_t>(position)])
                   : QString();
    }
    int valueFromText(const QString& text) const override
    {
        const auto found = positions_.find(text.toInt());
        return found != positions_.end() ? found->second : value();
    }
    QValidator::State validate(QString& text, int&) const override
    {
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool number = false;
        const int zone = text.toInt(&number);
        if (!number)
            return QValidator::Invalid;
        // An index not in the list may be the start of one that is: with zones 12 and 15, the 1
        // must be let through.
        return positions_.contains(zone) ? QValidator::Acceptable : QValidator::Intermediate;
    }

private:
    std::vector<int> zones_;
    std::unordered_map<int, int> positions_;
};

}  // namespace

PopulationView::PopulationView(QWidget* parent, const GraphTitles& titles, const QString& reading, Read read,
                               std::shared_ptr<PopulationPicks> picked)
    : QWidget(parent), picks_(std::move(picked))
{
    setObjectName(QStringLiteral("population view"));
    auto* picks = new QHBoxLayout;
    zoneLabel_ = new QLabel(QStringLiteral("Zone:"), this);
    zonePicker_ = new ZoneSpinBox(this);
    zoneLabel_->setBuddy(zonePicker_);
    choiceLabel_ = new QLabel(this);
    choicePicker_ = new QComboBox(this);
    choicePicker_->setObjectName(QStringLiteral("choice picker"));
    choiceLabel_->setBuddy(choicePicker_);
    picks->addWidget(zoneLabel_);
    picks->addWidget(zonePicker_);
    picks->addWidget(choiceLabel_);
    picks->addWidget(choicePicker_);
    picks->addStretch(1);
    message_ = new QLabel(reading, this);
    message_->setObjectName(QStringLiteral("population message"));
    message_->setWordWrap(true);
    graph_ = MakeLineGraph(this, titles, {}, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(picks);
    layout->addWidget(message_);
    layout->addWidget(graph_, 1);
    // Nothing to pick until the data are read.
    for (QWidget* pick : std::initializer_list<QWidget*>{zoneLabel_, zonePicker_, choiceLabel_, choicePicker_})
        pick->hide();
    connect(zonePicker_, &QSpinBox::valueChanged, this, &PopulationView::ShowPicked);
    connect(choicePicker_, &QComboBox::currentIndexChanged, this, &PopulationView::ShowPicked);
    // Started last, since what it makes is shown in the widgets above. The callback runs on the
    // worker, or within this constructor before thread_ is set when no thread starts, so it only
    // queues the taking.
    thread_ = std::make_unique<PopulationThread>(std::move(read), [this] {
        QueueHandedOver(this, [this] { TakeMade(); });
    });
}

PopulationView::~PopulationView()
{
    // Joins the worker while the members its callback reaches through this still stand.
    thread_.reset();
}

QString PopulationView::Message() const
{
    // isHidden tells whether the label itself was hidden, so the message is also given while the
    // view is not on screen.
    return message_->isHidden() ? QString() : message_->text();
}

void PopulationView::WaitUntilShown()
{
    // What is shown may ask for more (the series, the curves of its pick).
    while (series_ == nullptr || (series_->curves && shownAnswer_ != lastAsked_)) {
        // Usually two rounds: the first takes the series, whose Show asks for a pick, and the
        // second takes the curves. Calls of TakeMade still queued then find nothing to take and do
        // nothing.
        thread_->WaitUntilAnswered();
        TakeMade();
    }
    WaitUntilCurvesCut(graph_);
}

void PopulationView::TakeMade()
{
    if (const std::shared_ptr<const PopulationSeries> series = thread_->TakeSeries())
        Show(series);
    if (const std::shared_ptr<const PopulationThread::Curves> curves = thread_->TakeCurves())
        ShowCurves(curves);
}

void PopulationView::Show(const std::shared_ptr<const PopulationSeries>& series)
{
    series_ = series;
    message_->setText(series->problem);
    message_->setVisible(!series->problem.isEmpty());
    {
        // Filling the pickers would otherwise run ShowPicked, which would write their first
        // entries over the kept picks before RestorePicks reads them.
        const QSignalBlocker quietZone(zonePicker_);
        const QSignalBlocker quietChoice(choicePicker_);
        static_cast<ZoneSpinBox*>(zonePicker_)->SetZones(series->zones);
        choiceLabel_->setText(series->choiceLabel + QLatin1Char(':'));
        // Apart from the zone's picker when there is one.
        choiceLabel_->setContentsMargins(series->zones.empty() ? 0 : 12, 0, 0, 0);
        choicePicker_->addItems(series->choices);
        choicePicker_->setEnabled(series->choices.size() > 1);
        RestorePicks();
    }
    zoneLabel_->setVisible(!series->zones.empty());
    zonePicker_->setVisible(!series->zones.empty());
    choiceLabel_->setVisible(!series->choices.isEmpty());
    choicePicker_->setVisible(!series->choices.isEmpty());
    // With nothing to show, the message is the view.
    graph_->setVisible(static_cast<bool>(series->curves));
    ShowPicked();
    if (!series->problem.isEmpty())
        emit ProblemFound(series->problem);
}

void PopulationView::RestorePicks()
{
    if (picks_->hydroZone) {
        const auto zone = std::find(series_->zones.begin(), series_->zones.end(), *picks_->hydroZone);
        if (zone != series_->zones.end())
            zonePicker_->setValue(static_cast<int>(zone - series_->zones.begin()));
    }
    // findText gives -1 for a choice no longer offered, and the picker stays where it is.
    if (const int choice = choicePicker_->findText(picks_->choice); choice >= 0 && !picks_->choice.isEmpty())
        choicePicker_->setCurrentIndex(choice);
}

void PopulationView::ShowPicked()
{
    if (!series_ || !series_->curves)
        return;
    // The curves of the new pick take the place of those shown, whose data
    // sets may hold the user's changes: kept, the pick is undone.
    if (!MayLetChangedDataGo(this, {graph_})) {
        // picks_ is written only further down, so it still holds the pick before this one. The
        // signals are blocked lest the undoing run ShowPicked again.
        const QSignalBlocker quietZone(zonePicker_);
        const QSignalBlocker quietChoice(choicePicker_);
        RestorePicks();
        return;
    }
    const std::size_t zone = static_cast<std::size_t>(zonePicker_->value());
    // Keeps the hydro zone index rather than the position, which may differ in the next data. With
    // no zones the picker stands at 0 and the kept zone is left alone.
    if (zone < series_->zones.size())
        picks_->hydroZone = series_->zones[zone];
    if (choicePicker_->currentIndex() >= 0)
        picks_->choice = choicePicker_->currentText();
    PopulationThread::Request request;
    request.zone = zone;
    // An empty picker has index -1, which must not be turned into a huge unsigned position.
    request.choice = static_cast<std::size_t>(std::max(choicePicker_->currentIndex(), 0));
    lastAsked_ = thread_->Ask(request);
}

void PopulationView::ShowCurves(const std::shared_ptr<const PopulationThread::Curves>& curves)
{
    // A later request is on its way.
    if (curves->number != lastAsked_)
        return;
    shownAnswer_ = curves->number;
    graph_->SetTitle(curves->title);
    std::vector<CurveOfColumns> made;
    for (const CurveWithFirstPoints& curve : curves->curves)
        made.push_back({*curve.curve, curve.columns});
    const std::vector<VPlotData*> plots = SetCurves(graph_, made, true);
    // Plot i belongs to curve i; a curve without a plot is passed over.
    for (std::size_t i = 0; i < plots.size(); ++i)
        if (plots[i] != nullptr)
            KeepCurveAtSeenResolution(graph_, plots[i], curves->curves[i].curve, curves->curves[i].first);
    emit CurvesShown();
}
