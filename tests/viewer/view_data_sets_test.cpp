// The data sets of the viewer's graphs: each named after what it shows in
// plain text, as data-set lists and exports show it; each made once, however
// many graphs show it, and listed by the graphs that show it.

#include "plot/contour_plot.h"
#include "plot/data_set.h"
#include "plot/data_set_base.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/image_plane_pixels.h"
#include "tests/viewer/run_tree.h"
#include "viewer/contour_cells.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_window.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace didevod::test {
namespace {

// A side x side rectangle image as its file gives it, its values growing
// from 1 along the pixels.
ImagePlaneFile RectangleImage(int side)
{
    ImagePlaneFile image;
    image.grid = {false, side, side, kSpacing, kSpacing, (side - 1) * kSpacing, (side - 1) * kSpacing};
    image.quantities = {{QStringLiteral("Intensity"), QString()}};
    const DetectorImageGrid layout = LayoutGridOf(image.grid);
    for (int k = 0; k < side * side; ++k) {
        const ImagePlanePoint at = NominalPixelCentre(layout, k);
        AddPixel(image, at.x, at.y, {1.0 + k});
    }
    return image;
}

// A disk of 4 radii and one angle as its file gives it: each pixel
// straight above the centre at its ring's radius.
ImagePlaneFile DiskImage()
{
    ImagePlaneFile image;
    image.grid = {true, 4, 1, kSpacing, 0.0, 3 * kSpacing, 0.0};
    image.quantities = {{QStringLiteral("Image-point value"), QStringLiteral("erg/cm^2/s/sr")}};
    for (int ring = 0; ring < 4; ++ring)
        AddPixel(image, 0.0, ring * kSpacing, {1.0 + ring});
    return image;
}

const DataSetBase* DataSetOf(const PlotDataBase* plot)
{
    return plot == nullptr ? nullptr : FindDataSetById(plot->GetDataSetId());
}

// Each graph the viewer makes, its title with rich-text markup where its
// values' unit has a power: its data sets are named after the title, or
// a curve after the title and its own name, without the markup.
TEST(ViewerDataSetNames, EachDataSetIsNamedAfterWhatItShowsInPlainText)
{
    PlotTestApplication();
    QString problem;
    const std::optional<CellGrid> rectangle = RectangleImageCells(RectangleImage(4), 0, &problem);
    const std::optional<MeshCells> disk = DiskImageCells(DiskImage(), 0, &problem);
    ASSERT_TRUE(rectangle && disk) << problem.toStdString();
    const QString unit = RichUnit(QStringLiteral("erg/cm^2/s/sr"));
    ASSERT_TRUE(unit.contains(QStringLiteral("<sup>")));
    struct Case {
        const char* what;
        std::function<VGLGraphWidget*()> make;
        QStringList names;
    } cases[] = {
        {"a rectangle image",
         [&] {
             return MakeCellContourGraph(nullptr, {QStringLiteral("Intensity (erg/cm<sup>2</sup>), t0001  (1e-09 s)"),
                                                   QStringLiteral("x"), QStringLiteral("y")},
                                         *rectangle, QStringLiteral("Intensity (") + unit + u')', false);
         },
         {"Intensity (erg/cm2), t0001  (1e-09 s)"}},
        {"a disk image",
         [&] {
             return MakeMeshContourGraph(nullptr, {QStringLiteral("Image-point value, t0002  (2e-09 s)"),
                                                   QStringLiteral("x"), QStringLiteral("y")},
                                         *disk, QStringLiteral("Image-point value (") + unit + u')');
         },
         {"Image-point value, t0002  (2e-09 s)"}},
        {"curves",
         [] {
             return MakeLineGraph(nullptr,
                                  {QStringLiteral("Filter signals of run slab"), QStringLiteral("Time (s)"),
                                   QStringLiteral("Signal (erg/cm<sup>2</sup>)")},
                                  {Curve{QStringLiteral("Filter <i>1</i>"), {1, 2}, {3, 4}},
                                   Curve{QStringLiteral("Filter 2"), {1, 2}, {5, 6}}},
                                  false);
         },
         {"Filter signals of run slab, Filter 1", "Filter signals of run slab, Filter 2"}},
        {"a curve the title names",
         [] {
             return MakeLineGraph(nullptr,
                                  {QStringLiteral("Space-integrated spectrum, t0001  (1e-09 s)"),
                                   QStringLiteral("Photon energy (eV)"), QStringLiteral("Flux")},
                                  {Curve{QStringLiteral("t0001  (1e-09 s)"), {1, 2}, {3, 4}}}, true);
         },
         {"Space-integrated spectrum, t0001  (1e-09 s)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<VGLGraphWidget> graph(c.make());
        QStringList names;
        for (const PlotDataBase* plot : graph->GetPlots())
            if (const DataSetBase* set = DataSetOf(plot))
                names.append(set->GetName());
        EXPECT_EQ(names, c.names);
    }
}


// The names of the data sets that View > Data Sets lists on the graph.
QStringList ListedDataSets(VGLGraphWidget& graph)
{
    DlgDatasets* dialog = graph.GetMenuView()->GetDatasetsDialog();
    dialog->FillList();
    const auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("m_lstViewDatasets"));
    QStringList names;
    for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i)
        names.append(list->topLevelItem(i)->text(0));
    return names;
}

// The table data sets that the graph's plots draw, which a data-set list
// shows.
QList<const DataSet*> ShownTableSets(const VGLGraphWidget& graph)
{
    QList<const DataSet*> sets;
    for (const PlotDataBase* plot : graph.GetPlots())
        if (const auto* set = dynamic_cast<const DataSet*>(DataSetOf(plot)); set != nullptr && !sets.contains(set))
            sets.append(set);
    return sets;
}

QStringList NamesOf(const QList<const DataSet*>& sets)
{
    QStringList names;
    for (const DataSet* set : sets)
        names.append(set->GetName());
    return names;
}

// A run opens on the spectra of all its steps; a step's own spectrum view
// then shows the same curve from the same data set and lists it alone; an
// image lists no spectrum; and the data sets go with the last view that
// shows them.
TEST(ViewerDataSetLists, EachViewListsWhatItShowsAndACurveIsOneDataSet)
{
    PlotTestApplication();
    const std::filesystem::path slab = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(slab.empty());
    QList<int> madeIds;
    {
        ViewerWindow window;
        ASSERT_TRUE(window.OpenRun(Q(slab)));
        window.WaitUntilStepsRead();
        VGLGraphWidget* allSteps = window.CurrentGraph();
        ASSERT_NE(allSteps, nullptr);
        const QList<const DataSet*> allStepsSets = ShownTableSets(*allSteps);
        ASSERT_EQ(allStepsSets.size(), 2) << "one curve per step";
        EXPECT_EQ(ListedDataSets(*allSteps), NamesOf(allStepsSets));

        QTreeWidgetItem* firstStep = Top(*window.RunTree(), QStringLiteral("t0001"));
        ShowEntry(window, Child(firstStep, QStringLiteral("Spectrum")));
        VGLGraphWidget* spectrum = window.CurrentGraph();
        ASSERT_NE(spectrum, nullptr);
        ASSERT_NE(spectrum, allSteps);
        const QList<const DataSet*> spectrumSets = ShownTableSets(*spectrum);
        ASSERT_EQ(spectrumSets.size(), 1);
        EXPECT_EQ(spectrumSets.front(), allStepsSets.front()) << "the first step's curve is made once";
        EXPECT_EQ(ListedDataSets(*spectrum), NamesOf(spectrumSets));
        const auto* curve = qobject_cast<const VPlotData*>(spectrum->GetPlots().value(0));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetLegendText(), QStringLiteral("t0001  (0 s)"));

        ShowEntry(window, Child(firstStep, QStringLiteral("Detector image")));
        VGLGraphWidget* image = window.CurrentGraph();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ListedDataSets(*image), QStringList()) << "an image shows no table data set";
        for (const DataSet* set : allStepsSets)
            madeIds.append(set->GetId());
        for (const PlotDataBase* plot : image->GetPlots())
            madeIds.append(plot->GetDataSetId());
        for (int id : madeIds)
            EXPECT_NE(FindDataSetById(id), nullptr);
    }
    for (int id : madeIds)
        EXPECT_EQ(FindDataSetById(id), nullptr) << "data set " << id << " outlived the views that showed it";
}

}  // namespace
}  // namespace didevod::test
