/*
 * Turns what a running simulation reports into log lines, time lists, bars, intensity edits and
 * the detector image. StartRun first puts widgets and flags back to their starting state and
 * starts the timer; the Display methods then carry the run, and DisplayProgressReports sends its
 * bar values through DisplayInformationEvent, so both routes share one switch. A time index moves
 * from the pending edit to the completed edit, and the text of those edits is the only record of
 * the lists. The flags initialising_ and reported_ link the two kinds of event: they decide which
 * abort messages appear and which indices the controller receives as incomplete.
 */
#include "app/progress_wgt_impl.h"

#include "app/console_printer.h"
#include "app/engine_events.h"
#include "app/information_kinds.h"
#include "app/progress_batch.h"
#include "app/progress_controller.h"
#include "app/repeating_timer.h"
#include "app/run_control_host.h"
#include "app/simulation_run_info.h"
#include "plot/vector3d.h"
#include "setup/image_plane_display.h"
#include "workspace/engine_input_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickPeriodMs = 1000;
constexpr int kLosModeFirstGeometry = 2;  // projection geometries 2 and 3 show one line of sight
constexpr int kTimeDependentRun = 1;

QString Number(int value)
{
    return QString::number(value);
}

// The run's time list: the selected time indices (steady state) or the step
// numbers (time dependent), joined by ", ".
QString PendingTimes(const EngineInputRecord& input)
{
    QStringList entries;
    if (input.material.time_dependent == kTimeDependentRun) {
        const int steps = std::clamp(input.material.num_tdep_sim_times, 0, record_capacity::sim_times);
        for (int step = 1; step <= steps; ++step)
            entries.append(Number(step));
    } else {
        // The clamp turns a negative count into an empty list and stops the loop at sim_times
        // entries, whatever the record claims.
        const int count = std::clamp(input.simulation_file.num_time_indices, 0, record_capacity::sim_times);
        for (int i = 0; i < count; ++i)
            entries.append(Number(input.simulation_file.time_index[i]));
    }
    // TakeFirstPending and FinishTimeIndex split this text at its commas, so the separator must
    // keep one.
    return entries.join(QStringLiteral(", "));
}

DetectorImageDescription DescribeDetector(const DetectorInput& detector)
{
    // Pixels sit on both ends of the extent, so n pixels leave n - 1 gaps: an extent of 10 with 11
    // pixels gives 1.0. The lower bound of 1 avoids a division by zero for a single pixel, whose
    // spacing becomes the whole extent.
    const auto spacing = [](double extent, int pixels) { return extent / std::max(pixels - 1, 1); };
    DetectorImageDescription description;
    description.shape = detector.detector_shape;
    description.portionCode = detector.portion_code;
    description.pixelCount1 = detector.pixel_count_1;
    description.pixelCount2 = detector.pixel_count_2;
    description.pixelSpacing1 = spacing(detector.detector_extent_1, detector.pixel_count_1);
    description.pixelSpacing2 = spacing(detector.detector_extent_2, detector.pixel_count_2);
    return description;
}

// A total below 0 counts as 0.
void SetTotal(QProgressBar* bar, int total)
{
    // With a minimum of 0 as well, Qt draws a maximum of 0 as a busy indicator.
    bar->setMaximum(std::max(total, 0));
}

}  // namespace

// imagePlane_ stays null without OpenGL or when the host returns no display, so each use of it has
// to test for null first.
ProgressWgtImpl::ProgressWgtImpl(QWidget* parent, ProgressController& controller, RunControlHost& host)
    : ProgressWgt(parent, QStringLiteral("progress widget")),
      controller_(controller),
      host_(host),
      timer_(MakeQtRepeatingTimer(this, [this] { OnTimeout(); }))
{
    if (host_.IsOpenGLAvailable())
        imagePlane_ = host_.MakeImagePlaneDisplay(m_LOSImageFrame);
    if (imagePlane_ != nullptr) {
        auto* layout = new QVBoxLayout(m_LOSImageFrame);
        layout->addWidget(imagePlane_->Widget());
        imagePlane_->SetGraphOffset(VVector3D(10, 10, 0));
        imagePlane_->SetGraphSize(VVector3D(80, 80, 0));
    }
}

// Defined here because the header only forward-declares RepeatingTimer, and unique_ptr needs the
// complete type to delete it.
ProgressWgtImpl::~ProgressWgtImpl() = default;

void ProgressWgtImpl::SetTimer(std::unique_ptr<RepeatingTimer> timer)
{
    // The old timer is destroyed and the new one is not started until the next StartRun. It must
    // not be null: StartRun and StopTimer call it unchecked.
    timer_ = std::move(timer);
}

void ProgressWgtImpl::StartRun(const EngineInputRecord& input, const SimulationRunInfo& info)
{
    if (imagePlane_ != nullptr) {
        imagePlane_->SetDetector(DescribeDetector(input.detector));
        imagePlane_->UpdateAll();
    }
    // Until the run reports its pixel total, AddPixel draws nothing and TakeRecords keeps no
    // records.
    numPixels_ = 0;
    m_doneButton->setEnabled(false);
    // Lets the first transition count of the run into the log; later ones are dropped.
    transitionsArmed_ = true;
    initialising_ = false;
    reported_ = false;
    // Selects which pair of depth events may move the depth bar: the general ones or the
    // kInfoLosMode ones.
    losMode_ = input.detector.projection_geometry >= kLosModeFirstGeometry &&
               input.detector.projection_geometry <= kLosModeFirstGeometry + 1;
    m_abortCurrentBtn->setEnabled(input.material.time_dependent != kTimeDependentRun);
    ResetProgressBars();
    m_logTextEdit->clear();
    m_pendingTimesEdit->clear();
    m_completedTimesEdit->clear();
    m_currentTimeLabel->clear();

    AppendLog(QStringLiteral("Run Name: ") + QString::fromLatin1(input.run_header.run_name));
    AppendLog(QStringLiteral("Workspace: ") + info.workspaceName);
    AppendLog(QStringLiteral("Working Directory: ") + info.workingDirectory);
    AppendLog(QStringLiteral("Workspace successfully read."));
    m_pendingTimesEdit->setText(PendingTimes(input));
    m_losLabel1->setText(losMode_ ? QStringLiteral("Detector pixel:") : QStringLiteral("LOS:"));
    m_losLabel2->setText(losMode_ ? QStringLiteral("LOS for pixel:") : QStringLiteral("depth:"));
    ClearIntensities();
    // The first depth value has to wait for a full timer period.
    tick_ = false;
    timer_->Start(kTickPeriodMs);
}

void ProgressWgtImpl::StopTimer()
{
    timer_->Stop();
}

void ProgressWgtImpl::AppendLog(const QString& text)
{
    // Inserted as text: a rich-text append would take "<value>" for a tag.
    QTextCursor cursor(m_logTextEdit->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so the first line goes into it; a new block would
    // leave a blank line on top.
    if (!m_logTextEdit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    // Moves the widget's own cursor as well, which scrolls the newest line into view.
    m_logTextEdit->moveCursor(QTextCursor::End);
}

void ProgressWgtImpl::DisplayInformationEvent(const InformationEvent& event)
{
    const int value = event.Value1();
    switch (event.Kind()) {
    // A value of -1 means that the line carries no number, so -1 itself can't be shown this way.
    case kInfoLogLine: AppendLog(value != -1 ? event.Text() + Number(value) : event.Text()); break;
    case kInfoRunCompleted:
        AppendLog(QStringLiteral("Simulation completed."));
        m_doneButton->setEnabled(true);
        break;
    case kInfoStepStarted:
        // The leading newline leaves a blank line between the log sections of two steps.
        AppendLog(QStringLiteral("\n") + event.Text() + Number(value));
        BeginTimeIndex(value);
        break;
    case kInfoStepCompleted:
        AppendLog(event.Text() + Number(value));
        FinishTimeIndex(value);
        break;
    // Fills the bar even when the iterations ended before their announced total.
    case kInfoPopulationsDone: m_popsCycleProgress->setValue(m_popsCycleProgress->maximum()); break;
    case kInfoResetPopulationCells: m_popsCellProgress->reset(); break;
    case kInfoPopulationIteration: m_popsCycleProgress->setValue(value); break;
    case kInfoPopulationCell: m_popsCellProgress->setValue(value); break;
    case kInfoResetDepth: m_depthProgress->reset(); break;
    case kInfoPixelProgress: m_LOSProgress->setValue(value); break;
    case kInfoDepthProgress:
        // Only the first value after a tick moves the bar; the others are dropped, which holds it
        // to about one update a second.
        if (tick_ && !losMode_) {
            m_depthProgress->setValue(value);
            tick_ = false;
        }
        break;
    case kInfoPixelTotal:
        // Kept at 0 or above because TakeRecords casts it to an unsigned size.
        numPixels_ = std::max(value, 0);
        if (imagePlane_ != nullptr)
            imagePlane_->SetNumPixels(numPixels_);
        SetTotal(m_LOSProgress, value);
        break;
    case kInfoDepthTotal:
        // A total of 50 sets the maximum to 49; a total of 0 gives -1, which SetTotal raises to 0.
        if (!losMode_)
            SetTotal(m_depthProgress, value - 1);
        break;
    case kInfoFrequencyPoints: AppendLog(QStringLiteral("Number of frequency grid points: ") + Number(value)); break;
    case kInfoPopulationIterationTotal: SetTotal(m_popsCycleProgress, value); break;
    case kInfoPopulationCellTotal: SetTotal(m_popsCellProgress, value); break;
    case kInfoPixel:
        AddPixel(value, event.RealValue());
        ShowIntensities();
        break;
    case kInfoLosRecords: TakeRecords(event); break;
    case kInfoTransitions:
        if (transitionsArmed_) {
            AppendLog(QStringLiteral("Number of transitions: ") + Number(value));
            transitionsArmed_ = false;
        }
        break;
    case kInfoInitialising:
        // While this is set, an abort counts as a failed initialisation, and FinishTimeIndex
        // itself passes the index to the controller.
        initialising_ = true;
        reported_ = false;
        AppendLog(event.Text());
        break;
    case kInfoWarning: controller_.MarkWarnings(); break;
    case kInfoLosModeDepthTotal:
        if (losMode_)
            SetTotal(m_depthProgress, value - 1);
        break;
    case kInfoLosModeDepthProgress:
        // Unlike kInfoDepthProgress, this one does not wait for a tick.
        if (losMode_)
            m_depthProgress->setValue(value);
        break;
    case kInfoInitialised:
        initialising_ = false;
        AppendLog(event.Text());
        break;
    default: break;
    }
}

void ProgressWgtImpl::DisplayControlEvent(const ControlEvent& event, int runningIndex)
{
    switch (event.Code()) {
    case control_run_aborted:
    case control_user_run_abort:
        // Only the first abort or error of a time index is logged. The Done button is enabled
        // either way, so the user can always leave an aborted run.
        if (!reported_) {
            AppendLog(QStringLiteral("\n") + event.Text());
            if (event.Code() == control_run_aborted && initialising_)
                AppendLog(QStringLiteral("Initialization failed."));
            reported_ = true;
        }
        m_doneButton->setEnabled(true);
        break;
    case control_step_aborted:
        if (!reported_) {
            // The engine's value may be a hint such as 9000, not the index.
            const int timeIndex = runningIndex >= 0 ? runningIndex : event.Value();
            AppendLog(StepAbortedText(timeIndex));
            reported_ = true;
            // A value that is no step index still gets its log line, but must not enter the
            // completed list or the controller's.
            if (IsTimeStepIndex(timeIndex)) {
                FinishTimeIndex(timeIndex);
                controller_.AddIncompleteTimeStep(timeIndex);
            }
        }
        break;
    case control_user_step_abort:
        if (!reported_) {
            AppendLog(event.Text());
            reported_ = true;
            FinishTimeIndex(event.Value());
            // During initialisation FinishTimeIndex has already passed the index on, and a second
            // call here would repeat it.
            if (!initialising_)
                controller_.AddIncompleteTimeStep(event.Value());
        }
        break;
    case control_abort_message:
        // Leaves reported_ unset, so the abort that follows still gets its own line.
        if (!reported_)
            AppendLog(QStringLiteral("\n") + event.Text());
        break;
    default: break;
    }
}

void ProgressWgtImpl::BeginTimeIndex(int timeIndex)
{
    TakeFirstPending();
    m_currentTimeLabel->setText(QStringLiteral("Progress for time step ") + Number(timeIndex) +
                                QStringLiteral(":"));
    // An image that has not taken its records yet stays in use for this index.
    if (imagePlane_ != nullptr && imagePlane_->RecordsTaken())
        imagePlane_->NewImage();
    ClearIntensities();
    reported_ = false;
    ResetProgressBars();
}

void ProgressWgtImpl::FinishTimeIndex(int timeIndex)
{
    // Zero and negative values name no time step.
    if (timeIndex <= 0)
        return;
    // A first index that failed before it began is named by the pending list.
    QString entry = Number(timeIndex);
    // An empty label means that BeginTimeIndex has not run. With "5, 8, 12" pending, index 1 is
    // then entered as "5". A list without a comma gives -1, for which left() returns the whole
    // text.
    if (timeIndex == 1 && m_currentTimeLabel->text().isEmpty()) {
        const QString pending = m_pendingTimesEdit->text();
        entry = pending.left(pending.indexOf(QLatin1Char(','))).trimmed();
    }
    const QString completed = m_completedTimesEdit->text();
    m_completedTimesEdit->setText(completed.isEmpty() ? entry : completed + QStringLiteral(", ") + entry);
    m_currentTimeLabel->clear();
    if (imagePlane_ != nullptr)
        imagePlane_->UpdateAll();
    // An index that fails while initialising leaves the pending list here: "5, 8, 12" becomes "8,
    // 12" and the controller receives 5.
    if (initialising_) {
        TakeFirstPending();
        controller_.AddIncompleteTimeStep(entry.toInt());
    }
}

// From "5, 8, 12" it returns "5" and leaves "8, 12"; from "12" it returns "12" and leaves the list
// empty; an empty list gives an empty string.
QString ProgressWgtImpl::TakeFirstPending()
{
    const QString pending = m_pendingTimesEdit->text();
    const qsizetype comma = pending.indexOf(QLatin1Char(','));
    m_pendingTimesEdit->setText(comma < 0 ? QString() : pending.mid(comma + 1).trimmed());
    return (comma < 0 ? pending : pending.left(comma)).trimmed();
}

void ProgressWgtImpl::DisplayProgressReports(const ProgressReports& reports)
{
    for (const auto& [kind, value] : reports.latest)
        DisplayInformationEvent(InformationEvent(kind, QString(), value, -1, -1, -1.0));
    // Without this return, a report with bars only would write 0 into intensity edits that have no
    // pixel yet.
    if (reports.pixels.empty())
        return;
    for (const ReportedPixel& pixel : reports.pixels)
        AddPixel(pixel.index, pixel.value);
    ShowIntensities();
}

void ProgressWgtImpl::AddPixel(int index, double value)
{
    // The first pixel sets both ends of the range; starting from 0.0 would hold the minimum at 0
    // for positive values. Values 3, 1, 7 give 1 and 7.
    if (index == 1 || !intensitySet_) {
        minIntensity_ = maxIntensity_ = value;
        intensitySet_ = true;
    } else {
        minIntensity_ = std::min(minIntensity_, value);
        maxIntensity_ = std::max(maxIntensity_, value);
    }
    // Pixel indices count from 1. One beyond the announced total widens the range but is not
    // drawn.
    if (imagePlane_ != nullptr && index >= 1 && index <= numPixels_)
        imagePlane_->ShowPixel(index, value);
}

void ProgressWgtImpl::ShowIntensities()
{
    m_minIntensityEdit->setText(QString::number(minIntensity_, 'g', 6));
    m_maxIntensityEdit->setText(QString::number(maxIntensity_, 'g', 6));
}

void ProgressWgtImpl::TakeRecords(const InformationEvent& event)
{
    // An image takes its records once; further ones are ignored until NewImage.
    if (imagePlane_ == nullptr || imagePlane_->RecordsTaken())
        return;
    // Shared, not copied: millions of records would hold the window's thread.
    std::shared_ptr<const std::vector<los_display_record>> records = event.Records();
    if (records == nullptr)
        return;
    // Never more records than the image has pixels.
    const std::size_t kept = std::min(records->size(), static_cast<std::size_t>(numPixels_));
    // The lambda owns a share of the records, so they live as long as the display keeps it. The
    // count is worked out beforehand because the pointer is moved away here.
    imagePlane_->TakeRecords(
        LosDisplayRecords{kept, [records = std::move(records)](std::size_t k) { return (*records)[k].words; }});
}

void ProgressWgtImpl::ClearIntensities()
{
    m_minIntensityEdit->clear();
    m_maxIntensityEdit->clear();
    minIntensity_ = maxIntensity_ = 0.0;
    intensitySet_ = false;
}

// reset() clears the values but not the maximums, so earlier totals hold until new ones are
// reported.
void ProgressWgtImpl::ResetProgressBars()
{
    for (QProgressBar* bar : {m_popsCycleProgress, m_popsCellProgress, m_LOSProgress, m_depthProgress})
        bar->reset();
}

void ProgressWgtImpl::OnTimeout()
{
    tick_ = true;
}

void ProgressWgtImpl::OnAbortCurrentBtn()
{
    controller_.AbortCurrent();
}

void ProgressWgtImpl::OnAbortAllBtn()
{
    controller_.AbortAll();
}

void ProgressWgtImpl::OnHelpBtn()
{
    host_.ShowHelpPage(QStringLiteral("running_sims/progress_window.html"));
}

void ProgressWgtImpl::OnDoneBtn()
{
    // Hides the whole top-level window; the monitor and its contents stay alive.
    window()->hide();
}
