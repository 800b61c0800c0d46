/*
 * Drives a detector parameter set through its life: reading section text in formats 4 and 5,
 * writing it back, filling the engine's input record, and validating values and response files.
 * The section text is assembled from string fragments joined in the order the reader expects, with
 * one fragment swapped between the two formats. Tests share a fixture holding a whole parameter
 * set, because the detector's checks also consult the workspace directory, the backlighter and the
 * geometry. Warnings, questions and file prompts land in a capturing sink, so a test compares both
 * the return code and the exact messages. Return codes are 0 for success and 1 for failure
 * throughout, and loops clear the sink's lists before a case whose messages they compare.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using didevod::test::CapturingSink;
using didevod::test::OutOfRangeWarning;
using didevod::test::ReadSection;
using didevod::test::SectionText;

// Opens the section in both formats. The pixel counts 20 and 10 matter beyond their own fields:
// format 4 multiplies them by the pixel sizes to get the detector's size.
const std::string kPositions = "   Orientation geometry ID   = 1\n"
                               "   Detector pos 1            = 10\n"
                               "   Detector pos 2            = 0\n"
                               "   Detector pos 3            = -2\n"
                               "   Center of Proj pos 1      = 0\n"
                               "   Center of Proj pos 2      = 0.5\n"
                               "   Center of Proj pos 3      = 0\n"
                               "   Pixel count horiz.        = 20\n"
                               "   Pixel count vert.         = 10\n";
// Stands between the positions and the projection lines in format 4 only. With 20 by 10 pixels it
// gives a width of 20 * 0.01 = 0.2 and a height of 10 * 0.02 = 0.2.
const std::string kOldPixelSizes = "   Pixel width               = 0.01\n"
                                   "   Pixel height              = 0.02\n";
// Takes the place of the pixel sizes in format 5, which stores the detector's size directly and
// adds the disk's counts, radius, shape and type.
const std::string kDiskLines = "   Pixel count radial        = 8\n"
                               "   Pixel count angular       = 12\n"
                               "   Detector width            = 0.2\n"
                               "   Detector height           = 0.1\n"
                               "   Detector radius           = 0.3\n"
                               "   Detector shape            = 1\n"
                               "   Circular type             = 10\n";
// Values here are picked to differ from one another where possible, so that a reader taking lines
// in the wrong order fails the field checks.
const std::string kProjection = "   Projection geometry       = 1\n"
                                "   Image plane alignment ID  = 0\n"
                                "   Portion to compute ID     = 7\n"
                                "   Spatial resolved spect.   = 3\n"
                                "   Spectrum per pixel        = 1\n";
const std::string kResponse = "   XRD resistence            = 75\n"
                              "   XRD effective area        = 0.25\n"
                              "   Compute Schlieren image   = 1\n"
                              "   Compute shadowgraphy      = 1\n"
                              "   Schlieren image alignment = 1\n"
                              "   E dens laser wavelength   = 0.53\n"
                              "   Bragg angle (degrees)     = 70\n"
                              "   Crystal radius (cm)       = 20\n"
                              "   BackL-Xstal-Det orient.   = 2\n";
// Each count line must be followed by exactly that many path lines. The first path carries extra
// blanks on both sides, which the reader has to strip: the test of format 5 expects plain
// "filters/fc.dat".
const std::string kFiles = "  Number of framing camera filter response functions = 1\n"
                           "    Resp. function filepath    =  filters/fc.dat \n"
                           "  Number of XRD filter response functions = 2\n"
                           "    Resp. function filepath    = filters/xrd1.dat\n"
                           "    Resp. function filepath    = filters/xrd2.dat\n";

// Appends at the tail, so files keep the order of the calls; the export test relies on this when
// it looks at slots 0 and 1.
void AddFile(LinkedList<FilterRespFnRecord>& list, const QString& path)
{
    list.AddNewItem()->filePath = path;
}

// GoogleTest builds a new fixture for each test, so changes to the set or the sink don't carry
// over between tests. Within one test they do, which is why the loops reset what they use.
class WorkspaceDetectorTest : public ::testing::Test {
protected:
    DetectorRunParams& detector() { return set->detector; }

    // Replaces the record before exporting, so a field the export skips shows a new record's value
    // and not one left by an earlier call. Pointers or references into the old record are invalid
    // afterwards.
    int Export()
    {
        record = std::make_unique<EngineInputRecord>();
        return detector().LoadRunParamsToStruct(*record);
    }

    // Declared before the set and therefore destroyed after it, so the sink is in place for the
    // set's whole lifetime.
    CapturingSink sink;
    std::unique_ptr<WorkspaceRunParams> set = didevod::test::NewSet();
    // Made here as well as in Export(), so that the pointer is valid even in a test that reads the
    // record without exporting first.
    std::unique_ptr<EngineInputRecord> record = std::make_unique<EngineInputRecord>();
};

TEST_F(WorkspaceDetectorTest, FormatFourGivesPixelSizesOfARectangle)
{
    ASSERT_EQ(ReadSection(detector(), kPositions + kOldPixelSizes + kProjection + kResponse + kFiles, 4), 0);
    EXPECT_EQ(detector().detectorShape, 0);
    // The size is a product of count and pixel size, so the comparison allows for rounding in the
    // last digits. The radius and the radial count below are compared exactly: this text has no
    // line for them, and 0.5 and 10 are what the set holds after such a read.
    EXPECT_DOUBLE_EQ(detector().detectorWidth, 0.2);
    EXPECT_DOUBLE_EQ(detector().detectorHeight, 0.2);
    EXPECT_EQ(detector().detectorRadius, 0.5);
    EXPECT_EQ(detector().pixelCountRadial, 10);
    EXPECT_EQ(detector().spectrumPerPixel, 1);
    EXPECT_EQ(detector().braggAngle, 70.0);
    EXPECT_EQ(detector().xrdFiles.count(), 2);
}

TEST_F(WorkspaceDetectorTest, FormatFiveReadsEveryField)
{
    ASSERT_EQ(ReadSection(detector(), kPositions + kDiskLines + kProjection + kResponse + kFiles, 5), 0);
    const DetectorRunParams& d = detector();
    EXPECT_EQ(d.orientationGeometryID, 1);
    // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
    // commas in the array would otherwise split it into several macro arguments.
    EXPECT_EQ(d.detectorPos, (std::array<double, 3>{10, 0, -2}));
    EXPECT_EQ(d.centerOfProjPos, (std::array<double, 3>{0, 0.5, 0}));
    EXPECT_EQ(d.pixelCountHoriz, 20);
    EXPECT_EQ(d.pixelCountAngular, 12);
    EXPECT_EQ(d.detectorWidth, 0.2);
    EXPECT_EQ(d.detectorRadius, 0.3);
    EXPECT_EQ(d.detectorShape, 1);
    EXPECT_EQ(d.circularType, 10);
    EXPECT_EQ(d.projectionGeometry, 1);
    EXPECT_EQ(d.imagePlaneAlignmentID, 0);
    EXPECT_EQ(d.portionToComputeID, 7);
    EXPECT_EQ(d.spatialResolvedSpect, 3);
    EXPECT_EQ(d.xrdResistance, 75.0);
    EXPECT_EQ(d.xrdEffectiveArea, 0.25);
    EXPECT_EQ(d.computeShadowgraphy, 1);
    EXPECT_EQ(d.laserWavelength, 0.53);
    EXPECT_EQ(d.crystalRadius, 20.0);
    EXPECT_EQ(d.crystalOrientation, 2);
    ASSERT_EQ(d.framingCameraFiles.count(), 1);
    EXPECT_EQ(d.framingCameraFiles.head()->filePath, QStringLiteral("filters/fc.dat"));
    // The tail is checked together with a count of two in the format 4 test; here it shows that
    // the second path was stored last and wasn't mixed up with the framing camera's list.
    EXPECT_EQ(d.xrdFiles.tail()->filePath, QStringLiteral("filters/xrd2.dat"));
}

TEST_F(WorkspaceDetectorTest, DamagedFileListsAreReadErrors)
{
    const std::string fixed = kPositions + kDiskLines + kProjection + kResponse;
    // Two ways for a count to be wrong: a negative one, and one that promises two paths when the
    // text ends after the first. The zero framing count in the second text is valid, so the error
    // comes from the XRD list.
    for (const std::string& files :
         {std::string("  Number of framing camera filter response functions = -1\n"),
          std::string("  Number of framing camera filter response functions = 0\n"
                      "  Number of XRD filter response functions = 2\n"
                      "    Resp. function filepath    = a.dat\n")}) {
        // A failed read may have stored the earlier lines already, so the next text gets a set of
        // its own.
        auto fresh = didevod::test::NewSet();
        EXPECT_EQ(ReadSection(fresh->detector, fixed + files, 5), 1);
    }
}

TEST_F(WorkspaceDetectorTest, SectionReadsBackToTheSameBytes)
{
    ASSERT_EQ(ReadSection(detector(), kPositions + kDiskLines + kProjection + kResponse + kFiles, 5), 0);
    // The sum is 0.30000000000000004 in binary doubles, not 0.3. Writing it with too few digits
    // would read back as 0.3 and fail the exact comparison below.
    detector().detectorPos[1] = 0.1 + 0.2;
    const std::string written = SectionText(detector());
    auto copy = didevod::test::NewSet();
    ASSERT_EQ(ReadSection(copy->detector, written, 5), 0);
    EXPECT_EQ(copy->detector.detectorPos[1], 0.1 + 0.2);
    // Comparing the two texts covers the remaining written fields without naming them: a value
    // lost or altered on the way would change the second text.
    EXPECT_EQ(SectionText(copy->detector), written);
}

TEST_F(WorkspaceDetectorTest, DiskExportsItsRadiusAFullTurnAndItsCounts)
{
    detector().detectorShape = 1;
    detector().detectorRadius = 0.3;
    detector().pixelCountRadial = 8;
    detector().pixelCountAngular = 12;
    struct Case {
        int circularType;
        int portion;
    };
    // For a disk the portion code comes from the circular type: 10 gives 1, while 9 gives 0. Type
    // 3 lies outside the range that validation accepts, and export still succeeds with 0.
    for (const Case c : {Case{10, 1}, Case{9, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.circularType);
        detector().circularType = c.circularType;
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(record->detector.detector_extent_1, 0.3);
        // The second extent of a disk is an angle. The comparison is exact, so the export must use
        // this ten-decimal value; a full-precision two pi differs from it and would fail.
        EXPECT_EQ(record->detector.detector_extent_2, 6.2831853072);
        EXPECT_EQ(record->detector.pixel_count_1, 8);
        EXPECT_EQ(record->detector.pixel_count_2, 12);
        EXPECT_EQ(record->detector.detector_shape, 1);
        EXPECT_EQ(record->detector.portion_code, c.portion);
    }
}

TEST_F(WorkspaceDetectorTest, RectanglePortionsMapToTheEngineCodes)
{
    detector().pixelCountHoriz = 21;
    detector().pixelCountVert = 11;
    detector().detectorWidth = 0.2;
    detector().detectorHeight = 0.1;
    // Indexed by the portion ID, giving the engine's code: ID 1 becomes 6 and ID 5 becomes 7. The
    // order is not regular, so it has to be looked up and can't be computed from the ID.
    const int codes[] = {0, 6, 2, 8, 4, 7, 5, 1, 3};
    // Runs one step past both ends of the table. IDs -1 and 9 export as code 0 without an error,
    // since refusing them is the job of Validate(), not of the export.
    for (int portion = -1; portion <= 9; ++portion) {
        SCOPED_TRACE(portion);
        detector().portionToComputeID = portion;
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(record->detector.portion_code, portion >= 0 && portion <= 8 ? codes[portion] : 0);
        EXPECT_EQ(record->detector.pixel_count_1, 21);
        EXPECT_EQ(record->detector.detector_extent_2, 0.1);
    }
}

TEST_F(WorkspaceDetectorTest, ResponseSettingsAndFlagsExport)
{
    // Nothing has been set yet, so the four values below are the defaults as they reach the
    // record.
    ASSERT_EQ(Export(), 0);
    EXPECT_EQ(record->detector_response.xrd_resistance, 50.0);
    EXPECT_EQ(record->detector_response.xrd_effective_area, 1.0);
    EXPECT_EQ(record->detector.image_plane_alignment, 2);
    EXPECT_EQ(record->detector.detector_position[2], 1.0);

    struct Case {
        int schlieren;
        int shadowgraphy;
        int mode;
    };
    // The two flags combine into one mode, with Schlieren counting 1 and shadowgraphy 2; both
    // together give 1 + 2 = 3.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{1, 1, 3}}) {
        detector().computeSchlierenImage = c.schlieren;
        detector().computeShadowgraphy = c.shadowgraphy;
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(record->detector_response.schlieren_mode, c.mode);
    }

    // Orientation 4 and Schlieren alignment 2 both come out as 1 in the record, unlike the two IDs
    // below, which aren't written when out of range.
    detector().orientationGeometryID = 4;
    detector().schlierenImageAlignment = 2;
    detector().projectionGeometry = 7;     // outside 0 to 3: left alone
    detector().imagePlaneAlignmentID = 3;  // outside 0 to 2: left alone
    ASSERT_EQ(Export(), 0);
    EXPECT_EQ(record->detector.orientation_geometry, 1);
    EXPECT_EQ(record->detector_response.schlieren_alignment, 1);
    EXPECT_EQ(record->detector.projection_geometry, 0);
    // The default alignment exported as 2 earlier in this test. Seeing 0 here means the field was
    // skipped and still has the value of the record that Export() has just made.
    EXPECT_EQ(record->detector.image_plane_alignment, 0);
}

TEST_F(WorkspaceDetectorTest, ValidationChecksFilesBacklighterAndGeometryInOrder)
{
    didevod::test::TempDir dir;
    // An empty file is enough, because the check only asks whether the file can be accessed.
    std::ofstream(dir.path() / "xrd1.dat") << "";
    const QString workspaceDir = QString::fromStdString(dir.path().string());
    const QString point = QStringLiteral(
        "A point backlighter has been selected,\n but no backlighter has been specified.\n"
        "Continue anyway?");
    const QString schlieren =
        QStringLiteral("Cannot yet compute a Schlieren image with this geometry type.");
    // A null file name adds no file to that list. The expected lists name the messages in full, so
    // a case also fails if validation goes on and reports something more after the problem it
    // should stop at.
    struct Case {
        const char* what;
        const char* xrdFile;
        const char* framingFile;
        int projection;
        double spotRadius;
        int backlighterType;
        int answer;  // to the point-backlighter question: 0 Continue, 1 Cancel
        int schlierenGeometry;
        int result;
        QStringList warnings;
        QStringList questions;
    };
    // The cases pin the order of the checks. With point projection and geometry 4, Cancel ends
    // validation with the question alone, while Continue goes on to the Schlieren warning. The
    // last case has a backlighter, so the question isn't asked and its prepared answer of 1 has no
    // effect. A relative path appears in the warning joined to the workspace directory, an
    // absolute one as it is.
    const std::vector<Case> cases = {
        {"existing XRD file", "xrd1.dat", nullptr, 0, 100, 0, 0, 1, 0, {}, {}},
        {"missing XRD file", "nope.dat", nullptr, 0, 100, 0, 0, 1, 1,
         {QStringLiteral("The XRD file ") + workspaceDir + QStringLiteral("/nope.dat could not be accessed.")},
         {}},
        {"missing framing-camera file", "xrd1.dat", "/no/fc.dat", 0, 100, 0, 0, 1, 1,
         {QStringLiteral("The filter response file /no/fc.dat could not be accessed.")}, {}},
        {"finite spot of default radius", nullptr, nullptr, 2, 100, 0, 0, 1, 0, {}, {}},
        {"finite spot of radius 0", nullptr, nullptr, 3, 0, 0, 0, 1, 1,
         {QStringLiteral("The backlighter should have a finite size for this projection.")}, {}},
        {"point projection cancelled", nullptr, nullptr, 1, 100, 0, 1, 4, 1, {}, {point}},
        {"point projection continued to the Schlieren check", nullptr, nullptr, 1, 100, 0, 0, 4, 1,
         {schlieren}, {point}},
        {"point projection with a backlighter", nullptr, nullptr, 1, 100, 2, 1, 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come first: it empties the file lists of the previous case and would undo values
        // set before it.
        set->SetDefaults();
        set->SetWorkspaceDir(workspaceDir);
        if (c.xrdFile != nullptr)
            AddFile(detector().xrdFiles, QString::fromLatin1(c.xrdFile));
        if (c.framingFile != nullptr)
            AddFile(detector().framingCameraFiles, QString::fromLatin1(c.framingFile));
        detector().projectionGeometry = c.projection;
        // Switched on for the whole table, so the geometry check is reached whenever nothing
        // earlier fails; geometry 1 passes it and geometry 4 doesn't.
        detector().computeSchlierenImage = 1;
        set->backlighter.spotRadius = c.spotRadius;
        set->backlighter.spectralType = c.backlighterType;
        set->geometry.geometryType = c.schlierenGeometry;
        sink.continueOrCancelAnswer = c.answer;
        sink.warnings.clear();
        sink.questions.clear();
        EXPECT_EQ(detector().Validate(), c.result);
        EXPECT_EQ(sink.warnings, c.warnings);
        EXPECT_EQ(sink.questions, c.questions);
    }
}

TEST_F(WorkspaceDetectorTest, PixelCountsOfTheShapeInUseLieBetweenOneAndTenThousand)
{
    const QString range = QStringLiteral("\n\nAllowable range =  [ 1 , 10000 ]");
    struct Case {
        int shape;
        int horizontal, vertical, radial, angular;
        QString warning;
    };
    // Both ends of the range are allowed. The first and fourth cases hold zeros in the counts of
    // the other shape and still pass, so a change that checks all four counts regardless of shape
    // would break them.
    const Case cases[] = {
        {0, 10000, 1, 0, 0, {}},
        {0, 2147483647, 1, 10, 10, QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Horizontal") + range},
        {0, 10, 0, 10, 10, QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Vertical") + range},
        {1, 0, 0, 10, 10000, {}},
        {1, 10, 10, -3, 10, QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Radial") + range},
        {1, 10, 10, 10, 10001, QStringLiteral("Value out of range.\n\nAt Label:  Pixel Count - Angular") + range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        detector().detectorShape = c.shape;
        detector().pixelCountHoriz = c.horizontal;
        detector().pixelCountVert = c.vertical;
        detector().pixelCountRadial = c.radial;
        detector().pixelCountAngular = c.angular;
        sink.warnings.clear();
        EXPECT_EQ(detector().ValidatePixelCounts(), c.warning.isEmpty() ? 0 : 1);
        EXPECT_EQ(detector().Validate(), c.warning.isEmpty() ? 0 : 1);
        const QStringList once = c.warning.isEmpty() ? QStringList() : QStringList{c.warning};
        // Two calls were made since the sink was cleared, ValidatePixelCounts() and then
        // Validate(), and each reports the same warning once.
        EXPECT_EQ(sink.warnings, once + once);
    }
}

TEST_F(WorkspaceDetectorTest, CodesPositionsSizesAndTheCrystalOutsideTheirRangesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Applied to a detector at its defaults, so the values a case leaves alone are valid and
        // the expected warning can only come from what it changes.
        std::function<void(DetectorRunParams&)> set;
        QString warning;  // empty: validates
    };
    // Limits are inclusive: a position of 1e20 passes and 1e300 doesn't. NaN must be refused too,
    // although it compares false with both limits, so a check written as "below low or above high"
    // would let it through. Values not in use are skipped: a portion ID of 42 passes for a disk,
    // and a Bragg angle of 0 passes without projection 3.
    const Case cases[] = {
        {"projection 3 with its crystal", [](DetectorRunParams& d) { d.projectionGeometry = 3; }, {}},
        {"projection 99", [](DetectorRunParams& d) { d.projectionGeometry = 99; },
         OutOfRangeWarning("Projection geometry", "[ 0 , 3 ]")},
        {"projection -1", [](DetectorRunParams& d) { d.projectionGeometry = -1; },
         OutOfRangeWarning("Projection geometry", "[ 0 , 3 ]")},
        {"portion 8", [](DetectorRunParams& d) { d.portionToComputeID = 8; d.pixelCountHoriz = d.pixelCountVert = 11; },
         {}},
        {"portion 42", [](DetectorRunParams& d) { d.portionToComputeID = 42; },
         OutOfRangeWarning("Portion to compute ID", "[ 0 , 8 ]")},
        {"portion 42 of a disk is not used", [](DetectorRunParams& d) { d.detectorShape = 1; d.portionToComputeID = 42; },
         {}},
        {"circular type 11", [](DetectorRunParams& d) { d.detectorShape = 1; d.circularType = 11; },
         OutOfRangeWarning("Circular type", "[ 9 , 10 ]")},
        {"alignment 3", [](DetectorRunParams& d) { d.imagePlaneAlignmentID = 3; },
         OutOfRangeWarning("Image plane alignment ID", "[ 0 , 2 ]")},
        {"orientation 2", [](DetectorRunParams& d) { d.orientationGeometryID = 2; },
         OutOfRangeWarning("Orientation geometry ID", "[ 0 , 1 ]")},
        {"resolved spectra 4", [](DetectorRunParams& d) { d.spatialResolvedSpect = 4; },
         OutOfRangeWarning("Spatial resolved spect.", "[ 0 , 3 ]")},
        {"width -1", [](DetectorRunParams& d) { d.detectorWidth = -1; },
         OutOfRangeWarning("Detector width", "[ 1e-10 , 1e+20 ]")},
        {"width 0", [](DetectorRunParams& d) { d.detectorWidth = 0; },
         OutOfRangeWarning("Detector width", "[ 1e-10 , 1e+20 ]")},
        {"width NaN", [nan](DetectorRunParams& d) { d.detectorWidth = nan; },
         OutOfRangeWarning("Detector width", "[ 1e-10 , 1e+20 ]")},
        {"height 0", [](DetectorRunParams& d) { d.detectorHeight = 0; },
         OutOfRangeWarning("Detector height", "[ 1e-10 , 1e+20 ]")},
        {"radius infinite", [infinity](DetectorRunParams& d) { d.detectorShape = 1; d.detectorRadius = infinity; },
         OutOfRangeWarning("Detector radius", "[ 1e-10 , 1e+20 ]")},
        {"detector at 1e20", [](DetectorRunParams& d) { d.detectorPos[0] = 1e20; }, {}},
        {"detector at 1e300", [](DetectorRunParams& d) { d.detectorPos[0] = 1e300; },
         OutOfRangeWarning("Detector pos 1", "[ -1e+20 , 1e+20 ]")},
        {"detector at NaN", [nan](DetectorRunParams& d) { d.detectorPos[2] = nan; },
         OutOfRangeWarning("Detector pos 3", "[ -1e+20 , 1e+20 ]")},
        {"center of projection at -inf", [infinity](DetectorRunParams& d) { d.centerOfProjPos[1] = -infinity; },
         OutOfRangeWarning("Center of Proj pos 2", "[ -1e+20 , 1e+20 ]")},
        {"Bragg angle 0", [](DetectorRunParams& d) { d.projectionGeometry = 3; d.braggAngle = 0; },
         OutOfRangeWarning("Bragg angle (degrees)", "[ 0.1 , 89.9 ]")},
        {"Bragg angle 0 without a crystal is not used", [](DetectorRunParams& d) { d.braggAngle = 0; }, {}},
        {"crystal radius 0", [](DetectorRunParams& d) { d.projectionGeometry = 3; d.crystalRadius = 0; },
         OutOfRangeWarning("Crystal radius (cm)", "[ 0.01 , 1000 ]")},
        {"laser wavelength NaN with shadowgraphy",
         [nan](DetectorRunParams& d) { d.computeShadowgraphy = 1; d.laserWavelength = nan; },
         OutOfRangeWarning("E dens laser wavelength", "[ 1e-20 , 1e+20 ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the detector alone, with the fixture's set as argument. The next line calls the
        // case's own member of the same name.
        detector().SetDefaults(set.get());
        c.set(detector());
        sink.warnings.clear();
        sink.questions.clear();
        EXPECT_EQ(detector().Validate(), c.warning.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST_F(WorkspaceDetectorTest, MoreResponseFilesThanTheRecordHoldsAreRefused)
{
    didevod::test::TempDir dir;
    std::ofstream(dir.path() / "xrd.dat") << "";
    set->SetWorkspaceDir(QString::fromStdString(dir.path().string()));
    // One more than the limit of 30. The entries name the same existing file, so the count is the
    // only thing wrong with them.
    for (int k = 0; k < 31; ++k)
        AddFile(detector().xrdFiles, QStringLiteral("xrd.dat"));
    const QStringList expected{
        QStringLiteral("Number of XRD filter response functions exceeds the max. allowed (30).")};
    EXPECT_EQ(detector().Validate(), 1);
    EXPECT_EQ(sink.warnings, expected);
    sink.warnings.clear();
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(sink.warnings, expected);
    // The export gives up before it stores a file count, so the record doesn't claim files it has
    // no room for.
    EXPECT_EQ(record->run_counts.num_xrd_filter_files, 0);

    // Leaves 30 XRD files, which is just allowed. The single warning expected below therefore also
    // shows that a full list passes.
    detector().xrdFiles.RemoveItem(detector().xrdFiles.tail());
    for (int k = 0; k < 31; ++k)
        AddFile(detector().framingCameraFiles, QStringLiteral("xrd.dat"));
    sink.warnings.clear();
    EXPECT_EQ(detector().Validate(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral(
                                 "Number of framing camera filter response functions exceeds the "
                                 "max. allowed (30).")});
}

TEST_F(WorkspaceDetectorTest, ResponseFilesExportAbsoluteAndTheRunCopyWritesThemSo)
{
    set->SetWorkspaceDir(QStringLiteral("/w"));
    AddFile(detector().xrdFiles, QStringLiteral("filters/xrd1.dat"));
    AddFile(detector().xrdFiles, QStringLiteral("/abs/xrd2.dat"));
    AddFile(detector().framingCameraFiles, QStringLiteral("fc.dat"));
    // The test creates none of these files: export builds the absolute paths without asking
    // whether they exist.
    ASSERT_EQ(Export(), 0);
    EXPECT_EQ(record->run_counts.num_xrd_filter_files, 2);
    EXPECT_EQ(record->run_counts.num_framing_camera_filter_files, 1);
    EXPECT_STREQ(record->detector_response.xrd_filter_file[0], "/w/filters/xrd1.dat");
    EXPECT_STREQ(record->detector_response.xrd_filter_file[1], "/abs/xrd2.dat");
    EXPECT_STREQ(record->detector_response.framing_camera_filter_file[0], "/w/fc.dat");

    // The run copy resolves relative paths against the workspace directory, while the normal
    // section keeps them as entered, so a saved workspace isn't tied to one directory.
    EXPECT_NE(SectionText(detector(), true).find("filepath    = /w/filters/xrd1.dat\n"),
              std::string::npos);
    EXPECT_NE(SectionText(detector(), false).find("filepath    = filters/xrd1.dat\n"),
              std::string::npos);
    // Exporting and writing the run copy work out the absolute path on the side; the stored path
    // must stay relative.
    EXPECT_EQ(detector().xrdFiles.head()->filePath, QStringLiteral("filters/xrd1.dat"));
}

TEST_F(WorkspaceDetectorTest, FileCheckStopsAtTheFirstFileLeftUnset)
{
    didevod::test::TempDir dir;
    std::ofstream(dir.path() / "fc.dat") << "";
    set->SetWorkspaceDir(QString::fromStdString(dir.path().string()));
    AddFile(detector().framingCameraFiles, QStringLiteral("fc.dat"));
    EXPECT_EQ(detector().CheckFiles(0), 0);
    AddFile(detector().xrdFiles, QStringLiteral("missing1.dat"));
    AddFile(detector().xrdFiles, QStringLiteral("missing2.dat"));
    EXPECT_EQ(detector().CheckFiles(1), 1);
    // Two files are missing but only one prompt was made: with no replacement given, the check
    // returns at the first.
    EXPECT_EQ(sink.browsedFor.size(), 1);
    // A replacement answers the check without changing the record.
    sink.browseAnswer = QString::fromStdString((dir.path() / "fc.dat").string());
    // The same answer now serves both missing files, so the check runs to the end of the list and
    // returns 0.
    EXPECT_EQ(detector().CheckFiles(1), 0);
    EXPECT_EQ(detector().xrdFiles.head()->filePath, QStringLiteral("missing1.dat"));
}

TEST_F(WorkspaceDetectorTest, SingleCellDefaultsLookAlongZWithOnePixel)
{
    // Everything from here to the call is moved off its default, so that the checks can tell what
    // is reset from what is kept.
    AddFile(detector().xrdFiles, QStringLiteral("a.dat"));
    AddFile(detector().framingCameraFiles, QStringLiteral("b.dat"));
    detector().spectrumPerPixel = 1;
    detector().braggAngle = 60;
    detector().computeSchlierenImage = 1;
    detector().xrdResistance = 10;
    detector().SetSingleCellDefaults();
    EXPECT_EQ(detector().xrdFiles.count(), 0);
    EXPECT_EQ(detector().framingCameraFiles.count(), 0);
    EXPECT_EQ(detector().detectorPos, (std::array<double, 3>{0, 0, -0.0001}));
    EXPECT_EQ(detector().pixelCountHoriz, 1);
    EXPECT_EQ(detector().pixelCountAngular, 1);
    EXPECT_EQ(detector().imagePlaneAlignmentID, 1);
    EXPECT_EQ(detector().computeSchlierenImage, 0);
    EXPECT_EQ(detector().xrdResistance, 50.0);
    // These last two settings aren't touched by the single-cell defaults and keep the values given
    // above, unlike the Schlieren flag and the XRD resistance.
    EXPECT_EQ(detector().spectrumPerPixel, 1);
    EXPECT_EQ(detector().braggAngle, 60.0);
}

}  // namespace
