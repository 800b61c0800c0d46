// Configuration texts taken apart into shells, orbitals and electrons.

#include "atomic_test_model.h"

#include "engine/atomic/configuration_strings.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the routines that take configuration texts such as 1s(2)2s(1) apart. Two of them get the
// text directly, padded with blanks to a fixed length by field(); count_shell_electrons instead
// works on the population groups that prepare_groups puts into the atomic module. Failures show up
// in the global engine error state, which has to be cleared before a case that checks it.
std::string field(std::string_view text, std::size_t length = 130)
{
    std::string out(text);
    out.resize(length, ' ');
    return out;
}

struct shell_case {
    const char* config;
    std::vector<std::int32_t> shells;
    bool parse_error;
};

TEST(AtomicDataConfigurations, ShellNumbersOfEachOrbital)
{
    // An error does not empty the list: 21s(1) is reported and still leaves shell 1. A two-digit
    // shell is read at the start of the text, but after a blank 10d(10) gives shell 1 and an
    // error. A leading blank ends the walk at once without an error, and the orbital letter is not
    // checked, as 2x(1) shows.
    const shell_case cases[] = {
        {"1s(2)2s(2)2p(6)3s(1)", {1, 2, 2, 3}, false},
        {"10d(10)", {10}, false},
        {"1s(2) 2s(1)", {1, 2}, false},
        {" 1s(2)", {}, false},
        {"", {}, false},
        {"1s(2) 10d(10)", {1, 1}, true},
        {"1s(123)", {1}, true},
        {"21s(1)", {1}, true},
        {"1s(2)2x(1)", {1, 2}, false},
    };
    for (const shell_case& c : cases) {
        SCOPED_TRACE(c.config);
        engine_error_state = engine_error_record{};
        config_shell_list shells;
        get_config_shell_numbers(field(c.config), shells);
        std::vector<std::int32_t> expected = c.shells;
        // Padding the expected list with zeros to full size also checks that slots after the last
        // orbital are zero.
        expected.resize(shells.size(), 0);
        EXPECT_EQ(std::vector<std::int32_t>(shells.begin(), shells.end()), expected);
        EXPECT_EQ(engine_error_state.error_flag, c.parse_error);
        if (c.parse_error) {
            EXPECT_EQ(std::string(engine_error_state.trimmed_message()),
                      std::string("Unable to parse configuration string: ") + c.config);
        }
    }
}

TEST(AtomicDataConfigurations, MoreOrbitalsThanTheListHoldsAreRefused)
{
    engine_error_state = engine_error_record{};
    std::string config;
    // Each orbital takes five characters, so the field of 200 below holds them all only while
    // max_config_orbitals is at most 39.
    for (int k = 0; k < max_config_orbitals + 1; ++k) config += "1s(1)";
    config_shell_list shells;
    get_config_shell_numbers(field(config, 200), shells);
    EXPECT_TRUE(engine_error_state.error_flag);
    // The list is filled to its last slot before the extra orbital is refused.
    EXPECT_EQ(shells.back(), 1);
}

struct orbital_case {
    const char* text;
    std::vector<std::int32_t> n, l, occupancy;
};

TEST(AtomicDataConfigurations, OrbitalsWithAngularMomentumAndOccupancy)
{
    // The letter gives the angular momentum, s = 0, p = 1, d = 2 and so on. The letter q yields
    // -1, yet its orbital is still counted and its occupancy read.
    const orbital_case cases[] = {
        {"1s(2)2s(2)2p(6)3s(1)", {1, 2, 2, 3}, {0, 0, 1, 0}, {2, 2, 6, 1}},
        {"10d(10)4f(3)", {10, 4}, {2, 3}, {10, 3}},
        {"5g(1)6h(2)7i(1)8k(1)9q(1)", {5, 6, 7, 8, 9}, {4, 5, 6, 8, -1}, {1, 2, 1, 1, 1}},
        // The walk ends after the first blank.
        {"1s(2) 2s(1)", {1}, {0}, {2}},
        {" 1s(2)", {}, {}, {}},
    };
    for (const orbital_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::int32_t> n(30, 0), l(30, 0), q(30, 0);
        // Starting at -1 shows that the routine sets the count itself, also when it finds no
        // orbital.
        std::int32_t count = -1;
        parse_config_orbitals(field(c.text, 100), count, n, l, q);
        ASSERT_EQ(count, static_cast<std::int32_t>(c.n.size()));
        // Only the first count entries are compared; the work arrays are longer than any case.
        n.resize(c.n.size());
        l.resize(c.n.size());
        q.resize(c.n.size());
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(q, c.occupancy);
    }
}

TEST(AtomicDataConfigurations, OrbitalsStopAtTheEndOfAFullText)
{
    std::string text;
    while (text.size() + 5 <= 100) text += "2p(1)";
    // Twenty orbitals of five characters already fill the 100, so no blank ends the walk and the
    // length of the text has to.
    text.resize(100, 'x');
    std::vector<std::int32_t> n(30, 0), l(30, 0), q(30, 0);
    std::int32_t count = 0;
    parse_config_orbitals(text, count, n, l, q);
    EXPECT_EQ(count, 20);
}

// A population model of two carbon groups, active.
void prepare_groups(const std::vector<std::pair<std::string, int>>& groups)
{
    atomic_test::prepare_gases(1);
    auto& atomic = atomic_module();
    atomic.izgas(1) = 6;
    // The group counts are set before the allocation, which takes no arguments and works from the
    // module state.
    atomic.num_levels_group_pop = static_cast<std::int32_t>(groups.size());
    atomic.max_levels_in_a_group = 1;
    alloc_atomic_group_pop_module_atomic();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto group = static_cast<std::int32_t>(g + 1);
        atomic.config_group_pop.assign(group, groups[g].first);
        atomic.kgas_group_pop(group) = 1;
        atomic.ionstg_group_pop(group) = groups[g].second;
    }
    set_active_atomic_model(0);
}

TEST(AtomicDataConfigurations, ShellElectronsMustMatchTheIon)
{
    // The ion holds charge - stage + 1 electrons. Carbon in stage 1 needs 6, so the first group
    // with 2 + 2 + 1 = 5 is reported and the second with 6 fits; stage 5 needs 2, which 1s(1)2p(1)
    // has.
    prepare_groups({{"1s(2)2s(2)2p(1)", 1}, {"1s(2)2s(2)2p(2)", 1}, {"1s(1)2p(1)", 5}, {" ", 1}});
    count_shell_electrons();
    const auto& atomic = atomic_module();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(std::string(engine_error_state.trimmed_message()),
              " invalid number of electrons in this configuration 1s(2)2s(2)2p(1)");
    // 2s and 2p add into shell 2.
    EXPECT_EQ(atomic.elctrons_in_shell_group_pop(2, 1), 2);
    EXPECT_EQ(atomic.elctrons_in_shell_group_pop(2, 2), 4);
    EXPECT_EQ(atomic.elctrons_in_shell_group_pop(3, 1), 1);
    EXPECT_EQ(atomic.elctrons_in_shell_group_pop(3, 2), 1);
    // A blank configuration puts no electrons into any shell.
    for (int s = 1; s <= max_config_shell; ++s) EXPECT_EQ(atomic.elctrons_in_shell_group_pop(4, s), 0);
}

TEST(AtomicDataConfigurations, MatchingElectronCountsRaiseNothing)
{
    prepare_groups({{"1s(2)2s(2)2p(6)", 1}, {"1s(2)", 5}, {"10d(10)", 1}});
    // prepare_groups sets carbon, so the charge is changed before counting: stage 1 now needs 10
    // electrons and stage 9 needs 10 - 9 + 1 = 2.
    atomic_module().izgas(1) = 10;
    atomic_module().ionstg_group_pop(2) = 9;
    count_shell_electrons();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(atomic_module().elctrons_in_shell_group_pop(3, 10), 10);
}

}  // namespace
