/*
 * Turns run events into lines on a C stream. Ordinary text goes through Write, which first closes
 * a row of progress counters left open, while counters are appended to that row. Warnings and
 * incomplete time steps are gathered as events arrive, for PrintRunSummary to print at the end;
 * Reset clears them between runs.
 */
#include "app/console_printer.h"

#include "app/engine_events.h"
#include "app/information_kinds.h"

namespace {

QString Number(int value)
{
    return QString::number(value);
}

}  // namespace

QString RunWarningsNote()
{
    return QStringLiteral("Warnings were generated during the simulation.\nSee the log file(s) for details.");
}

void ConsolePrinter::Reset()
{
    transitionCountArmed_ = false;
    warnings_ = false;
    counterLineOpen_ = false;
    incompleteTimeSteps_.clear();
}

void ConsolePrinter::PrintInformation(const InformationEvent& event)
{
    const int value = event.Value1();
    switch (event.Kind()) {
    case kInfoLogLine:
        // A value of -1 means there is no number to append.
        Write(value != -1 ? event.Text() + Number(value) : event.Text());
        EndLine();
        break;
    case kInfoRunCompleted:
        Write(QStringLiteral("Simulation completed."));
        EndLine();
        break;
    case kInfoStepStarted:
        Write(QStringLiteral("\n\n") + event.Text() + Number(value));
        EndLine();
        // Lets one transition count through per step; later ones are dropped until the next step
        // starts.
        transitionCountArmed_ = true;
        break;
    case kInfoStepCompleted:
        Write(QStringLiteral("\n") + event.Text() + Number(value));
        EndLine();
        break;
    case kInfoPopulationsDone:
        EndLine();
        break;
    case kInfoPopulationIteration:
    case kInfoPixelProgress:
        WriteCounter(value);
        break;
    case kInfoFrequencyPoints:
        Write(QStringLiteral("Number of frequency grid points: ") + Number(value));
        EndLine();
        break;
    case kInfoTransitions:
        if (transitionCountArmed_) {
            Write(QStringLiteral("Number of transitions: ") + Number(value));
            EndLine();
            transitionCountArmed_ = false;
        }
        break;
    case kInfoWarning:
        Write(event.Text());
        EndLine();
        warnings_ = true;
        break;
    default:
        break;
    }
}

bool IsTimeStepIndex(int runningIndex)
{
    return runningIndex >= 1;
}

QString StepAbortedText(int runningIndex)
{
    if (!IsTimeStepIndex(runningIndex))
        return QStringLiteral("Simulation aborted before its first time step");
    return QStringLiteral("Simulation aborted for time index ") + Number(runningIndex);
}

void ConsolePrinter::PrintControl(const ControlEvent& event, int runningIndex)
{
    switch (event.Code()) {
    case control_run_aborted:
    case control_user_run_abort:
        Write(QStringLiteral("\n") + event.Text());
        EndLine();
        break;
    case control_step_aborted:
        // Uses the caller's index, not the event's value.
        Write(StepAbortedText(runningIndex));
        EndLine();
        // An index below 1 belongs to the set-up, so it is not listed as an incomplete step.
        if (IsTimeStepIndex(runningIndex))
            AddIncompleteTimeStep(runningIndex);
        break;
    case control_abort_message:
        Write(event.Text());
        EndLine();
        break;
    default:
        break;
    }
}

void ConsolePrinter::AddIncompleteTimeStep(int timeIndex)
{
    // The blanks on both sides keep the search to whole numbers: with 13 listed, " 3 " is not
    // found, so 3 is still added. The blank ending the heading serves the first entry.
    const QString entry = Number(timeIndex) + QLatin1Char(' ');
    if (incompleteTimeSteps_.isEmpty())
        incompleteTimeSteps_ = QStringLiteral("Incomplete timesteps: ");
    else if (incompleteTimeSteps_.contains(QLatin1Char(' ') + entry))
        return;
    incompleteTimeSteps_ += entry;
}

void ConsolePrinter::PrintRunSummary()
{
    if (warnings_) {
        Write(RunWarningsNote());
        EndLine();
    }
    if (!incompleteTimeSteps_.isEmpty()) {
        Write(incompleteTimeSteps_);
        EndLine();
    }
}

void ConsolePrinter::Write(const QString& text)
{
    // Text after progress counters starts on a line of its own.
    if (counterLineOpen_ && !text.startsWith(QLatin1Char('\n')))
        std::fputc('\n', out_);
    // Cleared for text with its own leading newline too, since that newline has ended the counter
    // row.
    counterLineOpen_ = false;
    WriteText(text);
}

void ConsolePrinter::WriteText(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Writes by length with no format string, so percent signs in the text come out unchanged.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out_);
}

void ConsolePrinter::WriteCounter(int value)
{
    // Ten counters a line.
    if (value % 10 == 1)
        Write(QStringLiteral("\n"));
    // Goes round Write, which would break the line before every counter. Six columns each make a
    // full row 60 wide, as long as the numbers fit.
    WriteText(QStringLiteral("%1").arg(value, 6));
    counterLineOpen_ = true;
    // The row has no newline yet, so a line-buffered stream would otherwise hold the progress
    // back.
    std::fflush(out_);
}

void ConsolePrinter::EndLine()
{
    std::fputc('\n', out_);
    counterLineOpen_ = false;
    std::fflush(out_);
}
