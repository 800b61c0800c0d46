// Image-plane records are read at the columns a run writes their fields to:
// a pixel index of eight digits touches the value before it, a negative
// value fills its field, an exponent of three digits is written without
// its E. An image of more than 10^7 pixels, a rectangle and a disk, is read
// from its file with every pixel's value and drawn. A damaged record, a
// line too long and a pixel off the grid are named with the file and the
// line, and with what damages them.

#include "plot/detector_image_layout.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/image_plane_header.h"
#include "tests/viewer/run_image_records.h"
#include "viewer/contour_cells.h"
#include "viewer/image_plane_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// The value a field of `decimals` decimals gives back: the value as the
// run prints it.
double Printed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*E", decimals, value);
    return std::strtod(text, nullptr);
}

std::string GridLines(bool disk, int count1, int count2, double spacing)
{
    return didevod::test::GridLines(disk, count1, count2, spacing, disk ? 0.0 : spacing, (count1 - 1) * spacing,
                                    disk ? 0.0 : (count2 - 1) * spacing);
}

// The header of a detector image without filters or plot photon energies:
// each record holds the image-point value and the areal density.
std::string DetectorImageHeader(bool disk, int count1, int count2, double spacing)
{
    return "#  File format type:   3\n#\n#  DIDEVOD Image Plane Output File.  RUN NAME:  records\n#\n" +
        GridLines(disk, count1, count2, spacing) +
        "#  Total Number of Filter Response Fns:   0\n#    Number of FFC Filter Response Fns:   0\n"
        "#    Number of XRD Filter Response Fns:   0\n#\n#    Number of Schlieren images:          0\n"
        "#    Number of Shadowgraphy images:       0\n#\n#    Number of plot photon energies:      0\n#\n#\n";
}

// The header of an iso-surface file of one plot photon energy and two
// iso-surfaces.
std::string IsoSurfaceHeader(int count1, int count2, double spacing)
{
    return "#  File format type:   1\n#\n#  DIDEVOD Image Plane Output File.  RUN NAME:  records\n#\n" +
        GridLines(false, count1, count2, spacing) +
        "#    Number of plot photon energies:      1\n#    Number of optical depth iso-surfs:   2\n#\n#\n"
        "#    Plot photon energy[001]:    1.5000E+03\n#\n#    Optical depth iso-surf[001]:    1.0000E+00\n"
        "#    Optical depth iso-surf[002]:    1.0000E+01\n#\n";
}

// An iso-surface file's record as a run writes it: the lead
// (1P,2E13.4,3E15.7,2X,3E15.7,I8), then the values (1PE16.8).
std::string IsoSurfaceRecord(double x, double y, const std::array<double, 6>& ends, std::int64_t index,
                             const std::vector<double>& values)
{
    std::string record(126 + 16 * values.size(), ' ');
    EditExponentField(record, kIsoSurfaceX, 4, x);
    EditExponentField(record, kIsoSurfaceY, 4, y);
    for (std::size_t c = 0; c < 6; ++c)
        EditExponentField(record, {27 + 15 * c + (c < 3 ? 0 : 2), 15}, 7, ends[c]);
    EditIntegerField(record, kIsoSurfaceIndex, index);
    fortran::edit_exponent_column(record.data() + 126, 16, 16, 8, 1, values);
    return record + '\n';
}

// Fields that fill their columns: negative values, exponents of three
// digits, a value that touches the index after it.
TEST(ViewerImagePlaneRecords, FieldsThatFillTheirColumnsAreReadAtThem)
{
    struct Pixel {
        double x, y, pointValue, arealDensity;
    };
    const std::vector<Pixel> pixels = {{-1.9987e-3, 2.2138e-4, 5.19e17, 5e-5},
                                       {-1.2345e-100, -9.8765e+101, -5.19e-100, -1e-300},
                                       {1e100, -2.5e-3, -1.234e+200, 7.5e-123}};
    TempDir directory;
    std::string image = DetectorImageHeader(false, 1, 3, 1e-3);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const Pixel& p = pixels[k];
        AppendDetectorImageRecord(image, p.x, p.y, p.pointValue, std::int64_t(k) + 1,
                                  std::vector<double>{p.arealDensity});
    }
    EXPECT_NE(image.find("-5.190-100"), std::string::npos) << "an exponent of three digits, as the run writes it";
    const fs::path dti = directory.path() / "records_0001.dti";
    WriteFileText(dti, image);
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(dti));
    ASSERT_EQ(read.problem.toStdString(), "");
    ASSERT_EQ(read.data.PixelCount(), pixels.size());
    ASSERT_EQ(read.data.values.size(), 2u);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read.data.x[k], Printed(pixels[k].x, 4));
        EXPECT_EQ(read.data.y[k], Printed(pixels[k].y, 4));
        EXPECT_EQ(read.data.values[0][k], Printed(pixels[k].pointValue, 3));
        EXPECT_EQ(read.data.values[1][k], Printed(pixels[k].arealDensity, 3));
    }

    std::string surfaces = IsoSurfaceHeader(1, 2, 1e-3);
    surfaces += IsoSurfaceRecord(-1.5e-3, 2.5e-100, {-1.0e-2, -2.0e-2, -3.0e-2, 1.0e-2, 2.0e-2, -4.0e-101}, 1,
                                 {0.25, -1.0});
    surfaces += IsoSurfaceRecord(1.5e-3, -2.5e+100, {1.0e+150, 2.0e-2, 3.0e-2, -1.0e-2, -2.0e-2, -4.0e-2}, 2,
                                 {-1.0, 0.75});
    const fs::path ods = directory.path() / "records_0001.ods";
    WriteFileText(ods, surfaces);
    const FileRead<ImagePlaneFile> depths = ReadIsoSurfaceFile(Q(ods));
    ASSERT_EQ(depths.problem.toStdString(), "");
    ASSERT_EQ(depths.data.PixelCount(), 2u);
    EXPECT_EQ(depths.data.x, (std::vector<double>{-1.5e-3, 1.5e-3}));
    EXPECT_EQ(depths.data.y, (std::vector<double>{2.5e-100, -2.5e+100}));
    EXPECT_EQ(depths.data.values, (std::vector<std::vector<double>>{{0.25, -1.0}, {-1.0, 0.75}}));
}

// ---- Images of more than 10^7 pixels

// The image-point value of pixel k (from 0): some negative, some with
// exponents of three digits, each the value before the pixel's index.
double PointValue(std::int64_t k)
{
    const double sign = k % 7 == 3 ? -1.0 : 1.0;
    const int exponent = static_cast<int>(k % 401) - 200;
    return sign * (1.0 + 1e-3 * static_cast<double>(k % 9973)) * std::pow(10.0, exponent);
}

// Writes the detector image of `grid` as a run writes it: each pixel at
// its place in the pixel order, with PointValue and an areal density.
void WriteLargeDetectorImage(const fs::path& path, bool disk, int count1, int count2, double spacing)
{
    const DetectorImageGrid layout{disk, count1, count2, spacing, disk ? 0.0 : spacing};
    std::ofstream out(path, std::ios::binary);
    out << DetectorImageHeader(disk, count1, count2, spacing);
    std::string block;
    const std::array<double, 1> arealDensity{2.5e-3};
    for (std::int64_t k = 0; k < layout.PixelCount(); ++k) {
        const ImagePlanePoint at = NominalPixelCentre(layout, static_cast<int>(k));
        AppendDetectorImageRecord(block, at.x, at.y, PointValue(k), k + 1, arealDensity);
        if (block.size() > (std::size_t{1} << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    ASSERT_TRUE(out.flush()) << path;
}

// The image of a rectangle as the tester's run made it, 3163 x 3163 pixels,
// and a disk of 10^7 + 1: read with every pixel's value as the file gives
// it, and drawn with every pixel's value.
TEST(ViewerImagePlaneRecords, AnImageOfMoreThanTenMillionPixelsIsReadAndDrawnWithEveryValue)
{
    const struct {
        bool disk;
        int count1;
        int count2;
        std::size_t pixels;
    } cases[] = {{false, 3163, 3163, 10'004'569}, {true, 10'001, 1000, 10'000'001}};
    TempDir directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk ? "disk" : "rectangle");
        const fs::path file = directory.path() / "large_0001.dti";
        WriteLargeDetectorImage(file, c.disk, c.count1, c.count2, 1e-4);
        const std::optional<FileRead<ImagePlaneFile>> read =
            ReadImageQuantity(Q(file), ImagePlaneKind::DetectorImage, 0, NeverStopped());
        fs::remove(file);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->problem.toStdString(), "");
        const ImagePlaneFile& image = read->data;
        ASSERT_EQ(image.PixelCount(), c.pixels);
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < c.pixels; ++k)
            wrong += image.values[0][k] != Printed(PointValue(std::int64_t(k)), 3) ? 1 : 0;
        EXPECT_EQ(wrong, 0u) << "pixels read with another value than the file's";

        QString problem;
        wrong = 0;
        if (c.disk) {
            const std::optional<MeshCells> cells = DiskImageCells(image, 0, &problem);
            ASSERT_TRUE(cells) << problem.toStdString();
            ASSERT_NE(cells->disk, nullptr) << "a disk of so many pixels is drawn at its graph's resolution";
            ASSERT_EQ(cells->disk->values.size(), c.pixels);
            for (std::size_t k = 0; k < c.pixels; ++k)
                wrong += cells->disk->values[k] != image.values[0][k] ? 1 : 0;
        } else {
            const std::optional<CellGrid> cells = RectangleImageCells(image, 0, &problem);
            ASSERT_TRUE(cells) << problem.toStdString();
            ASSERT_NE(cells->whole, nullptr) << "an image of so many pixels is drawn at its graph's resolution";
            ASSERT_EQ(cells->whole->values.size(), c.pixels);
            double centreX = 0.0, centreY = 0.0, value = 0.0;
            for (std::size_t k = 0; k < c.pixels; ++k)
                wrong += CellAt(*cells->whole, image.x[k], image.y[k], &centreX, &centreY, &value) &&
                        value == image.values[0][k]
                    ? 0
                    : 1;
        }
        EXPECT_EQ(wrong, 0u) << "pixels drawn with another value than the file's";
    }
}

// A record that breaks the layout ends the reading there: its message says
// which, and the image's size, never a count of the file's records that
// the reading did not make.
TEST(ViewerImagePlaneRecords, ADamagedRecordIsNamedWithoutACountOfTheRecordsAfterIt)
{
    std::string text = DetectorImageHeader(false, 1, 4, 1e-3);
    const std::array<double, 1> arealDensity{1.0};
    for (std::int64_t k = 1; k <= 4; ++k)
        AppendDetectorImageRecord(text, 0.0, 1e-3 * double(k), 1.0, k == 2 ? 7 : k, arealDensity);
    TempDir directory;
    const fs::path file = directory.path() / "damaged_0001.dti";
    WriteFileText(file, text);
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(file));
    EXPECT_EQ(read.data.PixelCount(), 0u);
    EXPECT_EQ(read.problem.toStdString(),
              "damaged_0001.dti: line 20 is not the record of pixel 2. The image has 4 pixels, so no image is "
              "shown.");
}

// ---- Damaged records, named for what damages them

// A detector image of 1 x 4 pixels as a run writes it, each record the
// position, the image-point value, the index and the areal density.
std::string FourPixelImage()
{
    std::string text = DetectorImageHeader(false, 1, 4, 1e-3);
    const std::array<double, 1> arealDensity{2.238e-2};
    for (std::int64_t k = 1; k <= 4; ++k)
        AppendDetectorImageRecord(text, 0.0, 1e-3 * double(k - 1), 1.0, k, arealDensity);
    return text;
}

// The line (from 1) of the record of pixel `pixel` of a text that holds a
// header and one line per record.
std::size_t RecordLineOf(const std::string& text, int pixel)
{
    std::size_t headerLines = 0;
    for (std::size_t at = 0; text.compare(at, 1, "#") == 0; at = text.find('\n', at) + 1)
        ++headerLines;
    return headerLines + static_cast<std::size_t>(pixel);
}

// The start of line `line` (from 1) of the text.
std::size_t LineStart(const std::string& text, std::size_t line)
{
    std::size_t at = 0;
    for (std::size_t n = 1; n < line; ++n)
        at = text.find('\n', at) + 1;
    return at;
}

// A field of pixel 2's record damaged in each way a field can be: the
// message names its line, its columns and what damages it, never "not the
// record of pixel 2", and no image is made.
TEST(ViewerImagePlaneRecords, ADamagedFieldIsNamedWithItsLineAndWhatDamagesIt)
{
    const std::string text = FourPixelImage();
    const std::size_t line = RecordLineOf(text, 2);
    const std::size_t areal = LineStart(text, line) + 43;  // columns 44-54
    const struct {
        const char* what;
        std::string field;  // 11 characters
        std::string fault;
    } cases[] = {
        {"cut by a column", "  2.238E-0 ", "hold \"2.238E-0\", which stops short of the field's last column"},
        {"NaN", "        NaN", "hold \"NaN\", which is not a finite number"},
        {"an infinity", "   Infinity", "hold \"Infinity\", which is not a finite number"},
        {"beyond the doubles", "  1.000+400", "hold \"1.000+400\", which lies beyond the range of numbers"},
        {"hexadecimal", "     0x1p+3", "hold \"0x1p+3\", which is no number"},
        {"blank", std::string(11, ' '), "are blank"},
        {"a byte above 127", "  2.238\xC9-02", "hold a character that is no printable ASCII (code 201) in column 51"},
        {"a NUL", std::string("  2.238\0-02", 11), "hold a character that is no printable ASCII (code 0) in column 51"},
    };
    TempDir directory;
    const fs::path file = directory.path() / "damaged_0001.dti";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.field.size(), 11u);
        WriteFileText(file, std::string(text).replace(areal, 11, c.field));
        const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(file));
        EXPECT_EQ(read.data.PixelCount(), 0u);
        EXPECT_EQ(read.problem.toStdString(), "damaged_0001.dti: line " + std::to_string(line) +
                                                  ", the record of pixel 2, is damaged: columns 44-54 " + c.fault +
                                                  ". The image has 4 pixels, so no image is shown.");
    }
}

// A record's line longer than any a run writes ends the reading there: the
// message counts the pixels of the image, not the records read before it as
// though they were the file's.
TEST(ViewerImagePlaneRecords, ALineTooLongAmidTheRecordsGivesNoCountOfTheFilesRecords)
{
    std::string text = FourPixelImage();
    const std::size_t line = RecordLineOf(text, 3);
    text.insert(text.find('\n', LineStart(text, line)), std::size_t{70'000}, ' ');
    TempDir directory;
    const fs::path file = directory.path() / "long_0001.dti";
    WriteFileText(file, text);
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(file));
    EXPECT_EQ(read.data.PixelCount(), 0u);
    EXPECT_EQ(read.problem.toStdString(),
              "long_0001.dti: line " + std::to_string(line) +
                  " is longer than 65536 bytes: the file is damaged and is read no further. The image has 4 pixels, "
                  "so no image is shown.");
}

// A pixel placed off the grid its neighbours make is named with its file
// and the line of its record.
TEST(ViewerImagePlaneRecords, APixelOffTheImagesGridIsNamedWithItsFileAndLine)
{
    std::string text = DetectorImageHeader(false, 2, 2, 1e-3);
    const DetectorImageGrid layout{false, 2, 2, 1e-3, 1e-3};
    const std::array<double, 1> arealDensity{1.0};
    for (int k = 0; k < 4; ++k) {
        const ImagePlanePoint at = NominalPixelCentre(layout, k);
        AppendDetectorImageRecord(text, k == 3 ? at.x + 2.5e-4 : at.x, at.y, 1.0, k + 1, arealDensity);
    }
    TempDir directory;
    const fs::path file = directory.path() / "grid_0001.dti";
    WriteFileText(file, text);
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(Q(file));
    ASSERT_EQ(read.problem.toStdString(), "");
    QString problem;
    EXPECT_FALSE(RectangleImageCells(read.data, 0, &problem));
    const std::string named = "grid_0001.dti: line " + std::to_string(RecordLineOf(text, 4)) +
        ", the record of pixel 4, places its pixel at (";
    EXPECT_EQ(problem.toStdString().substr(0, named.size()), named) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith(QStringLiteral("cm: the pixel positions do not form the image's grid of 2 x 2 "
                                                "pixels.")))
        << problem.toStdString();
}

}  // namespace
}  // namespace didevod::test
