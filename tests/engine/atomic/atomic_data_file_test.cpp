// The reading of one gas's atomic data file: what the counting and storing
// passes number and store, checked against the physics of the fixtures.

#include "atomic_data_test_support.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/runtime/output_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace atomic_data_test;

namespace {

// The position in the table below carries meaning: entry k describes transition number k + 1, so
// the order of the entries is itself part of what the tests check.
struct transition_pair {
    int upper, lower, type;
};

// Bound-bound pairs of the rate tables first, then the bound-free groups.
const std::vector<transition_pair> carbon_transitions = {
    {2, 1, 1}, {3, 1, 1}, {3, 2, 1}, {5, 4, 1}, {4, 1, 6}, {4, 2, 6}, {4, 3, 6}, {6, 4, 6}, {6, 5, 6},
};

// A = 4.337e7 E^2 (g_l / g_u) f, E in eV.
double einstein_a(double energy, double g_lower, double g_upper, double f)
{
    return 4.337e7 * energy * energy * g_lower / g_upper * f;
}

std::vector<std::string> lines_of(const std::filesystem::path& path) { return atomic_test::read_lines(path); }

// Every array the reading fills, copied, for comparing two readings.
struct stored_values {
    std::vector<double> level_reals, transition_reals;
    std::vector<float> transition_floats;
    std::vector<std::int32_t> integers;
    std::vector<std::string> texts;
};

// Appends the whole array in storage order, whatever its rank, converting each element to T.
template <class T, class Array>
void append(std::vector<T>& to, const Array& array)
{
    to.insert(to.end(), array.begin(), array.end());
}

// Copies are needed because the next reading refills the same module arrays. A new array should be
// added here if the comparison of text and binary files is to cover it.
stored_values snapshot()
{
    const auto& atomic = atomic_module();
    const auto& atrans = atrans_module();
    const auto& atdata = atdata_module();
    const auto& photo = photoiz_xsec_module();
    stored_values v;
    // A braced list of pointers needs one common type, so arrays of different rank or element type
    // go through separate loops even when they end in the same vector.
    for (const auto* a : {&atomic.energy_level, &atomic.statwt_level, &atomic.xjqn_level, &atomic.strkde_level,
                          &atomic.stkri_level, &atomic.stkrip_level, &atomic.starkf_level})
        append(v.level_reals, *a);
    for (const auto* a : {&atomic.enbind_level, &atomic.strkr2_level, &atomic.elradm_level}) append(v.level_reals, *a);
    for (const auto* a : {&atrans.etrans_level, &atrans.oscstr_level, &atrans.wl_nist_level, &atrans.f_zozevu_level,
                          &atrans.f_nist_level, &atrans.f_other_level, &atrans.uta_width_cfg_level,
                          &atrans.uta_shift_level})
        append(v.transition_reals, *a);
    for (const auto* a : {&atdata.spnema_level, &atdata.autiza_level, &atrans.osc2ph_level, &photo.hvedge_level,
                          &photo.pixs0_level, &atdata.autott_level, &atdata.floyld_level})
        append(v.transition_floats, *a);
    for (const auto* a : {&atdata.cldexa_level, &atdata.clreca_level, &atdata.rdreca_level, &photo.pix_value_level})
        append(v.transition_floats, *a);
    append(v.transition_floats, atdata.dielra_level);
    for (const auto* a : {&atrans.ittype_level, &atrans.lupper_level, &atrans.llower_level, &atrans.nistid_level,
                          &photo.ishell_index_level, &atomic.ionstg_level})
        append(v.integers, *a);
    // Only the levels in use have their texts copied; the numeric arrays above are taken at their
    // full allocated size.
    for (std::int32_t L = 1; L <= atomic.num_levels_level; ++L) {
        v.texts.emplace_back(atomic.config_level(L));
        v.texts.emplace_back(atomic.trmsym_level(L));
    }
    return v;
}

// GoogleTest builds a new object for each test, so the level map and the temporary directory are
// not shared between tests. The engine modules are global, which is why read_path prepares them
// again before each reading.
class AtomicDataCarbon : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;
    didevod::test::TempDir temp;

    // With main_body_only set, read_gas is asked to leave out what follows the main body, so a
    // test can look at transition types before the photoionisation section changes them.
    two_passes read_path(const std::filesystem::path& path, bool main_body_only = false)
    {
        prepare_carbon(path);
        return read_gas(map, main_body_only);
    }
    two_passes read(std::string_view name) { return read_path(fixture(name)); }

    // A copy of a fixture with line `index` (0-based) replaced by `lines`.
    std::filesystem::path variant(std::string_view name, std::size_t index, const std::vector<std::string>& lines)
    {
        std::vector<std::string> text = lines_of(fixture(name));
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(index));
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(index), lines.begin(), lines.end());
        const std::filesystem::path path = temp.path() / name;
        atomic_test::write_lines(path, text);
        return path;
    }

    // Matches a whole line exactly and gives the first match. An absent line gives the number of
    // lines, which is not a valid index for variant.
    static std::size_t line_index(std::string_view name, std::string_view line)
    {
        const std::vector<std::string> text = lines_of(fixture(name));
        return static_cast<std::size_t>(std::find(text.begin(), text.end(), line) - text.begin());
    }
};

TEST_F(AtomicDataCarbon, CountingPassNumbersWhatTheModelFileCounts)
{
    const two_passes passes = read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.total, 9);
    EXPECT_EQ(passes.counted.radiative, 8);
    // The arrays are allocated from the first pass's counts and filled by the second, so both
    // passes must number the same transitions.
    EXPECT_EQ(passes.stored.total, passes.counted.total);
    EXPECT_EQ(passes.stored.radiative, passes.counted.radiative);
    EXPECT_EQ(passes.counted.photoionisation_records, 5);
}

TEST_F(AtomicDataCarbon, StoringPassFilesTransitionsInFileOrder)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& atrans = atrans_module();
    const auto& atomic = atomic_module();
    for (std::size_t k = 0; k < carbon_transitions.size(); ++k) {
        const auto t = static_cast<std::int32_t>(k + 1);
        const transition_pair& p = carbon_transitions[k];
        SCOPED_TRACE(t);
        EXPECT_EQ(atrans.lupper_level(t), p.upper);
        EXPECT_EQ(atrans.llower_level(t), p.lower);
        EXPECT_EQ(atrans.ittype_level(t), p.type);
        // The lookup from a pair to its number must be the inverse of the stored upper and lower
        // levels.
        EXPECT_EQ(get_transition_index_level(p.upper, p.lower), t);
        EXPECT_DOUBLE_EQ(atrans.etrans_level(t), atomic.energy_level(p.upper) - atomic.energy_level(p.lower));
    }
    EXPECT_NEAR(atrans.etrans_level(1), 298.96, 1e-9);
    EXPECT_NEAR(atrans.etrans_level(5), 392.09, 1e-9);
    // The ground levels split the six levels into stage 5 (levels 1 to 3), stage 6 (4 and 5) and
    // stage 7 (6), which fits the pairs of the table: 3-2 stays inside stage 5, while 4-3 crosses
    // into stage 6.
    EXPECT_EQ(atomic.igroun_level(1, 5), 1);
    EXPECT_EQ(atomic.igroun_level(1, 6), 4);
    EXPECT_EQ(atomic.igroun_level(1, 7), 6);
}

TEST_F(AtomicDataCarbon, RadiativeDataLandOnTheirPairsAndObeyTheEinsteinRelation)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& atrans = atrans_module();
    const auto& atomic = atomic_module();
    struct radiative_case {
        int t;
        double f;
    };
    // Only the first element needs its type spelled out; the list takes its element type from it.
    // Transition 3 is left out because it has no radiative data and is checked for zeros below.
    for (const radiative_case c : {radiative_case{1, 1.0e-4}, {2, 0.69}, {4, 0.416}}) {
        SCOPED_TRACE(c.t);
        const int u = atrans.lupper_level(c.t), l = atrans.llower_level(c.t);
        EXPECT_DOUBLE_EQ(atrans.oscstr_level(c.t), c.f);
        // The rate is recomputed from the stored energy and weights, so a rate filed under the
        // wrong pair fails here. The relative tolerance of 1e-3 leaves room for rounding in the
        // file.
        const double a = einstein_a(atrans.etrans_level(c.t), atomic.statwt_level(l), atomic.statwt_level(u), c.f);
        EXPECT_NEAR(atdata_module().spnema_level(c.t), a, 1e-3 * a);
        EXPECT_DOUBLE_EQ(atrans.f_zozevu_level(c.t), c.f);
        // hc is 12398.42 eV angstrom, so transition 1 at 298.96 eV lies near 41.47 angstrom.
        EXPECT_NEAR(atrans.wl_nist_level(c.t), 12398.42 / atrans.etrans_level(c.t), 1e-3);
        // The fixture's identifier encodes its pair, 2001 for levels 2 and 1, so a record applied
        // to another transition shows at once.
        EXPECT_EQ(atrans.nistid_level(c.t), 1000 * u + l);
    }
    EXPECT_NEAR(atdata_module().spnema_level(4), 8.12e11, 1e-3 * 8.12e11);
    // The pair 3-2 appears in the rate tables without radiative data; it must hold zeros, not
    // values left from a neighbour or an earlier reading.
    EXPECT_EQ(atrans.oscstr_level(3), 0.0);
    EXPECT_EQ(atdata_module().spnema_level(3), 0.0f);
}

TEST_F(AtomicDataCarbon, RateTablesHoldTheirRecordsClampedToSinglePrecision)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& atdata = atdata_module();
    // The second record of the (2,1) pair is the de-excitation table.
    const float deexcitation[3] = {3.2e-12f, 4.0e-12f, 1.9e-12f};
    // The comparison is exact: the stored value must be the same float as the literal.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(atdata.cldexa_level(k, 1), deexcitation[k - 1]);
    // A 0 of the file becomes 1e-100, which is 0 in single precision.
    EXPECT_EQ(atdata.cldexa_level(3, 4), 0.0f);
    // The (4,1) group: collisional, radiative and dielectronic recombination.
    const float collisional[3] = {1.0e-30f, 2.1e-31f, 3.2e-32f};
    const float radiative[3] = {8.1e-12f, 2.6e-12f, 7.7e-13f};
    const float dielectronic[3] = {1.5e-12f, 2.4e-12f, 9.1e-13f};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(atdata.clreca_level(k, 5), collisional[k - 1]);
        EXPECT_EQ(atdata.rdreca_level(k, 5), radiative[k - 1]);
        EXPECT_EQ(atdata.dielra_level(k, 1, 5), dielectronic[k - 1]);
        // Each kind of transition leaves the other's tables at zero: a bound-free one has no
        // de-excitation rate, and a bound-bound one has no radiative recombination.
        EXPECT_EQ(atdata.cldexa_level(k, 5), 0.0f);
        EXPECT_EQ(atdata.rdreca_level(k, 1), 0.0f);
    }
    EXPECT_EQ(atdata_module().temax(1), 1000.0);
}

TEST_F(AtomicDataCarbon, PhotoionisationCompletesTheBoundFreeTransitions)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& photo = photoiz_xsec_module();
    const auto& atrans = atrans_module();
    // Cross sections are listed in units of 1e-18, before the scaling and normalisation that the
    // checks below expect.
    struct edge_case {
        int t, shell;
        float sigma[3];
    };
    const edge_case cases[] = {
        {5, 1, {0.30f, 0.045f, 0.0062f}}, {6, 2, {0.21f, 0.031f, 0.0041f}}, {7, 2, {0.24f, 0.033f, 0.0044f}},
        {8, 1, {0.19f, 0.028f, 0.0037f}}, {9, 1, {0.92f, 0.120f, 0.0150f}},
    };
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(atrans.ittype_level(c.t), 6);
        // The edge is the transition energy narrowed to single precision, so the two must agree
        // exactly.
        EXPECT_EQ(photo.hvedge_level(c.t), static_cast<float>(atrans.etrans_level(c.t)));
        // The threshold value carries the magnitude and the table holds only ratios to it. For
        // transition 5, 0.30 becomes 0.30e-18 and the table reads 1, 0.045 / 0.30 = 0.15 and
        // 0.0062 / 0.30, about 0.0207.
        EXPECT_FLOAT_EQ(photo.pixs0_level(c.t), c.sigma[0] * 1e-18f);
        EXPECT_EQ(photo.pix_value_level(1, c.t), 1.0f);
        EXPECT_FLOAT_EQ(photo.pix_value_level(2, c.t), c.sigma[1] / c.sigma[0]);
        EXPECT_FLOAT_EQ(photo.pix_value_level(3, c.t), c.sigma[2] / c.sigma[0]);
        EXPECT_EQ(photo.ishell_index_level(c.t), c.shell);
    }
    // The grid shared by these tables starts at 1 and doubles: 1, 2, 4.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(photo.pix_normalized_grid(j, 1), static_cast<float>(1 << (j - 1)));
}

TEST_F(AtomicDataCarbon, LevelsCarryTheirPerShellAndStarkData)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& atomic = atomic_module();
    EXPECT_EQ(atomic_test::trimmed(atomic.trmsym_level(3)), "1P");
    EXPECT_EQ(atomic_test::trimmed(atomic.config_level(3)), "1s(1)2p(1)");
    // A weight of 6 is not 2J + 1 = 4 for J = 1.5, so the weight cannot have been derived from J.
    EXPECT_EQ(atomic.statwt_level(5), 6.0);
    EXPECT_EQ(atomic.xjqn_level(5), 1.5);
    // 1s(1)2s(1): the binding energies go to shells 1 and 2.
    EXPECT_EQ(atomic.enbind_level(2, 1), 490.10);
    EXPECT_EQ(atomic.enbind_level(2, 2), 93.13);
    EXPECT_EQ(atomic.elradm_level(2, 2), 0.35);
    // A Stark factor of 0 is taken as 1.
    EXPECT_EQ(atomic.starkf_level(3), 1.0);
    EXPECT_EQ(atomic.starkf_level(2), 1.1);
    // Without groups from a model file level 4 stands for itself; the last test of the file covers
    // levels that are grouped.
    EXPECT_EQ(atomic.scindx_level_pop(4), 4);
}

// The text reading is copied first because the binary one overwrites the modules. All comparisons
// are exact, so the binary route may not lose a digit against the text route.
TEST_F(AtomicDataCarbon, BinaryCopyStoresTheSameValues)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const stored_values text = snapshot();
    read("c14.bin");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const stored_values binary = snapshot();
    EXPECT_EQ(binary.level_reals, text.level_reals);
    EXPECT_EQ(binary.transition_reals, text.transition_reals);
    EXPECT_EQ(binary.transition_floats, text.transition_floats);
    EXPECT_EQ(binary.integers, text.integers);
    EXPECT_EQ(binary.texts, text.texts);
}

TEST_F(AtomicDataCarbon, OlderLayoutsGiveTheSameTransitions)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // Kept as a copy, since every older file read below refills the same array.
    const std::vector<float> reference(atdata_module().cldexa_level.begin(), atdata_module().cldexa_level.end());
    for (const char* name : {"c10.dat", "c9.dat", "c3.dat"}) {
        SCOPED_TRACE(name);
        const two_passes passes = read(name);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        EXPECT_EQ(passes.counted.total, 9);
        EXPECT_EQ(passes.counted.radiative, 8);
        const auto& atrans = atrans_module();
        for (std::size_t k = 0; k < carbon_transitions.size(); ++k) {
            const auto t = static_cast<std::int32_t>(k + 1);
            EXPECT_EQ(atrans.lupper_level(t), carbon_transitions[k].upper);
            EXPECT_EQ(atrans.llower_level(t), carbon_transitions[k].lower);
            EXPECT_EQ(atrans.ittype_level(t), carbon_transitions[k].type);
        }
        EXPECT_EQ(std::vector<float>(atdata_module().cldexa_level.begin(), atdata_module().cldexa_level.end()),
                  reference);
        // Radiative data to the three digits of their fixed-column fields.
        const double f[] = {1.0e-4, 0.69, 0.0, 0.416};
        // The tolerance is relative, so for transition 3, where f is 0, the stored value must be
        // exactly 0.
        for (int t = 1; t <= 4; ++t) EXPECT_NEAR(atrans.oscstr_level(t), f[t - 1], 5e-3 * f[t - 1]);
        EXPECT_NEAR(atdata_module().spnema_level(4), 8.12e11, 5e-3 * 8.12e11);
        // The older layouts leave the identifier at 0, where version 14 gives 2001 for this
        // transition.
        EXPECT_EQ(atrans.nistid_level(1), 0);
    }
}

// Radiative records of versions up to 9 are applied after the rate tables;
// a binary file keeps its precision on the way.
TEST_F(AtomicDataCarbon, BinaryFileOfVersion9KeepsItsPrecision)
{
    read("c14.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const std::vector<float> reference(atdata_module().spnema_level.begin(), atdata_module().spnema_level.end());
    read("c9.bin");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(std::vector<float>(atdata_module().spnema_level.begin(), atdata_module().spnema_level.end()), reference);
    read("c9.dat");
    // The text file of the same version has fewer digits, so its rate must differ from the
    // reference. This shows that the equality above can tell kept precision from rounded
    // precision. reference[0] belongs to transition 1, as the engine arrays count from 1.
    EXPECT_NE(atdata_module().spnema_level(1), reference[0]);
}

TEST_F(AtomicDataCarbon, PowerLawCrossSectionsOfVersion3)
{
    read("c3.dat");
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const auto& photo = photoiz_xsec_module();
    for (int t = 5; t <= 9; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(atrans_module().ittype_level(t), 6);
        EXPECT_FLOAT_EQ(photo.pixs0_level(t), 0.30f * 1e-18f);
        EXPECT_EQ(photo.pibeta_level(t), 2.0f);
        EXPECT_EQ(photo.pisexp_level(t), 3.0f);
        // The stored complement follows from the exponent: 1 - 2 = -1.
        EXPECT_EQ(photo.one_minus_pibeta_level(t), -1.0f);
    }
    // A power law has no tabulated points, so the grid of this gas stays empty.
    EXPECT_EQ(atomic_module().num_points_for_pix_grid(1), 0);
}

TEST_F(AtomicDataCarbon, AutoionisationBeforeTheRateTablesTurnsTheirPairIntoType9)
{
    // The line after this title is replaced by one autoionisation record and the record of zeros
    // that ends the section.
    const std::size_t title = line_index("c9.dat", "  Autoionization Rates:");
    struct autoionisation_case {
        const char* record;
        float rate;
    };
    // A negative rate in the file is stored as 0, yet the pair still becomes type 9. The record
    // names the lower level first, 2 then 4.
    for (const autoionisation_case c : {autoionisation_case{"2 4 1.0E+13 0.0", 1.0e13f}, {"2 4 -1.0 0.0", 0.0f}}) {
        SCOPED_TRACE(c.record);
        // The photoionisation section would make (4,2) type 6 again.
        const two_passes passes = read_path(variant("c9.dat", title + 1, {c.record, "0 0 0.0 0.0"}), true);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        EXPECT_EQ(passes.counted.total, 9);
        EXPECT_EQ(passes.counted.radiative, 8);
        // Transition 6 is the pair 4-2. It keeps its number and only its type changes, so the
        // totals stay at 9 and 8.
        EXPECT_EQ(atrans_module().ittype_level(6), 9);
        EXPECT_EQ(atdata_module().autiza_level(6), c.rate);
        EXPECT_EQ(atrans_module().lupper_level(6), 4);
    }
}

TEST_F(AtomicDataCarbon, NoScratchFileRemainsInTheRunDirectory)
{
    step_output().output_prefix = temp.path().string() + "/";
    // Old files are planted first, so the test also shows that a reading clears what an earlier
    // run left behind.
    for (const char* name : {"aul.scratch", "autoiz.scratch"}) std::ofstream(temp.path() / name) << "left over\n";
    for (const char* name : {"c9.dat", "c14.dat", "c3.dat"}) {
        read(name);
        // Expectations are used here instead of assertions because an assertion would return
        // before the shared output prefix is put back at the end.
        EXPECT_FALSE(engine_error_state.error_flag) << error_message();
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "aul.scratch")) << name;
        EXPECT_FALSE(std::filesystem::exists(temp.path() / "autoiz.scratch")) << name;
    }
    step_output().output_prefix = "./";
}

TEST_F(AtomicDataCarbon, ReversedPairIsExchangedWithAWarning)
{
    const std::size_t first = line_index("c14.dat", "2 1 1.1000E-13 2.0000E-12 9.5000E-13");
    const auto path = variant("c14.dat", first, {"1 2 1.1000E-13 2.0000E-12 9.5000E-13"});
    std::vector<std::string> text = lines_of(path);
    // Both records of the pair are reversed, the excitation one through variant and the
    // de-excitation one here, so that they still form one pair.
    text[first + 1] = "1 2 3.2000E-12 4.0000E-12 1.9000E-12";
    atomic_test::write_lines(path, text);
    std::string log;
    didevod::fortran::capture_standard_output(&log);
    read_path(path);
    // Capturing ends before the first assertion, which could return and leave the engine writing
    // to a destroyed local string.
    didevod::fortran::capture_standard_output(nullptr);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(atrans_module().lupper_level(1), 2);
    EXPECT_EQ(atrans_module().llower_level(1), 1);
    // The warning prints the levels as the file gave them, 1 and 2, although they are stored
    // exchanged.
    EXPECT_NE(log.find("***WARNING:  index order problem encountered:  iupper =       1     ilower =       2"),
              std::string::npos)
        << log;
}

TEST_F(AtomicDataCarbon, PairOfOneLevelIsRefused)
{
    const std::size_t first = line_index("c14.dat", "3 2 4.1000E-09 2.2000E-09 9.0000E-10");
    const auto path =
        variant("c14.dat", first, {"3 3 4.1000E-09 2.2000E-09 9.0000E-10", "3 3 4.0E-09 2.2E-09 9.0E-10"});
    std::vector<std::string> text = lines_of(path);
    // variant replaced one line by two, so the pair's original second record now sits at first +
    // 2. Removing it leaves two records of 3-3 in place of the two of 3-2.
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(first + 2));
    atomic_test::write_lines(path, text);
    read_path(path);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_NE(error_message().find("joins a level to itself"), std::string::npos) << error_message();
    // The message must also name the file, so that a user with several gases knows which one to
    // look at.
    EXPECT_NE(error_message().find(path.string()), std::string::npos) << error_message();
}

TEST_F(AtomicDataCarbon, RecordOfTheNextStageEndsTheBoundBoundTable)
{
    // Without its -1 record the bound-bound table ends at the first
    // bound-free record, which then begins the bound-free table.
    std::vector<std::string> text = lines_of(fixture("c14.dat"));
    // std::find gives the first such line, so only the bound-bound terminator goes and the later
    // ones still end their own tables.
    text.erase(std::find(text.begin(), text.end(), "-1 -1 0.0000E+00 0.0000E+00 0.0000E+00"));
    const std::filesystem::path path = temp.path() / "c14.dat";
    atomic_test::write_lines(path, text);
    const two_passes passes = read_path(path);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.total, 9);
    EXPECT_EQ(atrans_module().lupper_level(5), 4);
    EXPECT_EQ(atrans_module().llower_level(5), 1);
    // The radiative values follow the collisional record. Had the record that ended the previous
    // table been consumed, this group would start one record late and hold other values here.
    EXPECT_EQ(atdata_module().rdreca_level(1, 5), 8.1e-12f);
}

TEST_F(AtomicDataCarbon, TruncatedBinaryFileIsAReadErrorNamingTheSection)
{
    std::ifstream in(fixture("c14.bin"), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path path = temp.path() / "c14.bin";
    // The temporary stream closes at the end of this statement, so the shortened file is complete
    // before it is read.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    read_path(path);
    EXPECT_EQ(engine_error_state.error_code, 1);
    // The message is checked in pieces, which leaves the name of the section free: it depends on
    // where half of the file happens to end.
    EXPECT_NE(error_message().find("Exception thrown in -read_atomic_data_file_main-:  "), std::string::npos)
        << error_message();
    EXPECT_NE(error_message().find("> of " + path.string()), std::string::npos) << error_message();
    EXPECT_NE(error_message().find(" in section <"), std::string::npos) << error_message();
}

// The two passes are called by hand here, because read_gas would allocate from the true count and
// the shortage could not arise.
TEST_F(AtomicDataCarbon, TooFewTransitionNumbersGiveMinusOne)
{
    prepare_carbon(fixture("c14.dat"));
    allocate_i4_1d(map, "file_level_map", "read_atomic_data", max_levels_in_data_file, 0);
    pass_counts counts = read_pass(false, map);
    // The file needs 9 transition numbers and gets room for 6. The storing pass reports this
    // through a total of -1 and leaves the error flag clear, so a caller must look at the total as
    // well as the flag.
    counts.total = 6;
    allocate_transition_arrays(counts);
    const pass_counts stored = read_pass(true, map);
    EXPECT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(stored.total, -1);
}

}  // namespace

namespace {

// The whole chain from the atomic-model file: its reader numbers the
// selected levels, the data file then numbers as many transitions as the
// model file announces.
TEST(AtomicDataWithModelFile, CountsEqualThoseOfTheModelFile)
{
    didevod::test::TempDir temp;
    atomic_test::prepare_gases(1);
    atomic_test::install_model(temp.path(), atomic_test::read_lines(atomic_test::fixture("c5.atm")));
    // The data file replaces whatever install_model put at this path, so the model file and the
    // version 14 fixture are read as one set.
    std::filesystem::copy_file(fixture("c14.dat"), temp.path() / "lib" / "Z06_C" / "data" / "z06_c.dat",
                               std::filesystem::copy_options::overwrite_existing);
    nonlocal_calc_flag = 0;
    pop_model_kind = 1;
    read_atomic_model_file(1);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // The order matters: the selected levels can be numbered only after the model file is read,
    // and the data file reading relies on those numbers.
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    engine_array<std::int32_t, 1> map;
    const two_passes passes = read_gas(map);
    // The setting is global, so it is put back before the next assertion can leave the test.
    pop_model_kind = 0;
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const atm_file_tables& atm = atm_tables();
    // The model file announces its counts independently of the data file, so agreement shows that
    // both readers select the same transitions.
    EXPECT_EQ(passes.counted.total, atm.atm_file_num_trans_level(1));
    EXPECT_EQ(passes.counted.radiative, atm.atm_num_trans_rad_in_gas(1));
    EXPECT_EQ(passes.counted.implicit, atm.atm_num_trans_impl_in_gas(1));
    EXPECT_EQ(passes.stored.total, passes.counted.total);
    // The model file's groups reach the levels.
    EXPECT_EQ(atomic_module().scindx_level_pop(3), 2);
    EXPECT_EQ(atomic_test::trimmed(atomic_module().scconf_level_spec(3)), "1s(1)2p(1)");
    EXPECT_EQ(atomic_module().scsplt_level_pop(3), 2);
}

}  // namespace
