#pragma once
// Batch runs of the executable on workspaces in a temporary directory, and
// readers of the result files a time step writes.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {

namespace fs = std::filesystem;

inline constexpr double output_factor = 387.34299439065364;
inline constexpr double planck_factor = 1.3007854740001047e8;

// The Planck intensity of the result files (erg/cm2/s/sr/eV units).
inline double planck_output(double e, double t)
{
    return output_factor * planck_factor * e * e * e / std::expm1(e / t);
}

struct batch_outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts `program arguments... -b -i workspace -o run -d out` headless in
// `process`, with HOME and TMPDIR in `home`.
inline void start_batch(QProcess& process, const QString& program, QStringList arguments, const fs::path& workspace,
                        const std::string& run, const fs::path& out, const fs::path& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(home.string()));
    process.setProcessEnvironment(environment);
    arguments << "-b" << "-i" << QString::fromStdString(workspace.string()) << "-o" << QString::fromStdString(run)
              << "-d" << QString::fromStdString(out.string());
    process.start(program, arguments);
}

// Runs `program arguments... -b -i workspace -o run -d out` headless;
// in_child, when given, runs in the new process before the program starts.
inline batch_outcome run_batch(const QString& program, QStringList arguments, const fs::path& workspace,
                               const std::string& run, const fs::path& out, const fs::path& home,
                               const std::function<void()>& in_child = {})
{
    QProcess process;
    if (in_child)
        process.setChildProcessModifier(in_child);
    start_batch(process, program, std::move(arguments), workspace, run, out, home);
    EXPECT_TRUE(process.waitForFinished(300000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

inline batch_outcome run_batch(const fs::path& workspace, const std::string& run, const fs::path& out,
                               const fs::path& home)
{
    return run_batch(QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, run, out, home);
}

// The result files of one time step: out/run/results/tNNNN/run_NNNN.ext.
struct step_files {
    fs::path directory;
    std::string stem;

    fs::path file(const char* extension) const { return directory / (stem + extension); }
    std::string text(const char* extension) const { return ReadFileText(file(extension)); }
};

inline step_files step_of(const fs::path& out, const std::string& run, int index)
{
    char number[8];
    std::snprintf(number, sizeof number, "%04d", index);
    return {out / run / "results" / (std::string("t") + number), run + "_" + number};
}

// The .sis spectrum: (energy, value) per line.
inline std::vector<std::pair<double, double>> read_spectrum(const step_files& step)
{
    std::vector<std::pair<double, double>> points;
    for (const std::string& line : SplitLines(step.text(".sis"))) {
        std::istringstream in(line);
        double e = 0.0, v = 0.0;
        in >> e >> v;
        points.emplace_back(e, v);
    }
    return points;
}

inline double trapezoid(const std::vector<std::pair<double, double>>& spectrum)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < spectrum.size(); ++i)
        sum += (spectrum[i].first - spectrum[i - 1].first) * (spectrum[i].second + spectrum[i - 1].second) / 2;
    return sum;
}

// The number after "TOTAL FLUX AT DETECTOR (space- and time-integrated) =" in the .log.
inline double total_flux(const step_files& step)
{
    const std::string log = step.text(".log");
    const std::string label = "TOTAL FLUX AT DETECTOR (space- and time-integrated) =";
    const std::size_t at = log.find(label);
    if (at == std::string::npos)
        return std::nan("");
    return std::stod(log.substr(at + label.size(), 12));
}

// The lines of an image-plane file that are not header lines.
inline std::vector<std::string> image_records(const step_files& step, const char* extension)
{
    std::vector<std::string> lines = SplitLines(step.text(extension));
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("#"); });
    return lines;
}

inline std::vector<double> numbers_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> values;
    double v = 0.0;
    while (in >> v)
        values.push_back(v);
    return values;
}

}  // namespace didevod::test
