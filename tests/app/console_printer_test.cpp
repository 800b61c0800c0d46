/*
 * Sends sequences of engine events to a ConsolePrinter and compares the text it writes with the
 * expected characters, line ends included. The tables hold events as small structs, which Print
 * turns into InformationEvent and ControlEvent objects, in order, for a printer that writes to a
 * captured stream. Order matters because the printer carries state from one event to the next: an
 * open line of pixel counters, a started step, warnings seen and incomplete time indices. The
 * table tests use a new printer for each row, while the summary tests keep one printer over
 * several calls.
 */
#include "app/console_printer.h"
#include "app/engine_events.h"
#include "tests/app/run_control_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

using didevod::test::CapturedStream;

// The arguments of an InformationEvent that vary here. A value of -1 adds no number to a log line:
// "Zones: " with 12 prints "Zones: 12", while a text with -1 prints alone.
struct Info {
    int kind;
    const char* text;
    int value;
};
// The arguments of a ControlEvent. It is a type of its own, so that the variant's alternative
// decides which print method receives the event.
struct Control {
    int code;
    const char* text;
    int value;
};
using Event = std::variant<Info, Control>;

// Prints the events in order and returns only the text of this call. With keep, the caller's
// printer is used, so its warnings and incomplete indices add up over calls; runningIndex goes
// along with each control event.
std::string Print(const std::vector<Event>& events, int runningIndex, ConsolePrinter* keep = nullptr)
{
    CapturedStream out;
    ConsolePrinter local(out.get());
    ConsolePrinter& printer = keep != nullptr ? *keep : local;
    // A kept printer still has the output of an earlier call, so it is pointed at this call's
    // stream. That stream is local: the caller sets another output before it prints with the kept
    // printer again.
    printer.SetOutput(out.get());
    for (const Event& event : events) {
        if (const auto* info = std::get_if<Info>(&event))
            printer.PrintInformation(
                InformationEvent(info->kind, QString::fromLatin1(info->text), info->value, -1, -1, -1.0));
        else {
            const auto& control = std::get<Control>(event);
            printer.PrintControl(ControlEvent(control.code, QString::fromLatin1(control.text), control.value),
                                 runningIndex);
        }
    }
    return out.Text();
}

// Counter events for pixels 1 to last, none if last is below 1. Each prints six characters wide
// and a line end comes before the 1st and the 11th, so the last line stays open.
std::vector<Event> PixelCounters(int last)
{
    std::vector<Event> events;
    for (int pixel = 1; pixel <= last; ++pixel)
        events.push_back(Info{13, "", pixel});
    return events;
}

TEST(RunControlPrinter, EachEventPrintsItsConsoleForm)
{
    // A transition count prints only after a step start, and once: two events of kind 29 with 57
    // give one line, and the same event alone gives nothing. An aborted step is named by the
    // running index, 4 for all rows here, not by the event's value of 9000.
    const struct {
        const char* name;
        std::vector<Event> events;
        std::string expected;
    } cases[] = {
        {"log line", {Info{1, "Getting simulation data", -1}}, "Getting simulation data\n"},
        {"log line with a number", {Info{1, "Zones: ", 12}}, "Zones: 12\n"},
        {"run completed", {Info{3, "", -1}}, "Simulation completed.\n"},
        {"step started, then its transition count once",
         {Info{4, "Simulation started for time index ", 1}, Info{29, "", 57}, Info{29, "", 57}},
         "\n\nSimulation started for time index 1\nNumber of transitions: 57\n"},
        {"transition count without a step start", {Info{29, "", 57}}, ""},
        {"step completed", {Info{5, "Simulation completed for time index ", 2}},
         "\nSimulation completed for time index 2\n"},
        {"populations done", {Info{7, "", -1}}, "\n"},
        {"pixel counters, ten a line", PixelCounters(12),
         "\n     1     2     3     4     5     6     7     8     9    10\n    11    12"},
        {"frequency points", {Info{20, "", 300}}, "Number of frequency grid points: 300\n"},
        {"silent kinds", {Info{30, "Initializing... ", -1}, Info{37, "Initialization successful.", -1},
                          Info{18, "", 1}, Info{21, "", 3}, Info{22, "", 1}, Info{11, "", 1}, Info{25, "", -1}},
         ""},
        {"warning", {Info{31, "Temperature below the table", -1}}, "Temperature below the table\n"},
        {"engine text with a format directive is data", {Info{1, "100%s done %d", -1}}, "100%s done %d\n"},
        {"run aborted", {Control{1, "Simulation Aborted.", 3}}, "\nSimulation Aborted.\n"},
        {"run aborted by the user", {Control{5, "Simulation aborted by user.", -1}},
         "\nSimulation aborted by user.\n"},
        {"step aborted names the index being run", {Control{2, "Timestep Aborted.", 9000}},
         "Simulation aborted for time index 4\n"},
        {"abort message", {Control{6, "Problem opening main ascii output file.", 4}},
         "Problem opening main ascii output file.\n"},
        {"silent codes", {Control{3, "", -1}, Control{4, "Timestep aborted by user.", 4}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Print(c.events, 4), c.expected) << c.name;
}

// A message after progress counters starts a line of its own; text that
// starts with a line end of its own gets no second one.
TEST(RunControlPrinter, TextAfterCountersStartsOnItsOwnLine)
{
    const auto after_counters = [](std::vector<Event> more) {
        std::vector<Event> events = PixelCounters(2);
        events.insert(events.end(), more.begin(), more.end());
        return events;
    };
    // The counters leave their line open, so a following text needs one line end first. "Step
    // completed" brings its own and must not get a second, which would show as an empty line.
    const std::string counters = "\n     1     2";
    const struct {
        const char* name;
        std::vector<Event> events;
        std::string expected;
    } cases[] = {
        {"engine error",
         after_counters({Control{6, "Exception thrown in -finish_time_step-:  The total flux", 4},
                         Control{2, "Timestep Aborted.", 4}}),
         counters + "\nException thrown in -finish_time_step-:  The total flux\nSimulation aborted for time index 4\n"},
        {"warning", after_counters({Info{31, "Temperature below the table", -1}}),
         counters + "\nTemperature below the table\n"},
        {"step completed", after_counters({Info{5, "Simulation completed for time index ", 4}}),
         counters + "\nSimulation completed for time index 4\n"},
        {"run aborted by the user", after_counters({Control{5, "Simulation aborted by user.", -1}}),
         counters + "\nSimulation aborted by user.\n"},
        {"populations done", after_counters({Info{7, "", -1}, Info{1, "Next phase", -1}}),
         counters + "\nNext phase\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Print(c.events, 4), c.expected) << c.name;
}

TEST(RunControlPrinter, TheSummaryListsWarningsAndEachIncompleteIndexOnce)
{
    ConsolePrinter printer;
    Print({Info{31, "Careful", -1}, Control{2, "Timestep Aborted.", 7}}, 7, &printer);
    Print({Control{2, "Timestep Aborted.", 7}}, 7, &printer);
    Print({Control{2, "Timestep Aborted.", 17}}, 17, &printer);
    // Index 7 was aborted in two separate calls but is listed once, and each index is followed by
    // a space, the last one too.
    EXPECT_EQ(printer.IncompleteTimeSteps().toStdString(), "Incomplete timesteps: 7 17 ");
    CapturedStream out;
    printer.SetOutput(out.get());
    printer.PrintRunSummary();
    EXPECT_EQ(out.Text(), "Warnings were generated during the simulation.\nSee the log file(s) for details.\n"
                          "Incomplete timesteps: 7 17 \n");
    // Reset clears both the warning flag and the list of indices, so a printer can serve another
    // run without repeating the old summary.
    printer.Reset();
    EXPECT_FALSE(printer.HadWarnings());
    EXPECT_TRUE(printer.IncompleteTimeSteps().isEmpty());
}

TEST(RunControlPrinter, AnAbortBeforeTheFirstStepSaysSoAndListsNoStep)
{
    // A time-dependent run's initialisation runs before step 1: its index is 0.
    ConsolePrinter printer;
    // The running index 0 selects the other wording; the event's 9000 is again not printed.
    EXPECT_EQ(Print({Control{2, "Timestep Aborted.", 9000}}, 0, &printer),
              "Simulation aborted before its first time step\n");
    EXPECT_TRUE(printer.IncompleteTimeSteps().isEmpty());
    CapturedStream out;
    printer.SetOutput(out.get());
    printer.PrintRunSummary();
    // With no warning and no listed index the summary writes nothing, not even an empty line.
    EXPECT_EQ(out.Text(), "");
}

}  // namespace
