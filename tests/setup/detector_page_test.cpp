/*
 * Drives the detector setup page through its widgets as a user would and checks what reaches the
 * workspace, which messages appear and how the controls look. A test usually seeds the stored
 * DetectorRunParams, loads the page with Show, edits widgets by object name, then calls
 * StorePageParams and compares the returned error count, the collected messages and the stored
 * record. The fixture owns a fake main window holding the workspace, and registers a backlighter
 * page there because the stored projection depends on it. Many tests loop over a table of cases
 * within one fixture, so what an accepted case stores is what the next Show loads.
 */
#include "setup/backlighter_params_wgt_impl.h"
#include "setup/detector_params_wgt_impl.h"
#include "setup/filter_resp_func_dlg_impl.h"

#include "tests/setup/page_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace didevod::test {
namespace {

// These texts are compared whole with the messages shown, so the line breaks inside the odd-count
// texts count as much as the words.
const QString kVerticalAlongSight = QStringLiteral("Detector vertical cannot align with a perpendicular axis.");
const QString kDetectorOnCenter = QStringLiteral("Center of detector is at the center of projection.");
const QString kOddHorizontal = QStringLiteral("This partial image must have an odd number\nof horizontal LOS");
const QString kOddVertical = QStringLiteral("This partial image must have an odd number\nof vertical LOS");

// Chooses a combo item as the user does: the item becomes current and the
// combo reports it activated.
void Choose(QWidget* page, const char* comboName, int item)
{
    // QComboBox emits activated only for a user's pick, not for setCurrentIndex, so without the
    // explicit emit a handler connected to that signal would not run.
    auto* combo = Child<QComboBox>(page, comboName);
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

void Press(QWidget* page, const char* buttonName)
{
    QTest::mouseClick(Child<QPushButton>(page, buttonName), Qt::LeftButton);
}

QStringList ListRows(QWidget* page, const char* listName)
{
    return FirstColumnTexts(Child<QTreeWidget>(page, listName));
}

// Walks the records in list order and keeps duplicates, so a comparison with the result checks
// order and repetition too; an empty list gives an empty result.
QStringList Paths(const LinkedList<FilterRespFnRecord>& list)
{
    QStringList paths;
    for (const FilterRespFnRecord* record = list.head(); record != nullptr; record = record->next)
        paths << record->filePath;
    return paths;
}

// Takes the colour from a fresh button that no page has touched, so the expected value follows the
// palette of the platform running the tests instead of a fixed colour.
QColor NormalButtonColor()
{
    QPushButton probe;
    return probe.palette().color(QPalette::Button);
}

// Fixture with a new workspace and page for each test. Members are destroyed in reverse order of
// declaration, so the page goes before the backlighter, and both go before the main window they
// were built with.
class DetectorPageTest : public ::testing::Test {
public:
    DetectorPageTest()
    {
        // The window is given a plain pointer while the fixture keeps ownership. The backlighter
        // is registered before the detector page is built, so it can be found from the start.
        mainWindow.pages.Set(SetupPageId::Backlighter, backlighter.get());
        page = std::make_unique<DetectorParamsWgtImpl>(nullptr, mainWindow);
    }
    // The destructor body runs before any member is destroyed, so the window's entry is cleared
    // while the backlighter still exists and is not left pointing at a deleted page.
    ~DetectorPageTest() override { mainWindow.pages.Set(SetupPageId::Backlighter, nullptr); }

    // Refers to the live workspace record, so the same call seeds values before Show and reads
    // results after a store.
    DetectorRunParams& Stored() { return mainWindow.Params().detector; }
    QWidget* Page() { return page.get(); }

    // Loads the widgets from the workspace again, dropping edits that were not stored. ASSERT_EQ
    // returns only from this helper, so after a failed load the calling test still runs on.
    void Show() { ASSERT_EQ(mainWindow.ShowAsHost(*page), 0); }

    // The first three texts place the detector, the last three the center of projection. The
    // orientation chosen on the page decides whether they mean X, Y, Z or R, theta, phi.
    void TypePositions(const QString& d1, const QString& d2, const QString& d3, const QString& c1, const QString& c2,
                       const QString& c3)
    {
        TypeInto(Page(), "m_detectorPos1Edit", d1);
        TypeInto(Page(), "m_detectorPos2Edit", d2);
        TypeInto(Page(), "m_detectorPos3Edit", d3);
        TypeInto(Page(), "m_centerOfProjPos1Edit", c1);
        TypeInto(Page(), "m_centerOfProjPos2Edit", c2);
        TypeInto(Page(), "m_centerOfProjPos3Edit", c3);
    }

    // Answers the response-file dialog that the next click opens.
    void WillAnswerDialog(const QString& typed, const char* button)
    {
        // The answer runs later, inside the click that opens the dialog, so it has to be queued
        // before that click and captures the typed text by value.
        mainWindow.WillRunDialog([this, typed, button](QDialog& dialog) {
            EXPECT_EQ(&dialog, &page->ResponseFnDialog());
            // Titles are gathered in opening order, cancelled dialogs included, so a test can
            // check which list each one was opened for.
            captions << dialog.windowTitle();
            TypeInto(&dialog, "m_filterRespFnFilepathEdit", typed);
            Click(&dialog, button);
        });
    }

    // Declared first because the initializer of backlighter below already uses it.
    FakeMainWindow mainWindow;
    PageMessages messages;
    std::unique_ptr<BacklighterParamsWgtImpl> backlighter =
        std::make_unique<BacklighterParamsWgtImpl>(nullptr, mainWindow);
    std::unique_ptr<DetectorParamsWgtImpl> page;
    QStringList captions;
};

// The line of sight is the detector position minus the center of projection, and the chosen
// vertical axis may not lie along it. From (0, 3, 1) to (0, -2, 1) the difference is (0, 5, 0), so
// vertical 1 is refused and vertical 2 is stored. In spherical input, R 10 with theta 180 points
// along negative Z, and theta 90 with phi 0 along X. Coinciding points have no direction and get a
// message of their own, as does R 0 whatever the angles.
TEST_F(DetectorPageTest, GeometryCheckRefusesAnImpossibleLineOfSight)
{
    const struct {
        const char* orientation;
        const char* detector[3];
        const char* center[3];
        // Both the combo index and the stored alignment code: 0 is X, 1 is Y and 2 is Z.
        int vertical;
        QString message;  // empty: stored
        const char* focus;
    } cases[] = {
        {"m_cartesianOrientRadio", {"0", "0", "10"}, {"0", "0", "0"}, 2, kVerticalAlongSight, "m_imagePlaneVerticalCombo"},
        {"m_cartesianOrientRadio", {"0", "0", "10"}, {"0", "0", "0"}, 0, QString(), nullptr},
        {"m_cartesianOrientRadio", {"5", "0", "0"}, {"-5", "0", "0"}, 0, kVerticalAlongSight, "m_imagePlaneVerticalCombo"},
        {"m_cartesianOrientRadio", {"0", "3", "1"}, {"0", "-2", "1"}, 1, kVerticalAlongSight, "m_imagePlaneVerticalCombo"},
        {"m_cartesianOrientRadio", {"0", "3", "1"}, {"0", "-2", "1"}, 2, QString(), nullptr},
        {"m_sphericalOrientRadio", {"10", "180", "0"}, {"0", "0", "0"}, 2, kVerticalAlongSight, "m_imagePlaneVerticalCombo"},
        {"m_sphericalOrientRadio", {"10", "90", "0"}, {"0", "0", "0"}, 0, kVerticalAlongSight, "m_imagePlaneVerticalCombo"},
        {"m_cartesianOrientRadio", {"1", "2", "3"}, {"1", "2", "3"}, 2, kDetectorOnCenter, "m_detectorPos1Edit"},
        {"m_sphericalOrientRadio", {"0", "40", "10"}, {"0", "0", "0"}, 0, kDetectorOnCenter, "m_detectorPos1Edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + c.detector[0] + "," + c.detector[1] + "," + c.detector[2] +
                     " vertical " + std::to_string(c.vertical));
        // The workspace still holds what the last accepted case stored, so orientation, both
        // positions and the vertical are all set anew after loading.
        Show();
        messages.texts.clear();
        page->show();
        Click(Page(), c.orientation);
        TypePositions(QString::fromLatin1(c.detector[0]), QString::fromLatin1(c.detector[1]),
                      QString::fromLatin1(c.detector[2]), QString::fromLatin1(c.center[0]),
                      QString::fromLatin1(c.center[1]), QString::fromLatin1(c.center[2]));
        Choose(Page(), "m_imagePlaneVerticalCombo", c.vertical);
        const int errors = page->StorePageParams(false);
        if (c.message.isEmpty()) {
            EXPECT_EQ(errors, 0);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(Stored().imagePlaneAlignmentID, c.vertical);
        } else {
            EXPECT_EQ(errors, 1);
            EXPECT_EQ(messages.texts, QStringList{c.message});
            // focusWidget reports the child of the page that last took the focus, so the check
            // does not need the test window to be the active one.
            EXPECT_EQ(page->focusWidget(), Child<QWidget>(Page(), c.focus));
        }
    }
}

// Left and right halves split the columns, top and bottom halves split the rows, and quadrants
// split both. An odd count such as 11 has a middle line with five on either side; 10 has none. A
// 10 by 11 image is therefore refused for the left half but accepted for the top half, and the
// whole image takes any parity.
TEST_F(DetectorPageTest, PartialImagesNeedAnOddCountAcrossTheSplit)
{
    const struct {
        const char* columns;
        const char* rows;
        const char* portionButton;
        // Compared only in the accepted cases; in the refused rows it merely records the code that
        // belongs to the button.
        int portion;
        QStringList messages;
    } cases[] = {
        {"10", "11", "m_portionCompHalfLeftButton", 1, {kOddHorizontal}},
        {"10", "11", "m_portionCompHalfRightButton", 2, {kOddHorizontal}},
        {"10", "11", "m_portionCompHalfTopButton", 3, {}},
        {"11", "10", "m_portionCompHalfBottomButton", 4, {kOddVertical}},
        {"10", "10", "m_portionCompQuadUpperLeftButton", 5, {kOddHorizontal, kOddVertical}},
        {"11", "10", "m_portionCompQuadLowerRightButton", 8, {kOddVertical}},
        {"11", "11", "m_portionCompQuadLowerLeftButton", 6, {}},
        {"10", "10", "m_portionCompWholeButton", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portionButton);
        Show();
        messages.texts.clear();
        TypeInto(Page(), "m_horizLOSCountEdit", QString::fromLatin1(c.columns));
        TypeInto(Page(), "m_vertLOSCountEdit", QString::fromLatin1(c.rows));
        Press(Page(), c.portionButton);
        const int errors = page->StorePageParams(false);
        EXPECT_EQ(messages.texts, c.messages);
        // A refused quadrant can show two messages, one per direction, yet the store still returns
        // 1, so the result is not a count of messages.
        EXPECT_EQ(errors, c.messages.isEmpty() ? 0 : 1);
        if (c.messages.isEmpty()) {
            EXPECT_EQ(Stored().portionToComputeID, c.portion);
        }
    }
}

TEST_F(DetectorPageTest, TheChosenPortionButtonAloneIsGrey)
{
    Show();
    const char* const buttons[] = {
        "m_portionCompWholeButton",         "m_portionCompHalfLeftButton",      "m_portionCompHalfRightButton",
        "m_portionCompHalfTopButton",       "m_portionCompHalfBottomButton",    "m_portionCompQuadUpperLeftButton",
        "m_portionCompQuadLowerLeftButton", "m_portionCompQuadUpperRightButton", "m_portionCompQuadLowerRightButton",
    };
    const QColor normal = NormalButtonColor();
    // Two buttons are pressed in turn so that the second round also shows the first one going back
    // to its normal colour.
    for (const char* chosen : {"m_portionCompQuadUpperRightButton", "m_portionCompHalfLeftButton"}) {
        Press(Page(), chosen);
        for (const char* button : buttons) {
            // One side is made a std::string so that the names are compared by their text and not
            // by pointer.
            const QColor expected = std::string(button) == chosen ? QColor(150, 150, 150) : normal;
            EXPECT_EQ(Child<QPushButton>(Page(), button)->palette().color(QPalette::Button), expected)
                << chosen << " chosen, " << button;
        }
    }
}

// Samples single pixels of the drawn icons. The point at a quarter of the height lies halfway
// between the top edge and the centre, where only the symmetric face has its radius line; the
// point 8 pixels below the centre must be transparent on both.
TEST_F(DetectorPageTest, TheCircleFacesAreRingsAndOneHasARadius)
{
    Show();
    const struct {
        const char* button;
        bool radius;
    } cases[] = {{"m_wholeCircleButton", false}, {"m_symCircleButton", true}};
    for (const auto& c : cases) {
        auto* button = Child<QPushButton>(Page(), c.button);
        const QImage face = button->icon().pixmap(button->iconSize()).toImage();
        const int w = face.width();
        const int h = face.height();
        // The fixed offsets used below, such as 3 pixels in from the left for the ring, fit only a
        // face of this width, so another size stops the test here.
        ASSERT_EQ(w, 44) << c.button;
        EXPECT_EQ(face.pixelColor(w / 2, h / 2 + 8).alpha(), 0) << c.button << ": inside the ring, below the centre";
        EXPECT_EQ(face.pixelColor(1, 1).alpha(), 0) << c.button << ": outside the ring";
        EXPECT_EQ(face.pixelColor(3, h / 2), QColor(Qt::black)) << c.button << ": on the ring";
        EXPECT_EQ(face.pixelColor(w / 2, h / 4).alpha(), c.radius ? 255 : 0) << c.button << ": on the radius";
    }
}

// A whole circle with more than one angle needs at least two radial pixels and is stored as 9.
// With a single angle it is stored as 10, the same code as the symmetric circle, and one radial
// pixel is then enough. The symmetric circle ignores the angular count: 4 by 1 is accepted there
// but refused for the whole circle.
TEST_F(DetectorPageTest, DiskCountsDecideTheCircleMode)
{
    const struct {
        const char* circleButton;
        const char* angular;
        const char* radial;
        int storedMode;  // 0: refused
        QString message;
    } cases[] = {
        {"m_wholeCircleButton", "1", "1", 10, {}},
        {"m_wholeCircleButton", "4", "1", 0,
         QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Radial\n\nAllowable range =  [ 2 , 10000 ]")},
        {"m_wholeCircleButton", "4", "2", 9, {}},
        {"m_symCircleButton", "4", "1", 10, {}},
        {"m_wholeCircleButton", "0", "5", 0,
         QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Angular\n\nAllowable range =  [ 1 , 10000 ]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.circleButton) + " " + c.angular + " " + c.radial);
        Show();
        messages.texts.clear();
        Click(Page(), "m_circleBtn");
        // An earlier case may have stored 10, which can load with the angular field disabled.
        // Choosing the whole circle first opens both counts for typing, and the button under test
        // is clicked afterwards.
        Click(Page(), "m_wholeCircleButton");
        TypeInto(Page(), "m_angleLOSCountEdit", QString::fromLatin1(c.angular));
        TypeInto(Page(), "m_radialLOSCountEdit", QString::fromLatin1(c.radial));
        Click(Page(), c.circleButton);
        const int errors = page->StorePageParams(false);
        if (c.storedMode == 0) {
            EXPECT_EQ(errors, 1);
            EXPECT_EQ(messages.texts, QStringList{c.message});
        } else {
            EXPECT_EQ(errors, 0);
            EXPECT_EQ(Stored().detectorShape, 1);
            EXPECT_EQ(Stored().circularType, c.storedMode);
            // Checked after the store: a whole circle of 1 by 1 is stored as 10, but its own
            // button must stay marked, not the symmetric one.
            EXPECT_EQ(Child<QPushButton>(Page(), c.circleButton)->palette().color(QPalette::Button),
                      QColor(150, 150, 150))
                << "the button chosen stays marked";
        }
    }
}

// Unknown codes are treated in two ways. Circle mode 7 and the two combo codes are replaced by
// values the page can show, while portion 12 marks no button as chosen and is written back
// unchanged.
TEST_F(DetectorPageTest, StoredCodesOutsideTheirListsLoadSafely)
{
    Stored().detectorShape = 1;
    Stored().circularType = 7;
    Stored().portionToComputeID = 12;
    Stored().spatialResolvedSpect = 9;
    Stored().crystalOrientation = -4;
    Show();
    EXPECT_FALSE(Child<QLineEdit>(Page(), "m_angleLOSCountEdit")->isEnabled()) << "mode 7 loads as a sector";
    EXPECT_EQ(Child<QPushButton>(Page(), "m_portionCompWholeButton")->palette().color(QPalette::Button),
              NormalButtonColor());
    ASSERT_EQ(page->StorePageParams(false), 0);
    EXPECT_EQ(Stored().circularType, 10);
    EXPECT_EQ(Stored().portionToComputeID, 12);
    EXPECT_EQ(Stored().spatialResolvedSpect, Child<QComboBox>(Page(), "m_spatiallyResolveCombo")->currentIndex());
    // An index of -1 means that a combo has no current item, and the comparison above would accept
    // it on both sides, so it is ruled out separately.
    EXPECT_GE(Stored().spatialResolvedSpect, 0);
    EXPECT_GE(Stored().crystalOrientation, 0);
}

// Covers values just past a limit, such as 10001 pixels against 10000, and the limit itself, since
// a width of 0 is accepted. The text inf converts to a number and so fails on range, while x fails
// on conversion.
TEST_F(DetectorPageTest, NumbersOutsideTheirRangesAreRefused)
{
    const struct {
        const char* edit;
        const char* typed;
        QString message;
    } cases[] = {
        {"m_imageWidthEdit", "0", {}},
        {"m_imageHeightEdit", "-1",
         QStringLiteral("Value out of range.\n\nAt Label:  Detector height\n\nAllowable range =  [ 0 , 1e+20 ]")},
        {"m_horizLOSCountEdit", "10001",
         QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Horizontal\n\nAllowable range =  [ 1 , 10000 ]")},
        {"m_detectorPos2Edit", "inf",
         QStringLiteral("Value out of range.\n\nAt Label:  Detector:\n\nAllowable range =  [ -1e+20 , 1e+20 ]")},
        {"m_schLaserWavelengthEdit", "0",
         QStringLiteral("Value out of range.\n\nAt Label:  Laser Wavelength:\n\nAllowable range =  [ 1e-20 , 1e+20 ]")},
        {"m_detectorRadiusEdit", "x",
         QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Detector radius")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Show();
        messages.texts.clear();
        // The radius is checked for the circular shape, the width and pixel counts for the
        // rectangle, so the shape is chosen to suit the field under test.
        Click(Page(), c.edit == std::string("m_detectorRadiusEdit") ? "m_circleBtn" : "m_rectBtn");
        // The wavelength is typed only while an image that needs it is chosen.
        Child<QCheckBox>(Page(), "m_shadowgraphyCheckBox")->setChecked(true);
        TypeInto(Page(), c.edit, QString::fromLatin1(c.typed));
        const int errors = page->StorePageParams(false);
        EXPECT_EQ(errors, c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(messages.texts.size(), 1);
            // Only the beginning is compared; text that follows it in the message does not matter
            // here.
            EXPECT_TRUE(messages.texts[0].startsWith(c.message)) << messages.texts[0].toStdString();
        }
    }
    // The zero width accepted in the first case was stored, and the refused cases after it left it
    // in place.
    EXPECT_EQ(Stored().detectorWidth, 0.0);
}

// A Bragg angle of 90 lies above the limit of 89.9. With the crystal projection chosen the store
// is refused, and neither the angle nor the projection is written. With projection 0 the same text
// is ignored: the store succeeds and the angle stays at 80.
TEST_F(DetectorPageTest, CrystalFieldsCountOnlyForTheCrystalProjection)
{
    const QString refusal =
        QStringLiteral("Value out of range.\n\nAt Label:  Bragg angle:\n\nAllowable range =  [ 0.1 , 89.9 ]");
    const struct {
        int projection;
        int errors;
        double storedBragg;
        int storedProjection;
    } cases[] = {{2, 1, 80, 0}, {0, 0, 80, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projection);
        Show();
        messages.texts.clear();
        Choose(Page(), "m_imagePlaneProjectionCombo", c.projection);
        // isVisibleTo asks whether the group would be visible if the page were, so the answer does
        // not depend on the page being on screen.
        EXPECT_EQ(Child<QWidget>(Page(), "m_sphCrystalParamsGroupBox")->isVisibleTo(Page()), c.projection == 2);
        TypeInto(Page(), "m_braggAngleLineEdit", QStringLiteral("90"));
        EXPECT_EQ(page->StorePageParams(false), c.errors);
        EXPECT_EQ(messages.texts, c.errors ? QStringList{refusal} : QStringList{});
        EXPECT_EQ(Stored().braggAngle, c.storedBragg);
        EXPECT_EQ(Stored().projectionGeometry, c.storedProjection);
    }
    Choose(Page(), "m_imagePlaneProjectionCombo", 2);
    TypeInto(Page(), "m_braggAngleLineEdit", QStringLiteral("45.5"));
    ASSERT_EQ(page->StorePageParams(false), 0);
    EXPECT_EQ(Stored().braggAngle, 45.5);
    // Combo index and stored code differ here: item 1 covers the codes 1 and 2, which moves the
    // crystal projection, item 2, to code 3.
    EXPECT_EQ(Stored().projectionGeometry, 3);
}

TEST_F(DetectorPageTest, PointProjectionFollowsTheBacklighterChoice)
{
    auto* uniform = Child<QRadioButton>(backlighter.get(), "m_uniformBLBtn");
    for (const bool uniformOn : {true, false}) {
        SCOPED_TRACE(uniformOn);
        Show();
        Choose(Page(), "m_imagePlaneProjectionCombo", 1);
        EXPECT_EQ(Child<QLabel>(Page(), "m_centerOfProjPosLabel")->text(), QStringLiteral("Position of backlighter:"));
        // Qt does not let the checked button of an auto-exclusive group be unchecked directly, so
        // the exclusivity is lifted for the change and then restored.
        uniform->setAutoExclusive(false);
        uniform->setChecked(uniformOn);
        uniform->setAutoExclusive(true);
        // The backlighter button was changed after the projection item was chosen, so the stored
        // code has to follow its state at the time of the store.
        ASSERT_EQ(page->StorePageParams(false), 0);
        EXPECT_EQ(Stored().projectionGeometry, uniformOn ? 1 : 2);
        // Moves the combo away without storing, so that the item seen after the next Show can only
        // come from the workspace. Codes 1 and 2 must both load as item 1.
        Choose(Page(), "m_imagePlaneProjectionCombo", 0);
        Show();
        EXPECT_EQ(Child<QComboBox>(Page(), "m_imagePlaneProjectionCombo")->currentIndex(), 1);
    }
}

// With geometry type 4 the box is disabled but keeps its tick, and the store writes 0 in spite of
// it; with type 5 the tick is stored as 1.
TEST_F(DetectorPageTest, SchlierenNeedsAGeometryOtherThanTwoDimensionalXY)
{
    const struct {
        int geometryType;
        bool enabled;
        int stored;
    } cases[] = {{4, false, 0}, {5, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometryType);
        mainWindow.Params().geometry.geometryType = c.geometryType;
        Stored().computeSchlierenImage = 1;
        Show();
        auto* schlieren = Child<QCheckBox>(Page(), "m_schlierenCheckBox");
        EXPECT_EQ(schlieren->isEnabled(), c.enabled);
        EXPECT_TRUE(schlieren->isChecked());
        ASSERT_EQ(page->StorePageParams(false), 0);
        EXPECT_EQ(Stored().computeSchlierenImage, c.stored);
    }
}

// Either image needs the laser wavelength, but only schlieren needs the slit. The page is loaded
// once, so the controls must follow the check boxes as they change; setChecked emits toggled but
// not clicked.
TEST_F(DetectorPageTest, ElectronDensityControlsFollowTheImagesChosen)
{
    const struct {
        bool schlieren;
        bool shadowgraphy;
        bool wavelength;
        bool slit;
    } cases[] = {{false, false, false, false}, {false, true, true, false}, {true, false, true, true}, {true, true, true, true}};
    Show();
    for (const auto& c : cases) {
        Child<QCheckBox>(Page(), "m_schlierenCheckBox")->setChecked(c.schlieren);
        Child<QCheckBox>(Page(), "m_shadowgraphyCheckBox")->setChecked(c.shadowgraphy);
        EXPECT_EQ(Child<QLineEdit>(Page(), "m_schLaserWavelengthEdit")->isEnabled(), c.wavelength);
        EXPECT_EQ(Child<QComboBox>(Page(), "m_schAlignSlitWithCombo")->isEnabled(), c.slit);
    }
}

// The numbers stay and only their meaning changes: 1, 1, 1 turns from X, Y, Z into a radius of 1
// cm with both angles 1 degree. A conversion would have given a radius of about 1.73 and angles of
// about 54.7 and 45 degrees.
TEST_F(DetectorPageTest, SwitchingOrientationRelabelsWithoutConverting)
{
    Stored().orientationGeometryID = 0;
    Stored().detectorPos = {1, 1, 1};
    Show();
    EXPECT_EQ(Child<QLabel>(Page(), "m_pos1_label")->text(), QStringLiteral("X (cm):"));
    Click(Page(), "m_sphericalOrientRadio");
    for (const char* edit : {"m_detectorPos1Edit", "m_detectorPos2Edit", "m_detectorPos3Edit"})
        EXPECT_EQ(Child<QLineEdit>(Page(), edit)->text(), QStringLiteral("1")) << edit;
    EXPECT_EQ(Child<QLabel>(Page(), "m_pos1_label")->text(), QStringLiteral("R (cm):"));
    EXPECT_EQ(Child<QLabel>(Page(), "m_pos2_label")->text(), QStringLiteral("Theta - polar (deg):"));
    EXPECT_EQ(Child<QLabel>(Page(), "m_pos3_label")->text(), QStringLiteral("Phi - azimuth (deg):"));
    ASSERT_EQ(page->StorePageParams(false), 0);
    EXPECT_EQ(Stored().orientationGeometryID, 1);
}

TEST_F(DetectorPageTest, ResponseFilesAreAddedThroughTheDialog)
{
    Show();
    // The blanks around the name must be gone in the list. The cancelled b.dat leaves no row, and
    // the second a.dat is kept as a duplicate.
    WillAnswerDialog(QStringLiteral("  a.dat  "), "m_okButton");
    Click(Page(), "m_xrdAddButton");
    WillAnswerDialog(QStringLiteral("b.dat"), "m_cancelButton");
    Click(Page(), "m_xrdAddButton");
    WillAnswerDialog(QStringLiteral("a.dat"), "m_okButton");
    Click(Page(), "m_xrdAddButton");
    WillAnswerDialog(QStringLiteral("cam.dat"), "m_okButton");
    Click(Page(), "m_framingCameraAddButton");
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Set XRD Filter Response Function"),
                                     QStringLiteral("Set XRD Filter Response Function"),
                                     QStringLiteral("Set XRD Filter Response Function"),
                                     QStringLiteral("Set Framing Camera Filter Response Function")}));
    EXPECT_EQ(ListRows(Page(), "m_xrdListView"), (QStringList{QStringLiteral("a.dat"), QStringLiteral("a.dat")}));
    EXPECT_EQ(ListRows(Page(), "m_framingCameraListView"), QStringList{QStringLiteral("cam.dat")});
    // Both lists use the same dialog object, so it holds the path typed last, whichever list that
    // was for.
    EXPECT_EQ(page->ResponseFnDialog().GetFilePath(), QStringLiteral("cam.dat"));
    EXPECT_TRUE(Paths(Stored().xrdFiles).isEmpty()) << "the workspace changes only when the page is stored";
    ASSERT_EQ(page->StorePageParams(false), 0);
    EXPECT_EQ(Paths(Stored().xrdFiles), (QStringList{QStringLiteral("a.dat"), QStringLiteral("a.dat")}));
    EXPECT_EQ(Paths(Stored().framingCameraFiles), QStringList{QStringLiteral("cam.dat")});
}

TEST_F(DetectorPageTest, DeleteRemovesExactlyTheSelectedRows)
{
    for (const char* path : {"r0.dat", "r1.dat", "r2.dat", "r3.dat"})
        Stored().xrdFiles.AddNewItem()->filePath = QString::fromLatin1(path);
    Show();
    auto* list = Child<QTreeWidget>(Page(), "m_xrdListView");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Sorting has to stay off so that the order of the rows remains the order of the stored
    // records.
    EXPECT_FALSE(list->isSortingEnabled());
    Click(Page(), "m_xrdDeleteButton");
    EXPECT_EQ(ListRows(Page(), "m_xrdListView").size(), 4) << "nothing selected, nothing deleted";
    // Two rows that are not neighbours are chosen because deleting row 1 moves r3.dat from row 3
    // to row 2; a deletion by the old row numbers would miss it.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    Click(Page(), "m_xrdDeleteButton");
    EXPECT_EQ(ListRows(Page(), "m_xrdListView"), (QStringList{QStringLiteral("r0.dat"), QStringLiteral("r2.dat")}));
    ASSERT_EQ(page->StorePageParams(false), 0);
    EXPECT_EQ(Paths(Stored().xrdFiles), (QStringList{QStringLiteral("r0.dat"), QStringLiteral("r2.dat")}));
    // Rows shown after a store still lead to their records.
    list->topLevelItem(0)->setSelected(true);
    Click(Page(), "m_xrdDeleteButton");
    EXPECT_EQ(ListRows(Page(), "m_xrdListView"), QStringList{QStringLiteral("r2.dat")});
}

// A detector that uses every tab: a partial rectangle of an odd size, a
// spherical position, the crystal projection and both response lists.
void FillFixture(DetectorRunParams& detector)
{
    detector.detectorShape = 0;
    // Both counts are odd because a quadrant with an even count in either direction would be
    // refused by the store.
    detector.pixelCountHoriz = 21;
    detector.pixelCountVert = 11;
    detector.detectorWidth = 0.2;
    detector.detectorHeight = 0.1;
    detector.portionToComputeID = 7;
    detector.spatialResolvedSpect = 3;
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd1.dat");
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd2.dat");
    detector.framingCameraFiles.AddNewItem()->filePath = QStringLiteral("filters/fc_mcp.dat");
    detector.orientationGeometryID = 1;
    // R 50, theta 90 and phi 0 put the detector on the X axis. The Z vertical chosen below is
    // perpendicular to that line of sight, so the geometry check passes.
    detector.detectorPos = {50, 90, 0};
    detector.centerOfProjPos = {0, 0, 0};
    detector.imagePlaneAlignmentID = 2;
    detector.projectionGeometry = 3;
    // Inside the allowed 0.1 to 89.9, which matters because code 3 is the crystal projection and
    // has this field checked.
    detector.braggAngle = 80;
    detector.crystalRadius = 25;
}

// A number wider than its field shows its start: the sign and the leading
// digits, never only the last digits.
TEST_F(DetectorPageTest, ANumberLongerThanItsFieldShowsItsStart)
{
    Stored().detectorPos[0] = -8.190778623577248;
    Stored().centerOfProjPos[1] = 10.260604299770065;
    Show();
    for (const char* name : {"m_detectorPos1Edit", "m_centerOfProjPos2Edit"}) {
        SCOPED_TRACE(name);
        auto* edit = Page()->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr);
        // A QLineEdit scrolls to keep its cursor in view, and setText leaves the cursor at the
        // end, so a long number shows its beginning only once the cursor is back at 0.
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
    // Only the view is cut short: the field still holds every digit.
    EXPECT_EQ(Page()->findChild<QLineEdit*>(QStringLiteral("m_detectorPos1Edit"))->text(),
              QStringLiteral("-8.190778623577248"));
}

TEST_F(DetectorPageTest, AVisitWithoutEditsKeepsTheDetector)
{
    FillFixture(Stored());
    ExpectShowAndStoreKeep(mainWindow, *page, Stored());
    // An unchanged record does not prove that the files were shown, so the rows are read from the
    // list as well.
    EXPECT_EQ(ListRows(Page(), "m_xrdListView"),
              (QStringList{QStringLiteral("filters/xrd1.dat"), QStringLiteral("filters/xrd2.dat")}));
}

// Each case makes one change twice, through the widgets and directly on a separate expected
// record. Comparing the written text of both records then shows that the edit arrived and that no
// other written field moved.
TEST_F(DetectorPageTest, OneEditPerTabChangesOnlyThatField)
{
    const struct {
        const char* what;
        std::function<void(DetectorPageTest&)> edit;
        std::function<void(DetectorRunParams&)> expected;
    } cases[] = {
        {"image plane height",
         [](DetectorPageTest& t) { TypeInto(t.Page(), "m_imageHeightEdit", QStringLiteral("0.35")); },
         [](DetectorRunParams& d) { d.detectorHeight = 0.35; }},
        {"XRD list",
         [](DetectorPageTest& t) {
             Child<QTreeWidget>(t.Page(), "m_xrdListView")->topLevelItem(0)->setSelected(true);
             Click(t.Page(), "m_xrdDeleteButton");
         },
         [](DetectorRunParams& d) { d.xrdFiles.RemoveItem(d.xrdFiles.head()); }},
        {"framing cameras",
         [](DetectorPageTest& t) {
             t.WillAnswerDialog(QStringLiteral("filters/fc2.dat"), "m_okButton");
             Click(t.Page(), "m_framingCameraAddButton");
         },
         [](DetectorRunParams& d) { d.framingCameraFiles.AddNewItem()->filePath = QStringLiteral("filters/fc2.dat"); }},
        {"electron density",
         [](DetectorPageTest& t) {
             // The wavelength field is disabled while neither image is chosen, so the box is
             // ticked before typing.
             Child<QCheckBox>(t.Page(), "m_shadowgraphyCheckBox")->setChecked(true);
             TypeInto(t.Page(), "m_schLaserWavelengthEdit", QStringLiteral("0.532"));
         },
         [](DetectorRunParams& d) {
             d.computeShadowgraphy = 1;
             d.laserWavelength = 0.532;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // FillFixture appends to the lists and sets only some of the fields, so the record goes
        // back to its defaults first; otherwise leftovers of the previous case would carry over.
        Stored().SetDefaults(&mainWindow.Params());
        FillFixture(Stored());
        // Taken before the page is loaded and stored, so it holds the starting state plus the one
        // expected change.
        DetectorRunParams expected;
        expected = Stored();
        c.expected(expected);
        Show();
        c.edit(*this);
        ASSERT_EQ(page->StorePageParams(false), 0);
        EXPECT_EQ(WrittenText(Stored()), WrittenText(expected));
    }
}

}  // namespace
}  // namespace didevod::test
