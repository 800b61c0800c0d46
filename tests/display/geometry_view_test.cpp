// The geometry views without drawing: target sizes and scales, the
// reference lines, the sphere sizes, the crystal geometry, what the views
// own, what a hide resets, and the settings dialog.

#include "setup/los_detector_dlg_impl.h"
#include "setup/view3d_settings.h"
#include "tests/display/geometry_view_fixtures.h"

#include <QApplication>
#include <QGroupBox>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Checks the numbers and state behind the 3D target views without comparing any picture. Most
// tests follow the order the views need: set the geometry kind and the box, call
// ComputeTargetSize, then read sizes or place mesh vertices from them. The parameters belong to
// the main window and are changed through a reference, so a view meets a new unit or crystal
// radius at its next computation. Warnings are collected as texts and compared. The 3D settings
// and the global factor are shared by all views rather than held by one, so a test must not leave
// its settings behind.
class GeometryView : public testing::Test {
protected:
    GeometryView() { params.backlighter.spotRadius = 1.0; }

    // The settings outlive the fixture, so without this reset a transparency or background set by
    // one test would reach the next one.
    ~GeometryView() override { SharedView3DSettings() = View3DSettings(); }

    // Declaration order matters: params refers into mainWindow and the view is constructed with
    // it, so mainWindow must come first. Destruction runs backwards, so the view goes while its
    // window still exists.
    GeometryViewMainWindow mainWindow;
    WorkspaceRunParams& params = mainWindow.Params();
    PageMessages messages;
    Image3DWgt view{nullptr, mainWindow, "image wgt"};
};

TEST_F(GeometryView, TargetSizeAndScaleFollowTheBoxAndTheUnit)
{
    view.SetGeometryKind(4);
    // The extents are 2, 4 and 1. The longest one sets the scale, 1 / 4 = 0.25, and the relative
    // sizes are the extents times that: 0.5, 1 and 0.25.
    view.SetTargetBox(VVector3D(2, 3, 1), VVector3D(0, -1, 0));
    ASSERT_TRUE(view.ComputeTargetSize());
    EXPECT_DOUBLE_EQ(view.GetRelativeX(), 0.5);
    EXPECT_DOUBLE_EQ(view.GetRelativeY(), 1.0);
    EXPECT_DOUBLE_EQ(view.GetRelativeZ(), 0.25);
    EXPECT_DOUBLE_EQ(view.GetViewScale(), 0.25);
    EXPECT_DOUBLE_EQ(view.GetTargetWidth(), 1.0);   // g X with g = 2
    EXPECT_DOUBLE_EQ(view.GetTargetHeight(), 2.0);  // g Y for kind 4

    // In this unit each coordinate counts a hundredfold, so the longest side is 400 and the scale
    // 1 / 400 = 0.0025.
    params.hydrocodeVars.positionUnit = 1;
    ASSERT_TRUE(view.ComputeTargetSize());
    EXPECT_DOUBLE_EQ(view.GetViewScale(), 0.0025);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(GeometryView, GlobalFactorAndHeightFollowTheGeometryKind)
{
    struct Case {
        int kind;
        double g;
        bool heightIsY;
    };
    const Case cases[] = {{1, 2.0, true}, {2, 1.0, false}, {3, 1.0, false}, {4, 2.0, true}, {5, 2.0, false}};
    for (const Case& c : cases) {
        view.SetGeometryKind(c.kind);
        // The relative sizes are 1, 1 and 0.5. Y and Z differ on purpose, so a height taken from
        // the wrong axis shows: kind 4 gives 2 * 1 = 2, kind 5 gives 2 * 0.5 = 1.
        view.SetTargetBox(VVector3D(1, 0.5, 0.25), VVector3D(0, -0.5, -0.25));
        ASSERT_TRUE(view.ComputeTargetSize()) << c.kind;
        EXPECT_EQ(Image3DWgt::GlobalFactor(), c.g) << c.kind;
        const double relative = c.heightIsY ? view.GetRelativeY() : view.GetRelativeZ();
        EXPECT_DOUBLE_EQ(view.GetTargetHeight(), c.g * relative) << c.kind;
    }
}

TEST_F(GeometryView, ATargetWithoutExtentIsRefusedWithAWarning)
{
    view.SetGeometryKind(2);
    // The box has no extent in y, although x and z each span 1.
    view.SetTargetBox(VVector3D(0, 0, 1), VVector3D(-1, 0, 0));
    EXPECT_FALSE(view.ComputeTargetSize());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The plasma target has zero size.")});

    // A planar target at negative coordinates is drawn.
    messages.texts.clear();
    view.SetGeometryKind(1);
    view.SetTargetBox(VVector3D(0, 0.2, 0.2), VVector3D(-2, -0.2, -0.2));
    EXPECT_TRUE(view.ComputeTargetSize());
    // The scale comes from the extent, 0 - (-2) = 2, and not from the upper coordinate, which is 0
    // here.
    EXPECT_DOUBLE_EQ(view.GetViewScale(), 0.5);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(GeometryView, ReferenceLinesTakeTheEngineIndicesOfTheDetector)
{
    params.detector.pixelCountHoriz = 3;
    params.detector.pixelCountVert = 3;
    view.MapLOSButtonsToIndices();
    EXPECT_EQ(view.GetLineIndex(1), 5);
    EXPECT_EQ(view.GetLineIndex(9), 9);
    EXPECT_EQ(view.GetLineIndex(5), 1);

    params.detector.pixelCountHoriz = 5;
    params.detector.pixelCountVert = 4;
    view.MapLOSButtonsToIndices();
    std::vector<int> indices;
    for (int number = 1; number <= 9; ++number)
        indices.push_back(view.GetLineIndex(number));
    EXPECT_EQ(indices, (std::vector<int>{10, 12, 4, 2, 1, 9, 17, 18, 20}));
}

TEST_F(GeometryView, ModesSelectTheReferenceLines)
{
    struct Case {
        int mode;
        std::vector<int> lines;
    };
    // Modes 1 and 7 select just the line of their own number, 10 the corners, 11 the edge centres
    // and 12 all nine. Mode 13 selects none, and neither do the values outside the range, 0 and
    // 14.
    const Case cases[] = {
        {1, {1}},  {7, {7}}, {10, {3, 5, 7, 9}}, {11, {2, 4, 6, 8}}, {12, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {13, {}}, {0, {}}, {14, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Image3DWgt::LinesOfMode(c.mode), c.lines) << c.mode;
    // Colours of a new view: the centre red, edge centres green, corners blue.
    EXPECT_EQ(view.GetLineColor(1), QColor(Qt::red));
    for (int number : {2, 4, 6, 8})
        EXPECT_EQ(view.GetLineColor(number), QColor(Qt::green)) << number;
    for (int number : {3, 5, 7, 9})
        EXPECT_EQ(view.GetLineColor(number), QColor(Qt::blue)) << number;
}

TEST_F(GeometryView, SpheresKeepAMinimumSizeOnScreen)
{
    params.backlighter.supergaussianExponent = 2.0;
    Image3DWgtSphericalXstal crystal(nullptr, mainWindow, "xstal image wgt");
    params.detector.crystalRadius = 10.0;
    for (double exponent : {2.0, 0.0}) {
        params.backlighter.supergaussianExponent = exponent;
        // Planar x 0 .. 1: s = 1, g = 2.
        view.SetGeometryKind(1);
        view.SetTargetBox(VVector3D(1, 0.1, 0.1), VVector3D(0, -0.1, -0.1));
        ASSERT_TRUE(view.ComputeTargetSize());
        // The radius is the same for both exponents because the minimum decides it: 2 / 15, about
        // 0.133. The crystal view has a smaller minimum, 2 / 50 = 0.04.
        EXPECT_DOUBLE_EQ(view.BacklighterSphereRadius(), Image3DWgt::GlobalFactor() / 15) << exponent;

        crystal.SetGeometryKind(1);
        crystal.SetTargetBox(VVector3D(1, 0.1, 0.1), VVector3D(0, -0.1, -0.1));
        ASSERT_TRUE(crystal.ComputeTargetSize());
        EXPECT_DOUBLE_EQ(crystal.GetViewScale(), 0.2);
        EXPECT_DOUBLE_EQ(crystal.BacklighterSphereRadius(), Image3DWgt::GlobalFactor() / 50) << exponent;
    }
}

TEST_F(GeometryView, ViewVolumeOpacityIsTheRestOfTheTransparency)
{
    // Transparency is a percentage, so the opacity is (100 - 85) / 100 = 0.15.
    SharedView3DSettings().transparency = 85;
    EXPECT_DOUBLE_EQ(Image3DWgt::ViewVolumeAlpha(), 0.15);
    SharedView3DSettings().transparency = 0;
    EXPECT_DOUBLE_EQ(Image3DWgt::ViewVolumeAlpha(), 1.0);
}

TEST_F(GeometryView, CrystalViewScalesTheTargetByTheCrystalRadius)
{
    Image3DWgtSphericalXstal crystal(nullptr, mainWindow, "xstal image wgt");
    params.detector.crystalRadius = 10.0;
    crystal.SetGeometryKind(4);
    crystal.SetTargetBox(VVector3D(2, 3, 1), VVector3D(0, -1, 0));
    ASSERT_TRUE(crystal.ComputeTargetSize());
    // The scale is 2 / radius = 2 / 10, whatever the box. The relative sizes are the extents 2, 4
    // and 1 times 0.2, so unlike in the plain view the longest side need not become 1.
    EXPECT_DOUBLE_EQ(crystal.GetViewScale(), 0.2);
    EXPECT_DOUBLE_EQ(crystal.GetRelativeX(), 0.4);
    EXPECT_DOUBLE_EQ(crystal.GetRelativeY(), 0.8);
    EXPECT_DOUBLE_EQ(crystal.GetRelativeZ(), 0.2);
    params.hydrocodeVars.positionUnit = 1;
    ASSERT_TRUE(crystal.ComputeTargetSize());
    // The scale stays tied to the crystal radius, so the unit's factor of 100 shows up in the
    // relative size: 2 * 100 * 0.2 = 40.
    EXPECT_DOUBLE_EQ(crystal.GetRelativeX(), 40.0);

    // The radius is a divisor of the scale, so zero is refused, and a negative one too. Clearing
    // the texts in each pass lets the count show exactly one warning per refusal.
    for (double radius : {0.0, -5.0}) {
        messages.texts.clear();
        params.detector.crystalRadius = radius;
        EXPECT_FALSE(crystal.ComputeTargetSize()) << radius;
        ASSERT_EQ(messages.texts.size(), 1) << radius;
        EXPECT_TRUE(messages.texts.front().contains(QStringLiteral("crystal radius"))) << radius;
    }
}

TEST_F(GeometryView, CrystalGeometryComesFromTheEngineInItsOrder)
{
    Image3DWgtSphericalXstal crystal(nullptr, mainWindow, "xstal image wgt");
    crystal.FetchCrystalGeometry();
    using Point = Image3DWgtSphericalXstal::Point;
    // The four points all differ, so two of them swapped on the way from the engine would be
    // noticed.
    EXPECT_EQ(crystal.GetRowlandCentre(), (Point{1, 2, 0}));
    EXPECT_EQ(crystal.GetReflectionPoint(), (Point{1, 7, 0}));
    EXPECT_EQ(crystal.GetCurvatureCentre(), (Point{1, -3, 0}));
    EXPECT_EQ(crystal.GetSourcePoint(), (Point{-2, 2, 0}));

    // A refusal keeps the last geometry.
    mainWindow.bridge.crystal[0] = {9, 9, 9};
    // A nonzero status makes the engine call fail. The engine's first point was changed
    // beforehand, so a copy made despite the failure would show as (9, 9, 9).
    mainWindow.bridge.losStatus = 1;
    crystal.FetchCrystalGeometry();
    EXPECT_EQ(crystal.GetRowlandCentre(), (Point{1, 2, 0}));
}

TEST_F(GeometryView, TheViewOwnsItsPlotsAndAHideResetsIt)
{
    const TargetFixture target = XYTarget(1);
    // A QPointer turns null when its object is destroyed, which is how the test sees the view
    // delete a plot. The checks follow directly, so deletion has to happen within the call and not
    // later in the event loop.
    QPointer<ImageContourPlot> first = MakeImagePlot(target, view);
    view.SetImagePlot(first);
    QPointer<ImageContourPlot> second = MakeImagePlot(target, view);
    view.SetImagePlot(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view.GetImagePlot(), second.data());
    QPointer<ImageContourPlot> coarse = MakeImagePlot(target, view);
    view.SetCoarseImagePlot(coarse);

    view.SetProjection(2);
    view.SetLOSMode(12);
    view.SetLoaded(true);
    QHideEvent hide;
    // sendEvent delivers the hide at once, without the view ever being shown. Afterwards plain
    // pointers to the plots dangle, and projection and line mode are back at 0 and 1.
    QApplication::sendEvent(&view, &hide);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(coarse.isNull());
    EXPECT_EQ(view.GetImagePlot(), nullptr);
    EXPECT_FALSE(view.IsLoaded());
    EXPECT_EQ(view.GetProjection(), 0);
    EXPECT_EQ(view.GetLOSMode(), 1);
}

TEST_F(GeometryView, ADoubleClickOpensTheSettingsAndTheViewTakesThem)
{
    struct Case {
        int projection;
        bool volumeShown;
        int transparencyAfter;
    };
    // The viewing volume's settings exist only for the orthographic projection.
    for (const Case& c : {Case{0, true, 40}, Case{1, false, 85}}) {
        // Each pass starts from the defaults, with transparency 85; otherwise the 40 accepted in
        // the first pass would hide whether the second one leaves the value alone.
        SharedView3DSettings() = View3DSettings();
        view.SetProjection(c.projection);
        mainWindow.losView3D = &view;
        mainWindow.colors.WillChoose(QColor(10, 20, 30));
        // The steps are only stored here and run when the double click opens the dialog, so they
        // must be registered before the event is sent.
        mainWindow.WillRunDialog([&](QDialog& dialog) {
            auto& settings = static_cast<LOSDetectorDlgImpl&>(dialog);
            EXPECT_EQ(dialog.objectName(), QStringLiteral("LOS_detector_params_dlg"));
            // isVisibleTo asks whether the group would show if the dialog did, so the answer does
            // not depend on the dialog being on screen.
            EXPECT_EQ(settings.findChild<QGroupBox*>("m_detViewVolGroup")->isVisibleTo(&dialog), c.volumeShown);
            settings.OnBackgroundColorBtnClicked();
            // The spin box is set even when its group is hidden. For projection 1 accept must then
            // ignore the 40 and keep 85, while the background is taken in both cases.
            settings.findChild<QSpinBox*>("m_tranparencySpinBox")->setValue(40);
            settings.accept();
        });
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &click);
        EXPECT_TRUE(mainWindow.DialogsUsedUp());
        EXPECT_EQ(SharedView3DSettings().background, QColor(10, 20, 30)) << c.projection;
        EXPECT_EQ(SharedView3DSettings().transparency, c.transparencyAfter) << c.projection;
    }
}

TEST_F(GeometryView, ImagePlacementsPutTheMeshOnTheTargetFaces)
{
    const TargetFixture target = XYTarget(1);
    view.SetGeometryKind(4);
    view.SetTargetBox(target.upper, target.lower);
    ASSERT_TRUE(view.ComputeTargetSize());
    ImageContourPlot* plot = MakeImagePlot(target, view);
    view.SetImagePlot(plot);
    const double g = view.GetTargetWidth();   // 1
    const double h = view.GetTargetHeight();  // 2
    // Node (0, -1) is the lower corner of the box, (2, 3) the upper one.
    const std::vector<double> corners{0, -1, 0, 2, 3, 0};
    struct Case {
        int placement;
        std::vector<double> placed;
    };
    // Placement -1 centres the mesh on both axes. Placements 1 to 4 stand it upright, each a
    // quarter turn about z from the one before. Their height is (y - L.z) / (U.z - L.z) * h - h /
    // 2, so y = -1 gives -1.5 h and y = 3 gives 2.5 h. Placements 0 and 5 do not exist and return
    // no vertices.
    const Case cases[] = {
        {-1, {-g / 2, -h / 2, 0, g / 2, h / 2, 0}},
        // The second coordinate runs over L.z .. U.z = 0 .. 1 for the other placements.
        {-2, {0, -1 * h, 0, g, 3 * h, 0}},
        {1, {-g / 2, 0, -1.5 * h, g / 2, 0, 2.5 * h}},
        {2, {0, -g / 2, -1.5 * h, 0, g / 2, 2.5 * h}},
        {3, {g / 2, 0, -1.5 * h, -g / 2, 0, 2.5 * h}},
        {4, {0, g / 2, -1.5 * h, 0, -g / 2, 2.5 * h}},
        {0, {}},
        {5, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> placed = plot->TransformVertices(&view, corners, c.placement);
        // This has to stop the test on a mismatch, because the loop below indexes both vectors by
        // the size of one.
        ASSERT_EQ(placed.size(), c.placed.size()) << c.placement;
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i], c.placed[i], 1e-12) << c.placement << " component " << i;
    }
}

TEST_F(GeometryView, CylindricalPlacementRunsFromTheAxisToTheRim)
{
    // Radii 0.25 .. 1 and z -0.5 .. 0.5; after the shift by G / 2 the
    // innermost radius lies on the axis and the outermost at x = G.
    view.SetGeometryKind(5);
    view.SetTargetBox(VVector3D(1, 1, 0.5), VVector3D(0.25, 0, -0.5));
    ASSERT_TRUE(view.ComputeTargetSize());
    ImageContourPlot* plot = MakeImagePlot(RZTarget(), view);
    view.SetImagePlot(plot);
    const double g = view.GetTargetWidth();
    // The radii 0.25 and 1 are stretched over the full width, to -g / 2 and g / 2, so the hollow
    // core is not kept to scale.
    const std::vector<double> placed = plot->TransformVertices(&view, {0.25, -0.5, 0, 1.0, 0.5, 0}, 1);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_NEAR(placed[0] + g / 2, 0.0, 1e-12);
    EXPECT_NEAR(placed[3] + g / 2, g, 1e-12);
    EXPECT_NEAR(placed[2], -view.GetTargetHeight() / 2, 1e-12);
    EXPECT_NEAR(placed[5], view.GetTargetHeight() / 2, 1e-12);

    // An RZ box without height places nothing (no NaN vertices).
    view.SetTargetBox(VVector3D(1, 1, 0.5), VVector3D(0.25, 0, 0.5));
    // ComputeTargetSize is not repeated after the box changed, so the empty result must follow
    // from the box alone, whose z extent is 0.5 - 0.5 = 0.
    EXPECT_TRUE(plot->TransformVertices(&view, {0.25, 0.5, 0}, 1).empty());
}

}  // namespace
}  // namespace didevod::test
