// Batch runs that ask for the space-resolved and per-pixel spectra and for
// the electron-density diagnostics: the files a step writes and how they
// agree with its space-integrated spectrum.

#include "tests/app/los_end_to_end_support.h"
#include "workspace/workspace_data.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace didevod::test {
namespace {

class LosSpectraBatch : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    }

    // The example workspace `name`, changed through the workspace classes,
    // written beside the example data as `changed_name`.spw.
    fs::path changed_example(const std::string& name, const std::string& changed_name,
                             const std::function<void(WorkspaceRunParams&)>& change)
    {
        WorkspaceData data;
        data.SetProductName(QStringLiteral("DIDEVOD"));
        data.SetProgramVersion(QStringLiteral("6.2.1"));
        QFile file(QString::fromStdString((fs::path(DIDEVOD_SOURCE_DIR) / "examples" / (name + ".spw")).string()));
        EXPECT_EQ(data.ReadWorkspace(file, true), 0);
        data.current().SetWorkspaceDir(QString::fromStdString(examples.path().string()));
        change(data.current());
        const fs::path workspace = examples.path() / (changed_name + ".spw");
        EXPECT_EQ(data.WriteWorkspace(QString::fromStdString(workspace.string()), false, false), 0);
        return workspace;
    }

    TempDir examples, out, home;
};

// (energy, position, value) of every line of a .srh or .srv file.
std::vector<std::array<double, 3>> strip_lines(const step_files& step, const char* extension)
{
    std::vector<std::array<double, 3>> lines;
    for (const std::string& line : SplitLines(step.text(extension))) {
        EXPECT_EQ(line.size(), 42u) << line;
        const std::vector<double> v = numbers_of(line);
        EXPECT_EQ(v.size(), 3u) << line;
        if (v.size() == 3)
            lines.push_back({v[0], v[1], v[2]});
    }
    return lines;
}

// The slab fills every pixel alike: the three columns (rows) of the 3 x 3
// detector hold 4e-6, 8e-6 and 4e-6 cm^2 of its 1.6e-5 cm^2 at 1 cm, and
// every pixel sees the intensity of the whole image.
TEST_F(LosSpectraBatch, TheSlabsResolvedSpectraShareTheIntegratedSpectrumByPixelArea)
{
    const fs::path workspace = changed_example("exodus_1d", "resolved", [](WorkspaceRunParams& set) {
        set.detector.spatialResolvedSpect = 3;
        set.detector.spectrumPerPixel = 1;
    });
    const batch_outcome outcome = run_batch(workspace, "r", out.path(), home.path());
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        const step_files files = step_of(out.path(), "r", index);
        const auto spectrum = read_spectrum(files);
        ASSERT_GT(spectrum.size(), 10u);
        const auto srh = strip_lines(files, ".srh");
        const auto srv = strip_lines(files, ".srv");
        ASSERT_EQ(srh.size(), 3 * spectrum.size());
        ASSERT_EQ(srv.size(), 3 * spectrum.size());
        const std::array<double, 3> horizontal = {0.002, 0.0, -0.002};
        const std::array<double, 3> vertical = {-0.002, 0.0, 0.002};
        const std::array<double, 3> share = {0.25, 0.5, 0.25};
        for (std::size_t i = 0; i < spectrum.size(); ++i) {
            const auto [energy, total] = spectrum[i];
            for (const auto& [lines, positions] : {std::pair{&srh, horizontal}, std::pair{&srv, vertical}}) {
                for (std::size_t t = 0; t < 3; ++t) {
                    const std::array<double, 3>& line = (*lines)[3 * i + t];
                    EXPECT_EQ(line[0], energy);
                    EXPECT_NEAR(line[1], positions[t], 1e-12);
                    EXPECT_NEAR(line[2], share[t] * total, 1e-5 * total) << energy;
                }
            }
        }
        const std::vector<std::string> sra = SplitLines(files.text(".sra"));
        const std::size_t block = 3 + spectrum.size();
        ASSERT_EQ(sra.size(), 9 * block);
        const char* positions[] = {" 0.20000E-02-0.20000E-02", " 0.20000E-02 0.00000E+00", " 0.20000E-02 0.20000E-02",
                                   " 0.00000E+00-0.20000E-02", " 0.00000E+00 0.00000E+00", " 0.00000E+00 0.20000E-02",
                                   "-0.20000E-02-0.20000E-02", "-0.20000E-02 0.00000E+00", "-0.20000E-02 0.20000E-02"};
        for (std::size_t p = 0; p < 9; ++p) {
            EXPECT_EQ(sra[block * p], "#");
            EXPECT_EQ(sra[block * p + 1], positions[p]);
            EXPECT_EQ(sra[block * p + 2], "#");
            for (std::size_t i = 0; i < spectrum.size(); ++i) {
                const std::vector<double> v = numbers_of(sra[block * p + 3 + i]);
                ASSERT_EQ(v.size(), 2u);
                EXPECT_EQ(v[0], spectrum[i].first);
                EXPECT_NEAR(v[1], spectrum[i].second / 1.6e-5, 1e-5 * spectrum[i].second / 1.6e-5);
            }
        }
    }
}

// The fields of a .dti record from the areal density on: areal density,
// log10 I and tau at the plot energy, schlieren and shadowgraphy.
std::vector<double> record_values(const std::string& record)
{
    return numbers_of(record.substr(43));
}

// The cylinder with schlieren and shadowgraphy imaging: the populations and
// spectra are those of the run without them, every zone's LTE electron
// density is solved at most once, and mirror pixels see mirror values.
TEST_F(LosSpectraBatch, TheCylindersDiagnosticsLeaveItsSpectraAsTheyWere)
{
    const fs::path plain = changed_example("exodus_rz", "plain", [](WorkspaceRunParams&) {});
    const fs::path probed = changed_example("exodus_rz", "probed", [](WorkspaceRunParams& set) {
        set.detector.computeSchlierenImage = 1;
        set.detector.computeShadowgraphy = 1;
        set.detector.laserWavelength = 0.5;
    });
    const batch_outcome without = run_batch(plain, "plain", out.path(), home.path());
    const batch_outcome with =
        run_batch(QStringLiteral(DIDEVOD_THREADED_BATCH), {"1"}, probed, "probed", out.path(), home.path());
    ASSERT_EQ(without.status, 0) << without.out;
    ASSERT_EQ(with.status, 0) << with.out << with.err;
    EXPECT_NE(with.err.find("most LTE electron densities of one zone: 1\n"), std::string::npos) << with.err;

    const step_files a = step_of(out.path(), "plain", 1);
    const step_files b = step_of(out.path(), "probed", 1);
    EXPECT_EQ(a.text(".sis"), b.text(".sis"));
    const std::vector<std::string> dti_a = image_records(a, ".dti");
    const std::vector<std::string> dti_b = image_records(b, ".dti");
    ASSERT_EQ(dti_a.size(), 4u);
    ASSERT_EQ(dti_b.size(), 4u);
    std::vector<std::vector<double>> diagnostics;
    for (std::size_t l = 0; l < 4; ++l) {
        EXPECT_EQ(dti_b[l].substr(0, dti_a[l].size()), dti_a[l]) << "the record before the diagnostics";
        const std::vector<double> v = record_values(dti_b[l]);
        ASSERT_EQ(v.size(), 5u) << dti_b[l];
        diagnostics.push_back({v[3], v[4]});
        EXPECT_GE(v[3], 0.0);
        EXPECT_LE(v[3], 3.1415926536);
        EXPECT_GT(v[4], 0.0);
        EXPECT_LE(v[4], 1.0);
    }
    EXPECT_EQ(diagnostics[0], diagnostics[3]);
    EXPECT_EQ(diagnostics[1], diagnostics[2]);
    // Each zone's own (collisional-radiative) electron density differs from
    // its neighbours' LTE ones, so the integrands are not those of a ray
    // that misses every dense zone (0 and 1).
    EXPECT_GT(diagnostics[0][0], 0.0);
    EXPECT_GT(diagnostics[1][0], 0.0);
}

}  // namespace
}  // namespace didevod::test
