// Image-plane files whose headers announce more values a pixel than a
// record of the format holds (90 values on a record's first line and on each
// of at most 100 continuation lines of a detector image, 50 of an
// iso-surface file): marked damaged at opening, with no quantity made for
// each value announced, however many bytes the file has to back them.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/image_plane_header.h"
#include "viewer/image_plane_files.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

const std::string kGridOfOnePixel = GridLines(false, 1, 1, 1e-2, 1e-2, 1e-2, 1e-2);

std::string Opening(int formatType)
{
    return "#  File format type:   " + std::to_string(formatType) +
        "\n#\n#  DIDEVOD Image Plane Output File.  RUN NAME:  limits\n#\n" + kGridOfOnePixel;
}

// `count` values `field` after the record's lead, `perLine` a line, each
// continuation line opened by `indent` blanks.
std::string ValueList(std::size_t count, std::size_t perLine, std::size_t indent, const std::string& field)
{
    std::string text;
    text.reserve(field.size() * count + count / perLine * (indent + 1) + 1);
    for (std::size_t v = 0; v < count; ++v) {
        if (v > 0 && v % perLine == 0)
            text += "\n" + std::string(indent, ' ');
        text += field;
    }
    return text + "\n";
}

// The detector image of one pixel with `filters` framing cameras: its record
// lists their values and the areal density.
std::string DetectorImage(std::size_t filters)
{
    const int count = static_cast<int>(filters);
    std::string text = Opening(3) + HeaderCountLine("Total Number of Filter Response Fns:", count) +
        HeaderCountLine("Number of FFC Filter Response Fns:", count) +
        "#    Number of XRD Filter Response Fns:   0\n#\n#    Number of Schlieren images:          0\n"
        "#    Number of Shadowgraphy images:       0\n#\n#    Number of plot photon energies:      0\n#\n#\n#\n";
    return text + "  0.0000E+00  0.0000E+00  1.000E+00       1" + ValueList(filters + 1, 90, 43, "  1.000E+00");
}

// The iso-surface file of one pixel with `energies` x `depths` positions.
std::string IsoSurfaces(int energies, int depths)
{
    std::string text = Opening(1) + HeaderCountLine("Number of plot photon energies:", energies) +
        HeaderCountLine("Number of optical depth iso-surfs:", depths) + "#\n#\n";
    char line[64];
    for (int n = 1; n <= energies; ++n) {
        std::snprintf(line, sizeof line, "#    Plot photon energy[%03d]:  %12.4E\n", n, 100.0 * n);
        text += line;
    }
    text += "#\n";
    for (int k = 1; k <= depths; ++k) {
        std::snprintf(line, sizeof line, "#    Optical depth iso-surf[%03d]:  %12.4E\n", k, double(k));
        text += line;
    }
    text += "#\n   0.0000E+00   0.0000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00    0.0000000E+00"
            "  0.0000000E+00  1.0000000E+00       1";
    return text + ValueList(std::size_t(energies) * std::size_t(depths), 50, 118, "  1.00000000E+00");
}

TEST(ViewerImagePlaneLimits, RecordsLongerThanTheFormatHoldsMarkTheFileDamaged)
{
    const struct {
        const char* what;
        const char* name;
        std::string text;
        FileRead<ImagePlaneFile> (*read)(const QString&, ResultPart);
        std::string expected;  // empty: read whole
    } cases[] = {
        // A count is written in three columns: a detector image's record
        // holds all that its counts can announce.
        {"as many filters as three columns count", "full.dti", DetectorImage(999), ReadDetectorImageFile, ""},
        {"a count past its columns", "over.dti", DetectorImage(9090), ReadDetectorImageFile,
         "over.dti: line 10 of the header reads \"#    Number of FFC Filter Response Fns: 9090\": columns 41-43 "
         "are followed by column 44, which is not blank."},
        // Some 33 MB, every value backed by the eleven columns of its field.
        {"three million filters", "filters.dti", DetectorImage(3'000'000), ReadDetectorImageFile,
         "filters.dti: line 10 of the header reads \"#    Number of FFC Filter Response Fns: 3000000\": columns "
         "41-43 are followed by column 44, which is not blank."},
        {"fifty energies of a hundred iso-surfaces", "fifty.ods", IsoSurfaces(50, 100), ReadIsoSurfaceFile, ""},
        {"a hundred energies of a hundred iso-surfaces", "surfaces.ods", IsoSurfaces(100, 100),
         ReadIsoSurfaceFile,
         "surfaces.ods: the header announces 10000 values a pixel, more than the 5050 a record holds."},
    };
    TempDir directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = directory.path() / c.name;
        WriteFileText(file, c.text);
        for (ResultPart part : {ResultPart::HeaderLines, ResultPart::WholeFile}) {
            const FileRead<ImagePlaneFile> read = c.read(Q(file), part);
            EXPECT_EQ(read.problem.toStdString(), c.expected);
            if (!c.expected.empty()) {
                EXPECT_TRUE(read.data.quantities.empty());
                EXPECT_EQ(read.data.PixelCount(), 0u);
            } else if (part == ResultPart::WholeFile) {
                ASSERT_EQ(read.data.PixelCount(), 1u);
                ASSERT_EQ(read.data.values.size(), read.data.quantities.size());
                for (const std::vector<double>& values : read.data.values)
                    EXPECT_EQ(values.size(), 1u);
            }
        }
    }
}

}  // namespace
}  // namespace didevod::test
