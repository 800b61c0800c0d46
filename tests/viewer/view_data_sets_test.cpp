// The data sets of the viewer's graphs: each named after what it shows in
// plain text, as data-set lists and exports show it.

#include "plot/contour_plot.h"
#include "plot/data_set_base.h"
#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/image_plane_pixels.h"
#include "viewer/contour_cells.h"
#include "viewer/result_graphs.h"


#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace didevod::test {
namespace {

constexpr double kSpacing = 1e-4;  // cm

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

}  // namespace
}  // namespace didevod::test
