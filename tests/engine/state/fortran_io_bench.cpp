// Cost of the Fortran-style I/O against hand-written std::to_chars and
// std::from_chars loops producing and reading the same bytes.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/state/fortran_io.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace didevod::fortran;

constexpr int bench_unit = 40;

// Cycles through magnitudes from 0.001 to 9.973 with alternating sign: sample(0) is 0.001,
// sample(1) is -0.002. Both signs occur, so fields with and without a leading blank are written.
double sample(std::int64_t i) { return 1.0e-3 * static_cast<double>(i % 9973 + 1) * (i % 2 == 0 ? 1.0 : -1.0); }

// Each iteration replaces the file and writes range(0) records of three fields, so opening and
// closing are part of the measured time.
void BM_WriteThreeExponentFields(benchmark::State& state) {
    didevod::test::TempDir dir;
    const std::string path = (dir.path() / "records.txt").string();
    // Constructed once, outside the timed loop, so the loop measures writing and not the
    // construction of the format.
    static const Format line("(1P3E12.5)");
    for (auto _ : state) {
        open_unit(bench_unit, path, {OpenStatus::Replace});
        for (std::int64_t i = 0; i < state.range(0); ++i)
            write_formatted(bench_unit, line, {sample(i), sample(i + 1), sample(i + 2)});
        close_unit(bench_unit);
    }
    // N is the number of records, not of fields; the linear fit is made against it.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteThreeExponentFields)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// One 1PE12.4 field edited in memory, per value, for values spread over
// sixty decades: the edit that lays out every line of a population file.
void BM_EditExponentField(benchmark::State& state) {
    // A fixed seed gives the same values in each run, which keeps timings comparable.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> decade(-30.0, 30.0);
    std::vector<double> values(4096);
    for (double& v : values) v = std::pow(10.0, decade(random));
    // Exactly the field width, with no room for a terminating null.
    char field[12];
    for (auto _ : state)
        for (double v : values) {
            edit_exponent(field, 4, 1, v);
            // Makes the compiler treat the field as read, so that the edit before it is not
            // removed as dead work.
            benchmark::DoNotOptimize(field);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_EditExponentField);

// The same bytes: "  1.23450E+03" comes from to_chars' "1.23450e+03".
char* put_field(char* out, double value) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5).ptr;
    // The exponent ends in a sign and two digits, as in "e+03", which puts the 'e' four characters
    // from the end. This relies on two-digit exponents, which the values of sample have.
    end[-4] = 'E';
    const std::ptrdiff_t length = end - text;
    // Right-aligns in 12 columns: "1.23450E+03" has 11 characters and gets one blank, a negative
    // value has 12 and gets none.
    for (std::ptrdiff_t i = length; i < 12; ++i) *out++ = ' ';
    for (const char* p = text; p != end; ++p) *out++ = *p;
    return out;
}

void BM_WriteThreeFieldsWithToChars(benchmark::State& state) {
    didevod::test::TempDir dir;
    const std::string path = (dir.path() / "records.txt").string();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // setvbuf has to come before any other operation on the stream; the buffer is 64 KiB.
        std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            // Three fields of 12 and a newline take 37 characters.
            char record[40];
            char* out = put_field(record, sample(i));
            out = put_field(out, sample(i + 1));
            out = put_field(out, sample(i + 2));
            *out++ = '\n';
            std::fwrite(record, 1, static_cast<std::size_t>(out - record), file);
        }
        std::fclose(file);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteThreeFieldsWithToChars)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// Both reading benchmarks parse this text, five numbers to a line, so their times can be compared.
std::string list_text(std::int64_t count) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) {
        text += free_format({sample(i)});
        if (i % 5 == 4) text += '\n';
    }
    return text;
}

void BM_ReadListOfReals(benchmark::State& state) {
    const std::string text = list_text(state.range(0));
    std::vector<double> values(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The whole vector is a single list item, so one call fills all its elements from the
        // start of the text.
        read_list(text, {values});
        benchmark::DoNotOptimize(values.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadListOfReals)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_ReadRealsWithFromChars(benchmark::State& state) {
    const std::string text = list_text(state.range(0));
    std::vector<double> values(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const char* p = text.data();
        const char* end = p + text.size();
        // from_chars does not skip leading white space, so blanks and newlines are stepped over
        // first. The text has one number for each element, so a digit or sign is found before the
        // text ends.
        for (double& value : values) {
            while (*p == ' ' || *p == '\n') ++p;
            p = std::from_chars(p, end, value).ptr;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRealsWithFromChars)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

}  // namespace
