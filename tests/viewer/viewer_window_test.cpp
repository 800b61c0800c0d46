// The viewer's window on engine-written runs: the list of a two-step run,
// the graphs its entries show with the plotting library's controls, the
// texts, and what a damaged run still shows.

#include "plot/axis.h"
#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/requested_termination.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/reading_view.h"
#include "viewer/result_text.h"
#include "viewer/result_views.h"
#include "viewer/viewer_window.h"
#include "workspace/workspace_run_params.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// Takes the text of column 0 and keeps the order of the items, so the lists compared in the tests
// below check order as well as content.
QStringList Labels(const QList<QTreeWidgetItem*>& items)
{
    QStringList labels;
    for (const QTreeWidgetItem* item : items)
        labels.append(item->text(0));
    return labels;
}

// Gathers the entries that have no parent; what lies under them is left to ChildLabels.
QStringList TopLabels(const QTreeWidget& tree)
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        items.append(tree.topLevelItem(i));
    return Labels(items);
}

// Goes one level down, not deeper, and gives an empty list for an entry without children. The item
// must not be null.
QStringList ChildLabels(const QTreeWidgetItem* item)
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < item->childCount(); ++i)
        items.append(item->child(i));
    return Labels(items);
}

// The titles keep the ampersand that marks the shortcut letter, as in "&File". QWidget::actions()
// lists hidden actions too, so a menu that is merely hidden still counts here.
QStringList MenuTitles(const QMenuBar& bar)
{
    QStringList titles;
    for (const QAction* action : bar.actions())
        titles.append(action->text());
    return titles;
}

// Each test gets a window of its own on the two-step slab run. A test that damages, removes or
// resizes files does so on a copy in a TempDir, because the other tests read the same run
// directory.
class ViewerWindowOnRuns : public testing::Test {
protected:
    void SetUp() override
    {
        slab = RunDirectoryOf(SlabRun());
        // A fatal failure in SetUp keeps the test's body from running, so no test works with an
        // empty path.
        ASSERT_FALSE(slab.empty());
    }

    // In the slab run rows 0 to 2 are the entries of the whole run and rows 3 and 4 are steps 1
    // and 2, so step n is Top(n + 2). An index out of range gives null.
    QTreeWidgetItem* Top(int i) const { return window.RunTree()->topLevelItem(i); }
    void Select(QTreeWidgetItem* item) { ShowEntry(window, item); }
    // The text the current view shows, read on the view's thread.
    QPlainTextEdit* ShownText() const
    {
        // Null comes back both when the current view is no ReadingView and when what it shows is
        // no text, such as a message label, so callers assert the result before using it.
        const auto* reading = qobject_cast<ReadingView*>(window.CurrentView());
        return reading == nullptr ? nullptr : qobject_cast<QPlainTextEdit*>(reading->Shown());
    }

    // Members are made in the order they are declared: the application has to exist before the
    // window, as Qt allows no widget without one.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    fs::path slab;
    // Declared last, so it is destroyed first, while the message recorder and the slab path still
    // exist.
    ViewerWindow window;
};

TEST_F(ViewerWindowOnRuns, TheListHoldsEveryTimeStepWithItsResults)
{
    // The run is named by its .swc file here and by its directory in other tests; OpenRun takes
    // both.
    ASSERT_TRUE(window.OpenRun(Q(slab / "slab.swc")));
    EXPECT_EQ(window.windowTitle(), "Dodazud - slab");
    // Has to stay ahead of the wait: the five rows are three entries for the run and two steps,
    // and the point is that they are there at once.
    EXPECT_EQ(window.RunTree()->topLevelItemCount(), 5) << "the steps are listed before they are read";
    window.WaitUntilStepsRead();
    EXPECT_EQ(TopLabels(*window.RunTree()),
              (QStringList{"Space-integrated spectra", "Detector signals against time", "Levels and transitions (.etd)",
                           "t0001  (0 s)", "t0002  (1e-09 s)"}));
    EXPECT_EQ(ChildLabels(Top(0)), (QStringList{"t0001  (0 s)", "t0002  (1e-09 s)"}));
    for (int step : {3, 4}) {
        EXPECT_EQ(
            ChildLabels(Top(step)),
            (QStringList{"Spectrum", "Detector image", "Iso-surfaces", "Space-resolved spectrum, horizontal strips",
                         "Space-resolved spectrum, vertical strips", "Spectra of every pixel", "Summary (.sim)",
                         "Main output (.log)"}));
        EXPECT_TRUE(Top(step)->icon(0).isNull()) << "nothing is damaged";
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// The run opens on the spectra of all its steps: one line plot each, once
// the steps are read, on a logarithmic axis, with axis titles that give the
// units.
TEST_F(ViewerWindowOnRuns, TheSpectraOfAllStepsShowFirstAndCanBeSwitchedOff)
{
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    window.WaitUntilStepsRead();
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetTitle(), "Space-integrated spectra of run slab");
    VGraphLayer* layer = graph->GetActiveLayer();
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2),
              (QStringList{"Photon energy (eV)", "Spectral flux (erg/cm<sup>2</sup>/s/eV)"}));
    EXPECT_TRUE(layer->GetAxis(1)->GetAxisData().IsLogarithmic());
    ASSERT_EQ(layer->GetPlotIds().size(), 2);
    // The pointers are held across the switching below, so the checks look at the same two plots
    // before and after.
    const QList<PlotDataBase*>& plots = graph->GetPlots();
    EXPECT_TRUE(plots[0]->IsVisible() && plots[1]->IsVisible());
    // The seven menus between File and Help are there while a graph shows; a text view leaves only
    // File and Help, as SummariesAndLogsShowAsText checks.
    EXPECT_EQ(MenuTitles(*window.menuBar()),
              (QStringList{"&File", "&Plot", "&Edit", "&View", "&Axes", "&Text", "&Graph", "&Layers", "&Help"}));

    // Child i of the first entry switches plot i, so unchecking t0002 hides plots[1] and leaves
    // plots[0] alone.
    Top(0)->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(plots[0]->IsVisible());
    EXPECT_FALSE(plots[1]->IsVisible());
    // The entry selected is the one just switched off: its curve being hidden makes no difference
    // to which graph is shown.
    Select(Top(0)->child(1));
    EXPECT_EQ(window.CurrentGraph(), graph) << "a step's entry shows the graph of all steps";
}

// Both filters see the same flux at each step.
TEST_F(ViewerWindowOnRuns, TheFilterSignalsShowAgainstTheStepsTimes)
{
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    Select(Top(1));
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetActiveLayer()->GetAxisTitles().mid(0, 2),
              (QStringList{"Simulation time (s)", "Signal (erg/cm<sup>2</sup>/s)"}));
    const QList<PlotDataBase*>& plots = graph->GetPlots();
    ASSERT_EQ(plots.size(), 2);
    QStringList names;
    for (PlotDataBase* plot : plots) {
        auto* line = qobject_cast<VPlotData*>(plot);
        ASSERT_NE(line, nullptr);
        names.append(line->GetLegendText());
        const std::vector<double> times = line->GetXValues().Values();
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(times[0], 0.0);
        // The tolerance is one part in ten million of 1e-9, about what a float can hold; the zero
        // above is exact in a float and is compared exactly.
        EXPECT_NEAR(times[1], 1e-9, 1e-16) << "the data set's time, in single precision";
    }
    EXPECT_EQ(names, (QStringList{"X-ray diode 1 (flat_response.dat)", "Framing camera 1"}));
    const std::vector<double> xrd = qobject_cast<VPlotData*>(plots[0])->GetYValues().Values();
    const std::vector<double> ffc = qobject_cast<VPlotData*>(plots[1])->GetYValues().Values();
    // The tolerance is a ten-thousandth of the diode's signal, so it follows the size of the
    // signal at each step.
    for (std::size_t step = 0; step < 2; ++step)
        EXPECT_NEAR(ffc[step], xrd[step], 1e-4 * xrd[step]);
}

TEST_F(ViewerWindowOnRuns, AnImageIsAContourPlotWithItsLineOutTool)
{
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    QTreeWidgetItem* image = Child(Top(4), "Detector image");
    EXPECT_EQ(ChildLabels(image),
              (QStringList{"Image-point value", "Framing camera 1", "X-ray diode 1", "Areal density",
                           "log10 of the intensity at 300 eV", "Optical depth at 300 eV"}));
    // Selecting the parent entry shows a graph of its own accord; the quantity entries under it
    // each choose one image.
    Select(image);
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr) << "the image's first quantity shows";
    Select(Child(image, "Areal density"));
    // Makes sure that the view has really changed, so that the title and range below are not read
    // from the first quantity's graph.
    ASSERT_NE(window.CurrentGraph(), graph);
    graph = window.CurrentGraph();
    EXPECT_EQ(graph->GetTitle(), "Areal density, t0002  (1e-09 s)");
    VGraphLayer* layer = graph->GetActiveLayer();
    EXPECT_EQ(layer->GetLayerType(), 4);
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2), (QStringList{"Horizontal position (cm)", "Vertical position (cm)"}));
    auto* plot = qobject_cast<VContourPlot*>(layer->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    double max = 0, min = 0;
    // The larger value comes out first, then the smaller. Swapping the two arguments would go
    // unnoticed here, as both ends are expected to be the same.
    plot->GetDataRange(plot->GetShadeModel(), max, min);
    // Both ends of the range are compared with one number, so the areal density has to be uniform
    // over the image, to within two parts in ten thousand.
    EXPECT_NEAR(min, 5.0e-5, 1e-8);
    EXPECT_NEAR(max, 5.0e-5, 1e-8);
    QToolBar* lineOut = graph->GetToolBarContour();
    // While its graph is shown the tool bar belongs to the main window, which lays it out at the
    // top.
    EXPECT_EQ(lineOut->parentWidget(), &window);
    EXPECT_EQ(window.toolBarArea(lineOut), Qt::TopToolBarArea);
    // The window is not shown in this test, so isVisible() would be false whatever happened;
    // isVisibleTo asks whether the bar would show if the window did.
    EXPECT_TRUE(lineOut->isVisibleTo(&window));

    // Back on a line graph the contour tools go back to their graph.
    Select(Child(Top(4), "Spectrum"));
    // lineOut is a plain pointer to the bar of the graph just left, so these two checks need that
    // graph to be kept alive after another view is shown.
    EXPECT_EQ(lineOut->parentWidget(), graph);
    EXPECT_FALSE(lineOut->isVisibleTo(&window));
}

// Energy runs along the horizontal axis and position along the vertical one; with vertical strips
// that position is the vertical one on the detector.
TEST_F(ViewerWindowOnRuns, TheSpaceResolvedSpectrumIsAContourOfEnergyAndPosition)
{
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    Select(Child(Top(3), "Space-resolved spectrum, vertical strips"));
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    VGraphLayer* layer = graph->GetActiveLayer();
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2), (QStringList{"Photon energy (eV)", "Vertical position (cm)"}));
    auto* plot = qobject_cast<VContourPlot*>(layer->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->IsLogScale());
}

TEST_F(ViewerWindowOnRuns, SummariesAndLogsShowAsText)
{
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    Select(Child(Top(3), "Summary (.sim)"));
    auto* text = ShownText();
    ASSERT_NE(text, nullptr);
    // Every character of the file is expected, line breaks included. That holds for a file with
    // short lines that fits in a view; the next two tests cover long lines and large files.
    EXPECT_EQ(text->toPlainText().toStdString(), ReadFileText(StepFile(slab, 1, ".sim")));
    EXPECT_EQ(MenuTitles(*window.menuBar()), (QStringList{"&File", "&Help"})) << "no graph, no graph menus";
    Select(Child(Top(3), "Main output (.log)"));
    text = ShownText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains("TOTAL FLUX AT DETECTOR"));
}

// A summary damaged into a long line shows every character, in lines the
// text view lays out one screen at a time. The message about a damaged line
// quotes only its beginning; a line of megabytes, longer than any a reader
// takes, is refused.
TEST_F(ViewerWindowOnRuns, ALongLineShowsInFoldedLinesAndIsQuotedInPart)
{
    // The two lengths lie on either side of the 65536 bytes a reader takes in one line: 60,000
    // digits are read and quoted in part, 1,000,000 are refused.
    const struct {
        std::size_t length;
        const char* problem;  // how the entry's message begins
    } cases[] = {
        {60'000, "slab_0001.sim: line 8 reads \"xrd001 = (777"},
        {1'000'000, "slab_0001.sim: line 8 is longer than 65536 bytes: the file is damaged and is read no further."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // A fresh copy for each case, so the digits of the first do not add to those of the
        // second.
        TempDir copy;
        fs::copy(slab, copy.path() / "slab", fs::copy_options::recursive);
        const fs::path run = copy.path() / "slab";
        std::string summary = ReadFileText(StepFile(run, 1, ".sim"));
        // "xrd001 = (" is 10 characters long, so the digits go in right behind the bracket. The
        // summary must contain that text, or the place computed means nothing.
        summary.insert(summary.find("xrd001 = (") + 10, std::string(c.length, '7'));
        WriteFileText(StepFile(run, 1, ".sim"), summary);

        ASSERT_TRUE(window.OpenRun(Q(run)));
        window.WaitUntilStepsRead();
        QTreeWidgetItem* damaged = Child(Top(3), "Summary (.sim)");
        EXPECT_TRUE(damaged->toolTip(0).startsWith(c.problem)) << damaged->toolTip(0).toStdString();
        // Bounds the message itself: the quoted line is 60,000 characters or more, the tool tip
        // stays under 300.
        EXPECT_LT(damaged->toolTip(0).size(), 300);
        Select(damaged);
        auto* text = ShownText();
        ASSERT_NE(text, nullptr);
        int longest = 0;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            longest = std::max(longest, block.length());
        // A block's length counts its closing line break, so 4097 means at most 4096 characters in
        // a line. The 60,000 digits then take at least 15 lines.
        EXPECT_LE(longest, 4097);
        // Folding adds line breaks, so they are taken out of both sides. This checks that no
        // character is lost, added or moved, even in the case where the reader refuses the line,
        // but not where the folds fall.
        EXPECT_EQ(text->toPlainText().remove('\n').toStdString(),
                  QString::fromStdString(summary).remove('\n').toStdString());
    }
}

// A text view shows the lines that begin a large file, as far as a view
// shows, and says how much is left out: a note in the view, as a file longer
// than its view is no damaged file; its entry is not marked.
TEST_F(ViewerWindowOnRuns, ATextViewOfALargeFileShowsItsHeadAndWhatIsLeftOut)
{
    TempDir copy;
    fs::copy(slab, copy.path() / "slab", fs::copy_options::recursive);
    const fs::path etd = copy.path() / "slab" / "slab.etd";
    const std::string levels = ReadFileText(etd);
    // Each line is length bytes with its line break, so length must be at least 1. The letter
    // changes from line to line, which makes a lost or repeated line show up in the comparison.
    const auto lines = [](std::size_t count, std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += std::string(length - 1, char('a' + i % 26)) + "\n";
        return text;
    };
    // One line more than a view shows, so exactly 64 bytes are left out. This relies on
    // kTextViewBytes being a multiple of 64.
    const std::string sixtyFours = lines(kTextViewBytes / 64 + 1, 64);
    // Lines of 100 bytes do not end where the view's limit falls, so the view stops at the last
    // whole line: 41,943 lines make 4,194,300 bytes, and 805,700 of the 5,000,000 are left out.
    const std::string hundreds = lines(50'000, 100);
    // 4 GiB is one more than 32 bits can hold, so a size cut to 32 bits would come out as 0. The
    // shift needs the wide type for the same reason.
    const std::uintmax_t large = std::uintmax_t{1} << 32;
    const struct {
        const char* name;
        std::string text;
        std::uintmax_t size;  // the file's, past its text a gap
        std::string shown;
        std::string leftOut;  // what the view's last line says is left out
    } cases[] = {
        {"the run's", levels, levels.size(), levels, ""},
        {"as large as a view shows", sixtyFours.substr(0, kTextViewBytes), kTextViewBytes,
         sixtyFours.substr(0, kTextViewBytes), ""},
        {"a line larger", sixtyFours, sixtyFours.size(), sixtyFours.substr(0, kTextViewBytes), "64 bytes"},
        {"in lines across the end of the view", hundreds, hundreds.size(), hundreds.substr(0, 4'194'300),
         "805700 bytes (786.8 KiB)"},
        {"of 4 GiB", levels, large, levels, SizeText(large - levels.size()).toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileText(etd, c.text);
        // Changes nothing where the size is that of the text. In the last case it extends the file
        // with zero bytes, none of which may show: the view ends with the text and the gap counts
        // as left out.
        fs::resize_file(etd, c.size);
        ASSERT_TRUE(window.OpenRun(Q(copy.path() / "slab")));
        QTreeWidgetItem* entry = Top(2);
        ASSERT_EQ(entry->text(0), "Levels and transitions (.etd)");
        Select(entry);
        auto* text = ShownText();
        ASSERT_NE(text, nullptr);
        // The generated texts end in a line break already, so the one put before the note sets it
        // off by an empty line.
        const std::string expected =
            c.leftOut.empty() ? c.shown : c.shown + "\n[The other " + c.leftOut + " of the file are left out.]";
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, several
        // megabytes of them.
        EXPECT_TRUE(text->toPlainText().toStdString() == expected) << "the view shows the file's first "
                                                                   << text->toPlainText().size() << " characters";
        EXPECT_EQ(entry->toolTip(0), "");
        EXPECT_TRUE(entry->icon(0).isNull()) << "no problem mark";
        EXPECT_EQ(window.statusBar()->currentMessage(), "");
    }
}

// How the list lays an entry out: its row, and the room its label and
// warning take.
QString LayoutOf(QTreeWidget& tree, QTreeWidgetItem* item)
{
    QModelIndex index;
    QList<int> rows;
    // Walks from the item up to its top-level entry, putting each row in front, so the rows end up
    // in order from the top. "Areal density" in step 1's image gives 3, 1, 3. An entry without a
    // parent has its row from the tree.
    for (QTreeWidgetItem* at = item; at != nullptr; at = at->parent())
        rows.prepend(at->parent() != nullptr ? at->parent()->indexOfChild(at) : tree.indexOfTopLevelItem(at));
    // Follows the rows down again from the invalid index, which stands for the root of the model.
    for (int row : rows)
        index = tree.model()->index(row, 0, index);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    const int icon = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    // The option is built by hand here, outside the view's own layout, so the size an icon may
    // take has to be given before the delegate is asked for its size.
    option.decorationSize = QSize(icon, icon);
    // In viewport coordinates, so it shifts with scrolling, and it is empty for an entry in a
    // collapsed branch.
    const QRect row = tree.visualItemRect(item);
    // Asked for besides the row's rectangle, because a label and icon can need more room without
    // the row itself moving.
    const QSize room = tree.itemDelegate()->sizeHint(option, index);
    return QStringLiteral("%1: row %2,%3 %4x%5, room %6x%7")
        .arg(item->text(0))
        .arg(row.x())
        .arg(row.y())
        .arg(row.width())
        .arg(row.height())
        .arg(room.width())
        .arg(room.height());
}

QStringList LayoutOfEveryEntry(QTreeWidget& tree)
{
    // Both bars go back to the start so that two layouts can be compared: selecting an entry may
    // scroll the list, which would shift every rectangle.
    tree.verticalScrollBar()->setValue(0);
    tree.horizontalScrollBar()->setValue(0);
    QStringList layout;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
        layout.append(LayoutOf(tree, *it));
    return layout;
}

// Files that vanish after the run was listed mark their entries, and the
// entries they lie in, with a warning when they are shown: every entry has
// room for it from the start, and no row moves under the pointer.
TEST_F(ViewerWindowOnRuns, MarkingEntriesMovesNoRow)
{
    TempDir copy;
    fs::copy(slab, copy.path() / "slab", fs::copy_options::recursive);
    const fs::path run = copy.path() / "slab";
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.show();
    // The first layout has to be taken with the list complete; entries added by a later reading
    // would move rows for another reason than a mark.
    window.WaitUntilStepsRead();
    QTreeWidget& tree = *window.RunTree();
    // Without this the entries inside the steps would have empty rectangles before and after, and
    // the comparison would say nothing about them.
    tree.expandAll();
    const QStringList before = LayoutOfEveryEntry(tree);

    // Removed only now, after the run was listed and measured, so the loss is first noticed when
    // the entries are shown.
    fs::remove(run / "slab.etd");
    fs::remove(StepFile(run, 1, ".dti"));
    Select(Top(2));
    QTreeWidgetItem* image = Child(Top(3), "Detector image");
    Select(Child(image, "Areal density"));
    EXPECT_EQ(Top(2)->toolTip(0), "slab.etd: the file does not exist.");
    // Shows that the marks were really set, on the image and on the step around it; without marks
    // the unchanged layout would prove nothing.
    for (QTreeWidgetItem* marked : {Top(2), Top(3), image})
        EXPECT_FALSE(marked->icon(0).isNull()) << marked->text(0).toStdString();

    const QStringList after = LayoutOfEveryEntry(tree);
    EXPECT_EQ(after.join('\n').toStdString(), before.join('\n').toStdString());
}

TEST_F(ViewerWindowOnRuns, DamagedFilesAreMarkedAndTheRestStillShows)
{
    TempDir copy;
    fs::copy(slab, copy.path() / "slab", fs::copy_options::recursive);
    const fs::path run = copy.path() / "slab";
    WriteFileText(StepFile(run, 1, ".sis"), "");
    const std::string image = ReadFileText(StepFile(run, 2, ".dti"));
    // Cuts the last 30 characters, which lie in the pixel values, and leaves the header whole.
    WriteFileText(StepFile(run, 2, ".dti"), image.substr(0, image.size() - 30));

    ASSERT_TRUE(window.OpenRun(Q(run / "slab.swc")));
    window.WaitUntilStepsRead();
    // Both steps wrote a spectrum file; the empty one is marked.
    EXPECT_EQ(ChildLabels(Top(0)), (QStringList{"t0001  (0 s)", "t0002  (1e-09 s)"}));
    // The same empty file marks two entries: the step's line under the spectra of all steps and,
    // below, the step's own spectrum.
    EXPECT_FALSE(Top(0)->child(0)->icon(0).isNull());
    EXPECT_TRUE(Top(0)->child(1)->icon(0).isNull());
    QTreeWidgetItem* empty = Child(Top(3), "Spectrum");
    EXPECT_FALSE(empty->icon(0).isNull());
    EXPECT_FALSE(Top(3)->icon(0).isNull()) << "the step shows it holds a damaged file";
    Select(empty);
    const QString expected =
        "slab_0001.sis: the file is empty: the step wrote no spectrum (did it fail or was it stopped?).";
    EXPECT_EQ(window.statusBar()->currentMessage(), expected);
    // The spectrum is read on its view's thread, which shows the message.
    const auto* reading = qobject_cast<ReadingView*>(window.CurrentView());
    ASSERT_NE(reading, nullptr);
    auto* message = qobject_cast<QLabel*>(reading->Shown());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), expected);
    EXPECT_EQ(empty->toolTip(0), expected);

    // The image's header is whole: its pixels are read when it is shown.
    QTreeWidgetItem* cut = Child(Top(4), "Detector image");
    EXPECT_EQ(cut->childCount(), 6);
    // Has to be checked before the selection, since reading the pixels is what finds the damage.
    EXPECT_TRUE(cut->icon(0).isNull());
    Select(cut);
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("slab_0002.dti: the file ends inside a line"))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(window.CurrentGraph(), nullptr) << "the message in place of the image";
    // The mark sits on the first quantity, the one that selecting the image shows, and reaches up
    // to the step.
    EXPECT_FALSE(cut->child(0)->icon(0).isNull());
    EXPECT_FALSE(Top(4)->icon(0).isNull());
    // The step's other results are there as ever.
    Select(Child(Top(4), "Iso-surfaces"));
    EXPECT_NE(window.CurrentGraph(), nullptr);
}

// A run without plot photon energies or iso-surfaces writes an iso-surface
// file of records without values: the step offers no iso-surfaces, however
// large the file, as its header says.
TEST_F(ViewerWindowOnRuns, AnIsoSurfaceFileWithoutIsoSurfacesHasNoEntryWhateverItsSize)
{
    // Both lists are emptied, the photon energies and the optical depths; the name given here is
    // also the one the copy's directory takes.
    static const ExampleRun plain{"exodus_1d", "no_iso_surfaces", [](WorkspaceRunParams& set) {
                                      set.spectralGrid.extraPhotonEnergies.RemoveAllItems();
                                      set.spectralGrid.isoSurfaceOpticalDepths.RemoveAllItems();
                                  }};
    const fs::path written = RunDirectoryOf(plain);
    ASSERT_FALSE(written.empty());
    TempDir copy;
    const fs::path run = copy.path() / "no_iso_surfaces";
    fs::copy(written, run, fs::copy_options::recursive);
    // The first pass keeps the file's own size and the second stretches it to 4 GiB, so a decision
    // based on size instead of the header would show in the list.
    for (std::uintmax_t size : {fs::file_size(StepFile(run, 1, ".ods")), std::uintmax_t{1} << 32}) {
        SCOPED_TRACE(size);
        fs::resize_file(StepFile(run, 1, ".ods"), size);
        ASSERT_TRUE(window.OpenRun(Q(run)));
        // Written out in full because the fixture's own Top(int) hides the function of that name
        // in the namespace.
        QTreeWidgetItem* step = didevod::test::Top(*window.RunTree(), "t0001");
        EXPECT_EQ(ChildLabels(step),
                  (QStringList{"Spectrum", "Detector image", "Summary (.sim)", "Main output (.log)"}));
        EXPECT_TRUE(step->icon(0).isNull()) << step->toolTip(0).toStdString();
    }
}

// Open Run accepted once the program is asked to end (the request came
// while the chooser was open) opens nothing; accepted without, it opens the
// run (below).
TEST_F(ViewerWindowOnRuns, OpenRunAcceptedOnceTheProgramIsAskedToEndOpensNothing)
{
    const QString titleBefore = window.windowTitle();
    // Filled inside the dialog runner, so the request arrives while the chooser is open, and kept
    // to the end of the test, so it still stands when OnOpenRun deals with the answer.
    std::optional<RequestedTermination> request;
    SetPlotDialogRunner([&](QDialog& dialog) {
        request.emplace();
        // A run that exists is chosen, so nothing being opened is due to the request and not to an
        // empty choice.
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(Q(slab / "slab.swc"));
        return int(QDialog::Accepted);
    });
    window.OnOpenRun();
    // The runner refers to this test's local variables and must not stay installed after them.
    SetPlotDialogRunner(nullptr);
    // Proves that the chooser was really opened; otherwise the unchanged title and empty list
    // would pass without testing anything.
    EXPECT_TRUE(request.has_value());
    EXPECT_EQ(window.windowTitle(), titleBefore);
    EXPECT_EQ(window.RunTree()->topLevelItemCount(), 0);
}

TEST_F(ViewerWindowOnRuns, OpenRunReadsTheCopyChosenAndSaysWhenThereIsNone)
{
    SetPlotDialogRunner([this](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // EXPECT and a separate null check, because ASSERT returns without a value and cannot be
        // used in a function that returns int.
        EXPECT_NE(files, nullptr);
        if (files != nullptr)
            files->selectFile(Q(slab / "slab.swc"));
        return int(QDialog::Accepted);
    });
    window.OnOpenRun();
    SetPlotDialogRunner(nullptr);
    EXPECT_EQ(window.windowTitle(), "Dodazud - slab");
    EXPECT_EQ(window.RunTree()->topLevelItemCount(), 5);

    // A failed open does not leave the earlier run in place: its five rows go and a message takes
    // the place of the view.
    EXPECT_FALSE(window.OpenRun(Q(slab / "other.swc")));
    EXPECT_EQ(window.RunTree()->topLevelItemCount(), 0);
    // This label is the view itself, whereas the message for a damaged spectrum sits inside a
    // ReadingView.
    auto* message = qobject_cast<QLabel*>(window.CurrentView());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "There is no run at " + Q(slab / "other.swc") + ".");
}

}  // namespace
}  // namespace didevod::test
