// The viewer's window on the shipped examples' batch runs: the space-resolved
// spectrum of a photon grid that repeats energies, the populations and the
// heating and cooling rates plotted with the values of their files, the
// Help menu and the window's size.

#include "plot/big_data_table.h"
#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/generated_populations.h"
#include "tests/viewer/run_tree.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/population_files.h"
#include "viewer/population_view.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <numeric>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// Gives the graph's curves in the order GetPlots lists them; qobject_cast turns any other kind of
// plot, a contour plot for one, into null, and it is left out. Tests index the result, so that
// order matters. The graph keeps the plots, and a pick may replace them, so ask again after each
// pick instead of holding an earlier result.
std::vector<VPlotData*> LinePlots(const VGLGraphWidget& graph)
{
    std::vector<VPlotData*> lines;
    for (PlotDataBase* plot : graph.GetPlots())
        if (auto* line = qobject_cast<VPlotData*>(plot))
            lines.push_back(line);
    return lines;
}

// Where the rows under the first line that starts with `from` (searched
// from `after`) lie: their first character and their length, up to the
// next line that starts with "#".
std::pair<std::size_t, std::size_t> RowsAfter(const std::string& text, const std::string& after,
                                              const std::string& from)
{
    // The three finds run from the inside out: `after`, then `from` behind it, then the end of
    // that line. When a heading is missing, npos passes through all three and npos + 1 wraps to 0,
    // so the rows would begin at the start of the text.
    const std::size_t first = text.find('\n', text.find(from, text.find(after))) + 1;
    // The + 1 counts the last row's newline in, so erasing the rows leaves the next "#" at the
    // start of its line. In "# index\n1 2\n3 4\n# next" the rows start at 8, "\n#" is found at 15,
    // and the length is 15 + 1 - 8 = 8. With no later "#" the length wraps to a huge number, which
    // erase takes as up to the end.
    return {first, text.find("\n#", first) + 1 - first};
}

// Googletest makes a new fixture for each test, so every test starts with a window of its own that
// has no run open. SetUp runs after the members are built, hence after the window's constructor.
class ViewerKineticsWindow : public testing::Test {
protected:
    void SetUp() override { PrepareViewerApplication(); }
    void Select(QTreeWidgetItem* item) { ShowEntry(window, item); }
    // Selects the entry and waits until its population view shows its
    // data; null when it shows no population view.
    PopulationView* Show(QTreeWidgetItem* item)
    {
        // The entry is selected first, because CurrentView is the view of whatever entry is
        // selected at that moment.
        Select(item);
        auto* view = qobject_cast<PopulationView*>(window.CurrentView());
        if (view != nullptr) {
            view->WaitUntilShown();
            // Show demands an empty message, so it suits sound files only; the tests of damaged
            // files select the entry and cast the view themselves. It is an EXPECT because an
            // ASSERT cannot stand in a function that returns a value.
            EXPECT_EQ(view->Message(), "");
        }
        return view;
    }

    // The level populations of the heated run's first step, their first
    // curve changed in a table window, shown, that `table` holds; null when
    // they do not show.
    PopulationView* ShowLevelPopulationsWithAChangedCurve(QPointer<DlgViewTable>& table)
    {
        // Failures come back as null, and the calling test turns them into an ASSERT.
        const fs::path run = RunDirectoryOf(HeatedTimeDependentRun());
        if (run.empty() || !window.OpenRun(Q(run)))
            return nullptr;
        PopulationView* view = Show(
            Child(Child(Top(*window.RunTree(), QStringLiteral("t0001")), "Populations (.pop)"), "Level populations"));
        if (view == nullptr)
            return nullptr;
        // at(0) throws when the view has no curve, which googletest reports as a failure of the
        // test.
        const VPlotData* changed = LinePlots(*view->Graph()).at(0);
        // The QPointer does not own the table window: it turns null by itself once the window is
        // deleted, which is how a test can tell that it is gone.
        table = new DlgViewTable(dynamic_cast<DataSet*>(FindDataSetById(changed->GetDataSetId())), view->Graph(),
                                 "DlgViewTable");
        table->show();
        QAbstractItemModel* cells = table->GetTable()->GetModel();
        // Row 0, column 1 is the first y value of the curve. Setting it through the model with the
        // edit role changes the curve's data set as typing in the cell would; the test of the kept
        // curve reads the same 0.5 back from GetYValues()[0].
        cells->setData(cells->index(0, 1), QStringLiteral("0.5"), Qt::EditRole);
        return view;
    }

    // The order of these three members matters: widgets need the application to exist before them,
    // and the message recorder is in place before the window is built and outlives it, since
    // members are destroyed in reverse order.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    ViewerWindow window;
};

// Both strip maps must come up as contour plots and leave their entries unmarked, and the plain
// spectrum must keep every line of its file. The recorded messages are checked last, so one raised
// at any earlier step fails the test.
TEST_F(ViewerKineticsWindow, TheSpaceResolvedSpectraOfARepeatingPhotonGridShow)
{
    const fs::path run = RunDirectoryOf(SphereDiskFiltersRun());
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(window.OpenRun(Q(run)));
    QTreeWidgetItem* step = Top(*window.RunTree(), "t0001");
    for (const char* label :
         {"Space-resolved spectrum, horizontal strips", "Space-resolved spectrum, vertical strips"}) {
        SCOPED_TRACE(label);
        QTreeWidgetItem* entry = Child(step, label);
        Select(entry);
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        // A damaged file would give the entry an icon and a tool tip, as the test of damaged
        // population files shows; their absence means that the repeated energies were not taken
        // for damage.
        EXPECT_TRUE(entry->icon(0).isNull());
        EXPECT_EQ(entry->toolTip(0), "");
        EXPECT_EQ(window.menuBar()->actions().size(), 9) << "File, the graph's seven menus, Help";
    }
    Select(Child(step, "Spectrum"));
    ASSERT_NE(window.CurrentGraph(), nullptr);
    const std::vector<VPlotData*> lines = LinePlots(*window.CurrentGraph());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetXValues().Values().size(), 683u) << "every line of the file, repeated energies too";
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// The population views pick a zone, an element or an ion stage and show
// the file's values for it; against zone and time, every zone's.
TEST_F(ViewerKineticsWindow, ThePopulationsOfEveryStepAndAgainstTimeShowTheFilesValues)
{
    const fs::path run = RunDirectoryOf(HeatedTimeDependentRun());
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(window.OpenRun(Q(run)));
    // The first and the last of the run's six steps. The label "t000%1" below fits step numbers of
    // one digit only.
    for (int index : {1, 6}) {
        SCOPED_TRACE(index);
        // The expected values come from the viewer's own reader, so this test covers the way from
        // the data read to the curves drawn, not the parsing of the text.
        const FileRead<PopulationFile> file = ReadPopulationFile(Q(StepFile(run, index, ".pop")));
        ASSERT_EQ(file.data.zones.size(), 3u);
        QTreeWidgetItem* populations = Child(Top(*window.RunTree(), QStringLiteral("t000%1").arg(index)), "Populations (.pop)");
        PopulationView* view = Show(Child(populations, "Level populations"));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(window.CurrentGraph(), view->Graph()) << "the window offers the graph's menus";
        EXPECT_EQ(view->Graph()->GetActiveLayer()->GetAxisTitles().mid(0, 2),
                  (QStringList{"Group (a level or a bundle of levels)", "Fraction of the element in the group"}));
        // The picker's value counts zones from 0 while its text counts from 1: value 2 reads "3".
        // Hence the z + 1 in the texts and legends below.
        EXPECT_EQ(view->ZonePicker()->maximum(), 2) << "three zones to pick";
        for (std::size_t z = 0; z < 3; ++z) {
            // A spin box set to the value it already has signals no change, so a picker that
            // stands at 0 leaves the first round checking the view as it opened.
            view->ZonePicker()->setValue(static_cast<int>(z));
            view->WaitUntilShown();
            EXPECT_EQ(view->ZonePicker()->text(), QString::number(z + 1)) << "the hydro zone index";
            const std::vector<VPlotData*> lines = LinePlots(*view->Graph());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->GetLegendText(), QStringLiteral("Zone %1").arg(z + 1));
            EXPECT_EQ(lines[0]->GetXValues().Values(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            // Compared exactly, as the view should hand on the file's numbers untouched; the
            // fractions further down are results of a division and are compared with
            // EXPECT_DOUBLE_EQ, which allows a few units in the last place.
            EXPECT_EQ(lines[0]->GetYValues().Values(), file.data.zones[z].populations);
        }

        view = Show(Child(populations, "Ion-stage fractions"));
        ASSERT_NE(view, nullptr);
        for (std::size_t z = 0; z < 3; ++z) {
            view->ZonePicker()->setValue(static_cast<int>(z));
            view->WaitUntilShown();
            const std::vector<VPlotData*> lines = LinePlots(*view->Graph());
            ASSERT_EQ(lines.size(), 1u);
            const std::vector<double>& p = file.data.zones[z].populations;
            EXPECT_EQ(lines[0]->GetXValues().Values(), (std::vector<double>{4, 5, 6, 7}));
            const std::vector<double> y = lines[0]->GetYValues().Values();
            // The fractions are worked out by hand here, without StageFraction. The ten groups
            // fall to the stages as 1 + 4 + 4 + 1: p[0] is stage 4, p[1] to p[4] stage 5, p[5] to
            // p[8] stage 6 and p[9] stage 7.
            const double sum = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7] + p[8] + p[9];
            EXPECT_DOUBLE_EQ(y[0], p[0] / sum);
            EXPECT_DOUBLE_EQ(y[1], (p[1] + p[2] + p[3] + p[4]) / sum);
            EXPECT_DOUBLE_EQ(y[2], (p[5] + p[6] + p[7] + p[8]) / sum);
            EXPECT_DOUBLE_EQ(y[3], p[9] / sum);
        }

        // Against zone: per stage that matters, its fraction in every zone.
        view = Show(Child(populations, "Ion-stage fractions against zone"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ChoicePicker()->count(), 1);
        EXPECT_EQ(view->ChoicePicker()->currentText(), "Z=6");
        for (const VPlotData* line : LinePlots(*view->Graph())) {
            // The stage is read back from the legend, as which stages are drawn is not fixed here:
            // "Z=6, stage 5" gives "5", hence 5. Building the legend anew from that number then
            // checks its whole form, since text that is no number would give 0 and not match.
            const int stage = line->GetLegendText().section(' ', -1).toInt();
            EXPECT_EQ(line->GetLegendText(), QStringLiteral("Z=6, stage %1").arg(stage));
            EXPECT_EQ(line->GetXValues().Values(), (std::vector<double>{1, 2, 3}));
            for (std::size_t z = 0; z < 3; ++z)
                EXPECT_DOUBLE_EQ(line->GetYValues().Values()[z], file.data.StageFraction(file.data.zones[z], 6, stage));
        }
        // Without this the loop above would pass on a graph with no curves.
        EXPECT_FALSE(LinePlots(*view->Graph()).empty());

        // The He-like stage's four groups, each in every zone.
        view = Show(Child(populations, "Level populations against zone"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ChoicePicker()->count(), 4);
        // A combo box that is not editable ignores a text it does not list, so a wrong label here
        // would show up as the wrong curves below.
        view->ChoicePicker()->setCurrentText("Z=6, stage 5");
        view->WaitUntilShown();
        const std::vector<VPlotData*> lines = LinePlots(*view->Graph());
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1]->GetLegendText(), "Group 3: 1s(1)2p(1)");
        // Stage 4's single group comes first in the file, at index 0, so the four groups of stage
        // 5 start at index 1. Curve 1, for example, is group 3 and takes its values from
        // populations[2].
        for (std::size_t g = 0; g < 4; ++g)
            for (std::size_t z = 0; z < 3; ++z)
                EXPECT_EQ(lines[g]->GetYValues().Values()[z], file.data.zones[z].populations[g + 1]);
    }

    // Against time: each curve a stage of the zone picked at the six steps' times.
    PopulationView* view = Show(Top(*window.RunTree(), "Ion-stage fractions against time"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window.CurrentGraph()->GetActiveLayer()->GetAxisTitles().mid(0, 2),
              (QStringList{"Simulation time (s)", "Ion-stage fraction"}));
    const FileRead<PopulationFile> last = ReadPopulationFile(Q(StepFile(run, 6, ".pop")));
    // The first and the last zone; the legend of value 2 begins "Zone 3".
    for (std::size_t z : {0u, 2u}) {
        view->ZonePicker()->setValue(static_cast<int>(z));
        view->WaitUntilShown();
        const std::vector<VPlotData*> lines = LinePlots(*view->Graph());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]->GetLegendText(), QStringLiteral("Zone %1: Z=6, stage 4").arg(z + 1));
        EXPECT_EQ(lines[0]->GetXValues().Values(), (std::vector<double>{0, 2.5e-11, 5e-11, 1e-10, 2e-10, 4e-10}));
        // The last point of the curve belongs to the sixth step, so it is compared with that
        // step's own file.
        EXPECT_DOUBLE_EQ(lines[0]->GetYValues().Values().back(), last.data.StageFraction(last.data.zones[z], 6, 4));
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// Two elements: the hydrogen and carbon of the non-local sphere, each
// picked against zone and both shown for a zone.
// A pick whose curves would take the place of curves changed in a data
// table asks first: kept, the changed curve stays and the pick is undone.
TEST_F(ViewerKineticsWindow, APickThatWouldReplaceChangedCurvesAsksFirst)
{
    QPointer<DlgViewTable> table;
    PopulationView* view = ShowLevelPopulationsWithAChangedCurve(table);
    ASSERT_NE(view, nullptr);
    // Kept to compare by address: after the refused pick the graph must hold this very plot, not a
    // new one with equal values.
    VPlotData* changed = LinePlots(*view->Graph()).at(0);
    table->close();
    QStringList asked;
    int answer = QMessageBox::No;
    // The runner answers in place of a dialog, which would otherwise wait for a user. It holds
    // `asked` and `answer` by reference, so changing `answer` later changes the reply, and it must
    // be taken out again before these locals end. For that reason only EXPECTs, which do not
    // return, stand before the reset.
    SetPlotDialogRunner([&](QDialog& dialog) {
        asked.append(dialog.windowTitle());
        return answer;
    });

    view->ZonePicker()->setValue(1);
    view->WaitUntilShown();
    EXPECT_EQ(asked, QStringList{"Discard Changed Data?"});
    EXPECT_EQ(view->ZonePicker()->value(), 0) << "the pick undone";
    EXPECT_EQ(LinePlots(*view->Graph()), std::vector<VPlotData*>{changed});
    EXPECT_EQ(changed->GetYValues()[0], 0.5);

    answer = QMessageBox::Yes;
    // The refused pick put the picker back to 0, so setting 1 again is a real change and asks a
    // second time.
    view->ZonePicker()->setValue(1);
    view->WaitUntilShown();
    SetPlotDialogRunner(nullptr);
    // One question for each of the two picks: putting the picker back after the first did not ask
    // again.
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(LinePlots(*view->Graph()).size(), 1u);
    EXPECT_EQ(LinePlots(*view->Graph())[0]->GetLegendText(), QStringLiteral("Zone 2"));
}

// A pick that discards curves changed in a data table closes the table
// window open on them, which would show nothing under the zone it named.
TEST_F(ViewerKineticsWindow, APickThatDiscardsChangedCurvesClosesTheirTableWindow)
{
    QPointer<DlgViewTable> table;
    PopulationView* view = ShowLevelPopulationsWithAChangedCurve(table);
    ASSERT_NE(view, nullptr);
    SetPlotDialogRunner([](QDialog&) { return int(QMessageBox::Yes); });

    view->ZonePicker()->setValue(1);
    view->WaitUntilShown();
    SetPlotDialogRunner(nullptr);
    ASSERT_EQ(LinePlots(*view->Graph()).size(), 1u);
    ASSERT_EQ(LinePlots(*view->Graph())[0]->GetLegendText(), QStringLiteral("Zone 2"));
    // Closing may hide the window at once and delete it later, so either state is accepted here.
    // The null test comes first, as the pointer may already be cleared.
    EXPECT_TRUE(table.isNull() || !table->isVisible()) << "closed";
    // A deferred deletion waits for the event loop, which this test does not run, so it is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull()) << "gone";
}

TEST_F(ViewerKineticsWindow, TheElementsOfANonlocalRunArePickedApart)
{
    const fs::path run = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(window.OpenRun(Q(run)));
    const FileRead<PopulationFile> file = ReadPopulationFile(Q(StepFile(run, 1, ".pop")));
    ASSERT_EQ(file.data.zones.size(), 5u);
    QTreeWidgetItem* populations = Child(Top(*window.RunTree(), "t0001"), "Populations (.pop)");
    PopulationView* view = Show(Child(populations, "Ion-stage fractions against zone"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ChoicePicker()->count(), 2);
    for (const auto& [element, name] : {std::pair{1, "Z=1"}, std::pair{6, "Z=6"}}) {
        view->ChoicePicker()->setCurrentText(name);
        view->WaitUntilShown();
        const std::vector<VPlotData*> lines = LinePlots(*view->Graph());
        ASSERT_FALSE(lines.empty()) << name;
        for (const VPlotData* line : lines) {
            // An ASSERT, because the stage is next read from the end of this same legend.
            ASSERT_TRUE(line->GetLegendText().startsWith(QStringLiteral("%1, stage ").arg(name)));
            const int stage = line->GetLegendText().section(' ', -1).toInt();
            for (std::size_t z = 0; z < 5; ++z)
                EXPECT_DOUBLE_EQ(line->GetYValues().Values()[z],
                                 file.data.StageFraction(file.data.zones[z], element, stage));
        }
    }
    view = Show(Child(populations, "Ion-stage fractions"));
    ASSERT_NE(view, nullptr);
    // Value 4 is the fifth and last zone, hence "Zone 5" in the legends.
    view->ZonePicker()->setValue(4);
    view->WaitUntilShown();
    std::vector<VPlotData*> lines = LinePlots(*view->Graph());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetLegendText(), "Zone 5, Z=1");
    EXPECT_EQ(lines[0]->GetXValues().Values(), (std::vector<double>{1, 2}));
    EXPECT_EQ(lines[1]->GetLegendText(), "Zone 5, Z=6");
    EXPECT_EQ(lines[1]->GetXValues().Values(), (std::vector<double>{4, 5, 6, 7}));
    // Carbon's stages run from 4 to 7, so index 3 is stage 7, the last one, as stage 2 is for
    // hydrogen.
    EXPECT_DOUBLE_EQ(lines[1]->GetYValues().Values()[3], file.data.StageFraction(file.data.zones[4], 6, 7));

    // The level populations of a zone: the hydrogen groups and the carbon
    // groups each a curve of their own, together every group once.
    view = Show(Child(populations, "Level populations"));
    ASSERT_NE(view, nullptr);
    view->ZonePicker()->setValue(4);
    view->WaitUntilShown();
    lines = LinePlots(*view->Graph());
    ASSERT_EQ(lines.size(), 2u);
    std::vector<double> groups;
    std::vector<double> populationsShown;
    for (const auto& [line, element] : {std::pair{lines[0], 1}, std::pair{lines[1], 6}}) {
        EXPECT_EQ(line->GetLegendText(), QStringLiteral("Zone 5, Z=%1").arg(element));
        for (double g : line->GetXValues().Values()) {
            // The x value is the group's number counted from 1, so group 1 is groups[0]. at()
            // throws on a number outside the table, which fails the test instead of reading past
            // its end.
            EXPECT_EQ(file.data.groups.at(static_cast<std::size_t>(g) - 1).atomicNumber, element) << "group " << g;
            groups.push_back(g);
        }
        for (double p : line->GetYValues().Values())
            populationsShown.push_back(p);
    }
    std::vector<double> everyGroup(file.data.groups.size());
    std::iota(everyGroup.begin(), everyGroup.end(), 1.0);
    // Comparing whole vectors checks three things at once: no group is missing, none is drawn
    // twice, and the hydrogen curve followed by the carbon curve gives the numbers in ascending
    // order. The populations, gathered in the same order, can therefore be compared with the
    // file's list directly.
    EXPECT_EQ(groups, everyGroup);
    EXPECT_EQ(populationsShown, file.data.zones[4].populations);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// One zone of aluminium: nothing to pick but the one zone and the one
// element, and the views show its values.
TEST_F(ViewerKineticsWindow, ASingleCellShowsItsOneZone)
{
    const fs::path run = RunDirectoryOf(SingleCellCrRun());
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(window.OpenRun(Q(run)));
    const FileRead<PopulationFile> file = ReadPopulationFile(Q(StepFile(run, 1, ".pop")));
    ASSERT_EQ(file.data.zones.size(), 1u);
    QTreeWidgetItem* populations = Child(Top(*window.RunTree(), "t0001"), "Populations (.pop)");
    PopulationView* view = Show(Child(populations, "Level populations"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ZonePicker()->maximum(), 0);
    std::vector<VPlotData*> lines = LinePlots(*view->Graph());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetYValues().Values(), file.data.zones[0].populations);
    view = Show(Child(populations, "Ion-stage fractions against zone"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ChoicePicker()->isEnabled()) << "one element";
    lines = LinePlots(*view->Graph());
    ASSERT_FALSE(lines.empty());
    // Only the stages drawn are added up, so the tolerance below limits what the view may leave
    // out to about a thousandth of the element.
    double sum = 0.0;
    for (const VPlotData* line : lines) {
        EXPECT_EQ(line->GetXValues().Values(), std::vector<double>{1});
        const int stage = line->GetLegendText().section(' ', -1).toInt();
        EXPECT_DOUBLE_EQ(line->GetYValues().Values()[0], file.data.StageFraction(file.data.zones[0], 13, stage));
        sum += line->GetYValues().Values()[0];
    }
    EXPECT_NEAR(sum, 1.0, 1e-3) << "the stages shown hold nearly all the aluminium";
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// A population file read on the view's thread that turns out damaged
// marks its entry and says why above what it holds; one that holds no zone
// shows only the message.
TEST_F(ViewerKineticsWindow, ADamagedPopulationFileIsMarkedOnceRead)
{
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(shipped.empty());
    TempDir place;
    // The run is made in a temporary directory, so the damage below does not touch the shipped
    // example's results. It has two steps of four zones each.
    const fs::path run = ManyZoneRun(shipped, 2, 4, place.path());
    WriteFileText(StepFile(run, 1, ".pop"), "");
    const std::string text = ReadFileText(StepFile(run, 2, ".pop"));
    // rfind finds the heading of the last zone's block, and 40 characters on the text stops in the
    // middle of a line. The blocks of zones 1 to 3 stay whole, which is why the curves below have
    // the x values 1, 2 and 3.
    WriteFileText(StepFile(run, 2, ".pop"), text.substr(0, text.rfind("# DCA zone index") + 40));
    const QString cut = "sphere_nonlocal_0002.pop: the file ends inside a line: it was cut short while it was "
                        "written (was the run stopped?). The zones before it are shown.";
    const QString empty = "sphere_nonlocal_0001.pop: the file is empty: the step wrote no populations (did it fail or "
                          "was it stopped?).";
    // The files are damaged before the run is opened, and opening must still succeed: the damage
    // is reported when an entry that needs the file is selected.
    ASSERT_TRUE(window.OpenRun(Q(run)));

    QTreeWidgetItem* entry = Child(Child(Top(*window.RunTree(), "t0002"), "Populations (.pop)"), "Ion-stage fractions against zone");
    // Select and not Show, since Show expects the view to have no message.
    Select(entry);
    auto* view = qobject_cast<PopulationView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    view->WaitUntilShown();
    EXPECT_EQ(view->Message(), cut);
    EXPECT_EQ(entry->toolTip(0), cut);
    EXPECT_FALSE(entry->icon(0).isNull());
    EXPECT_EQ(window.statusBar()->currentMessage(), cut);
    ASSERT_FALSE(LinePlots(*view->Graph()).empty());
    EXPECT_EQ(LinePlots(*view->Graph())[0]->GetXValues().Values(), (std::vector<double>{1, 2, 3}))
        << "the zones before the cut";

    entry = Child(Child(Top(*window.RunTree(), "t0001"), "Populations (.pop)"), "Level populations");
    Select(entry);
    view = qobject_cast<PopulationView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    view->WaitUntilShown();
    EXPECT_EQ(view->Message(), empty);
    EXPECT_TRUE(view->Graph()->isHidden()) << "the message in place of the graph";
    EXPECT_EQ(entry->toolTip(0), empty);

    // Against time: the first damaged file's message, and the steps that can be read.
    Select(Top(*window.RunTree(), "Ion-stage fractions against time"));
    view = qobject_cast<PopulationView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    view->WaitUntilShown();
    EXPECT_EQ(view->Message(), empty);
    ASSERT_FALSE(LinePlots(*view->Graph()).empty());
    // The empty step 1 gives no point; step 2, though cut, still holds the zone shown and gives
    // the single point at its time, 1e-11 s.
    EXPECT_EQ(LinePlots(*view->Graph())[0]->GetXValues().Values(), std::vector<double>{1e-11});
}

// Zone blocks the tables before them cannot hold: a file whose table of
// groups gives no group, a block without its rows (which must not take the
// next block's). Every view of the step says which line, and shows nothing else.
TEST_F(ViewerKineticsWindow, ZoneBlocksWithoutTheirGroupsOrRowsAreRefusedByEveryView)
{
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(shipped.empty());
    TempDir place;
    const fs::path run = ManyZoneRun(shipped, 2, 4, place.path());
    std::string noGroups = ReadFileText(StepFile(run, 1, ".pop"));
    // The number of groups stands in the six characters before " groups)". It is replaced by a 0
    // padded to the same width, so "    12 groups)" would become "     0 groups)" and nothing
    // after it moves.
    const std::size_t count = noGroups.find(" groups)") - 6;
    noGroups.replace(count, 6, "     0");
    WriteFileText(StepFile(run, 1, ".pop"), noGroups);
    std::string noRows = ReadFileText(StepFile(run, 2, ".pop"));
    // The first zone heading is the one found, so these are the rows of zone 1. Its headings and
    // the later blocks stay, which leaves the next block's rows within reach of a reader that did
    // not stop at the heading.
    const auto [zoneRows, zoneRowsLength] = RowsAfter(noRows, "# DCA zone index", "# index");
    noRows.erase(zoneRows, zoneRowsLength);
    WriteFileText(StepFile(run, 2, ".pop"), noRows);
    ASSERT_TRUE(window.OpenRun(Q(run)));

    // Each message is checked by its beginning and a later part; the line numbers and the expected
    // count are left open, as they depend on the generated file.
    const struct {
        const char* step;
        QString start;
        QString end;
    } cases[] = {
        {"t0001", "sphere_nonlocal_0001.pop: line ",
         " begins the block of zone 1, but the table of groups lists no group."},
        {"t0002", "sphere_nonlocal_0002.pop: the block of zone 1 should have ",
         " and the file holds 0 of them before line "},
    };
    // Two damaged steps with four views each: every view must refuse the step by itself, whichever
    // view was shown before it.
    for (const auto& c : cases)
        for (const char* entry : {"Level populations", "Level populations against zone", "Ion-stage fractions",
                                  "Ion-stage fractions against zone"}) {
            SCOPED_TRACE(std::string(c.step) + ", " + entry);
            Select(Child(Child(Top(*window.RunTree(), c.step), "Populations (.pop)"), entry));
            auto* view = qobject_cast<PopulationView*>(window.CurrentView());
            ASSERT_NE(view, nullptr);
            view->WaitUntilShown();
            EXPECT_TRUE(view->Message().startsWith(c.start)) << view->Message().toStdString();
            EXPECT_TRUE(view->Message().contains(c.end)) << view->Message().toStdString();
            EXPECT_TRUE(view->Graph()->isHidden()) << "the message in place of the graph";
        }
}

TEST_F(ViewerKineticsWindow, TheHeatingAndCoolingRatesShowAgainstZoneWithUnits)
{
    const fs::path run = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(window.OpenRun(Q(run)));
    const FileRead<HeatingCoolingRates> file = ReadHeatingCoolingRates(Q(StepFile(run, 1, ".hcr")));
    ASSERT_EQ(file.data.zones.size(), 5u);
    QTreeWidgetItem* rates = Child(Top(*window.RunTree(), "t0001"), "Heating and cooling rates (.hcr)");
    // The pointers to members let one loop check both units: each case names the pair of ZoneRates
    // fields that its two curves must show.
    const struct {
        const char* entry;
        const char* unit;
        double ZoneRates::*heating;
        double ZoneRates::*cooling;
    } cases[] = {
        {"Per volume", "Rate (eV/cm<sup>3</sup>/s)", &ZoneRates::heatingPerVolume, &ZoneRates::coolingPerVolume},
        {"Per mass", "Rate (J/g/s)", &ZoneRates::heatingPerMass, &ZoneRates::coolingPerMass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Select(Child(rates, c.entry));
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetActiveLayer()->GetAxisTitles().mid(0, 2), (QStringList{"Zone index", c.unit}));
        const std::vector<VPlotData*> lines = LinePlots(*graph);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->GetLegendText(), "Radiative heating");
        EXPECT_EQ(lines[1]->GetLegendText(), "Radiative cooling");
        for (std::size_t z = 0; z < 5; ++z) {
            EXPECT_EQ(lines[0]->GetXValues().Values()[z], static_cast<double>(z + 1));
            // The index and the member access bind more tightly than .*, so this reads the field
            // named by c.heating from zone z.
            EXPECT_EQ(lines[0]->GetYValues().Values()[z], file.data.zones[z].*c.heating);
            EXPECT_EQ(lines[1]->GetYValues().Values()[z], file.data.zones[z].*c.cooling);
        }
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ViewerKineticsWindow, HelpOpensTheViewersPageOfTheManual)
{
    QStringList opened;
    // The launcher records the address instead of opening it. It refers to the local list, so it
    // is taken out before the ASSERT below, which could otherwise return and leave it in place.
    SetPlotHelpLauncher([&opened](const QString& url, QWidget*) { opened.append(url); });
    QMenu* help = window.findChild<QMenu*>(QStringLiteral("help menu"));
    ASSERT_NE(help, nullptr);
    help->actions().front()->trigger();
    SetPlotHelpLauncher(nullptr);
    ASSERT_EQ(opened.size(), 1);
    // Only the end is compared, as what comes before it depends on where the manual lies; the next
    // line checks that the page exists in the source tree.
    EXPECT_TRUE(opened[0].endsWith("/doc/html/running_sims/viewer.html")) << opened[0].toStdString();
    EXPECT_TRUE(fs::exists(fs::path(DIDEVOD_SOURCE_DIR) / "doc/html/running_sims/viewer.html"));
    QStringList titles;
    for (const QAction* action : window.menuBar()->actions())
        titles.append(action->text());
    // With no entry selected there is no graph, so the graph's seven menus are absent and two of
    // the nine titles remain.
    EXPECT_EQ(titles, (QStringList{"&File", "&Help"})) << "one File menu";
}

// The test neither shows nor resizes the window, so it checks the size and place that the window's
// constructor gave it.
TEST_F(ViewerKineticsWindow, TheWindowOpensWithinTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.width(), available.width());
    EXPECT_LE(window.height(), available.height());
    EXPECT_TRUE(available.contains(window.geometry())) << "placed inside the available area";
}

}  // namespace
}  // namespace didevod::test
