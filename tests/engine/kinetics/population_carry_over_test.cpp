// Carrying populations from the population model's groups over to the
// spectral model's groups: Boltzmann shares within a group, floors, logged
// sums, both kinds of zone.

#include "engine/kinetics/population_carry_over.h"
#include "engine/state/module_plasma.h"
#include "kinetics_test_support.h"
#include "population_store_setup.h"

#include <cmath>
#include <functional>

namespace kf = kinetics_fixture;

namespace {

// The two pairs of routines with their stores.
struct zone_kind {
    // Goes into the failure trace, since one test body runs for both kinds.
    const char* name;
    // expand reads group_pop and fills level; collapse reads level, fills group_spec and points
    // view at it. A test must therefore set group_pop and call expand before collapse.
    void (*expand)();
    void (*collapse)();
    // Accessor functions instead of references: the store is looked up at each call, not when this
    // table is initialised. The first index is the group or level, the second the population zone.
    engine_array<double, 2>& (*group_pop)();
    engine_array<double, 2>& (*level)();
    engine_array<double, 2>& (*group_spec)();
    engine_array_view<double, 2>& (*view)();
};

// Order matters: tests that need one kind only take kinds[0] for dca or kinds[1] for local.
const zone_kind kinds[] = {
    {"dca", expand_dca_zone_pops_to_levels, collapse_dca_zone_pops_to_spec_groups,
     []() -> engine_array<double, 2>& { return population_stores_module().dca_zone_populs_group_pop; },
     []() -> engine_array<double, 2>& { return population_stores_module().dca_zone_populs_level; },
     []() -> engine_array<double, 2>& { return population_stores_module().dca_zone_populs_group_spec; },
     []() -> engine_array_view<double, 2>& { return population_stores_module().dca_zone_populs; }},
    {"local", expand_local_pops_to_levels, collapse_local_pops_to_spec_groups,
     []() -> engine_array<double, 2>& { return population_stores_module().stored_local_pop_group_pop; },
     []() -> engine_array<double, 2>& { return population_stores_module().stored_local_pop_level; },
     []() -> engine_array<double, 2>& { return population_stores_module().stored_local_pop_group_spec; },
     []() -> engine_array_view<double, 2>& { return population_stores_module().stored_local_pop; }},
};

// Holds one population zone whose hydro zone has another number, so that an index mixed up between
// the two shows in the results.
class KineticsCarryOver : public KineticsTest {
protected:
    // One gas, the given levels and level-to-group map, one zone (hydro
    // zone 2 of two) at temperature te.
    void load(std::vector<kf::level> levels, std::vector<std::int32_t> map, float te)
    {
        // An empty map gives every level a group of its own; the floor and identity tests rely on
        // this.
        kf::atomic_model model;
        model.izgas = {6};
        model.levels = std::move(levels);
        model.level_to_group = std::move(map);
        kf::load_atomic_model(model);
        kf::plasma plasma;
        plasma.materials = {{.atomic_weight = 12.0, .gases = {1}, .fractions = {1.0}}};
        // Hydro zone 1 stays at 1.0 and only zone 2 has the temperature under test. Population
        // zone 1 is mapped to hydro zone 2, so code that used the population index for the
        // temperature would get 1.0.
        plasma.zones = {{.te = 1.0F, .density = {1.0F}}, {.te = te, .density = {1.0F}}};
        kf::load_plasma(plasma);
        set_population_zones(1, 2);
    }
    static std::vector<double> levels_of(const zone_kind& kind)
    {
        // Level l of zone 1 ends up at index l - 1.
        std::vector<double> out;
        for (std::int32_t l = 1; l <= atomic_module().num_levels_level; ++l) out.push_back(kind.level()(l, 1));
        return out;
    }
};

TEST_F(KineticsCarryOver, EqualEnergiesShareByWeightAndBothSumsAreLogged)
{
    for (const zone_kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The Boltzmann factors cancel at equal energy, leaving 2 / 8 = 0.25 and 6 / 8 = 0.75.
        load({{.statwt = 2.0, .energy = 3.0}, {.statwt = 6.0, .energy = 3.0}}, {1, 1}, 10.0F);
        kind.group_pop()(1, 1) = 1.0;
        // Cleared after loading, so that the exact comparison below sees just one line from expand
        // and one from collapse.
        log.clear();
        kind.expand();
        EXPECT_DOUBLE_EQ(kind.level()(1, 1), 0.25);
        EXPECT_DOUBLE_EQ(kind.level()(2, 1), 0.75);
        kind.collapse();
        EXPECT_DOUBLE_EQ(kind.group_spec()(1, 1), 1.0);
        // The view must now refer to the spectral store itself, not to equal values elsewhere.
        EXPECT_EQ(kind.view().target(), &kind.group_spec());
        EXPECT_EQ(log,
                  " izone,sum_pop_for_zone =    1  1.0000E+00\n"
                  " And again: izone,sum_pop_for_zone =    1  1.0000E+00\n");
    }
}

TEST_F(KineticsCarryOver, SharesFollowBoltzmannAtTheZoneTemperature)
{
    const double te = 5.0;
    // The first-listed level lies far above the others: shares taken
    // relative to it would overflow.
    load({{.statwt = 4.0, .energy = 2000.0}, {.statwt = 2.0, .energy = 0.0}, {.statwt = 6.0, .energy = 10.0}},
         {1, 1, 1}, static_cast<float>(te));
    const zone_kind& kind = kinds[0];
    kind.group_pop()(1, 1) = 0.6;
    kind.expand();
    // In numbers: w2 = 2 and w3 = 6 exp(-2) = 0.812, so the two levels take about 0.4267 and
    // 0.1733 of the 0.6.
    const double w2 = 2.0, w3 = 6.0 * std::exp(-10.0 / te), w1 = 4.0 * std::exp(-2000.0 / te);
    const double z = w1 + w2 + w3;
    const std::vector<double> level = levels_of(kind);
    EXPECT_NEAR(level[1], 0.6 * w2 / z, 1e-15);
    EXPECT_NEAR(level[2], 0.6 * w3 / z, 1e-15);
    // The far level has a Boltzmann factor of exp(-400), about 2e-174. It adds nothing visible to
    // the sum, so only finiteness is asked of it.
    EXPECT_TRUE(std::isfinite(level[0]));
    EXPECT_NEAR(level[0] + level[1] + level[2], 0.6, 1e-15);
}

TEST_F(KineticsCarryOver, TemperatureNotPositiveGivesTheLowestLevelsByWeight)
{
    // NaN is in the list because it fails every ordered comparison, so a check for te <= 0 alone
    // would miss it.
    for (const float te : {0.0F, -3.0F, std::nanf("")}) {
        SCOPED_TRACE(te);
        load({{.statwt = 2.0, .energy = 1.0}, {.statwt = 4.0, .energy = 5.0}, {.statwt = 6.0, .energy = 1.0}},
             {1, 1, 1}, te);
        const zone_kind& kind = kinds[1];
        kind.group_pop()(1, 1) = 0.8;
        kind.expand();
        const std::vector<double> level = levels_of(kind);
        // Levels 1 and 3 share the lowest energy and split 0.8 by weight, 2 / 8 and 6 / 8; level 2
        // lies higher and gets nothing.
        EXPECT_DOUBLE_EQ(level[0], 0.2);
        EXPECT_DOUBLE_EQ(level[1], 0.0);
        EXPECT_DOUBLE_EQ(level[2], 0.6);
    }
}

TEST_F(KineticsCarryOver, FloorsOfEmptyGroups)
{
    const struct {
        const char* name;
        std::vector<std::int32_t> map;
        // Population of group 1. The threshold applies to this group value, not to the shares: in
        // the last case level 1 receives about 2.5e-100, less than the floor. When the floor is
        // used, each level gets all of it, so the group's sum is not kept.
        double population;
        std::vector<double> expected_levels;
    } cases[] = {
        // Group 2 (level 2) holds 0, which it passes on as well.
        {"single level passes below the threshold", {1, 2}, 5e-100, {5e-100, 0.0}},
        {"several levels below the threshold get the floor", {1, 1}, 1.00001e-99, {1e-99, 1e-99}},
        {"several levels at the threshold are shared",
         {1, 1},
         1.0000100135803222e-99,
         {0.25 * 1.0000100135803222e-99, 0.75 * 1.0000100135803222e-99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load({{.statwt = 2.0, .energy = 0.0}, {.statwt = 6.0, .energy = 0.0}}, c.map, 10.0F);
        const zone_kind& kind = kinds[0];
        kind.group_pop()(1, 1) = c.population;
        kind.expand();
        const std::vector<double> level = levels_of(kind);
        // This comparison works in units of the last place. An absolute tolerance of ordinary size
        // would accept any of these tiny numbers for another.
        EXPECT_DOUBLE_EQ(level[0], c.expected_levels[0]);
        EXPECT_DOUBLE_EQ(level[1], c.expected_levels[1]);
    }
}

TEST_F(KineticsCarryOver, SpectralGroupWithoutLevelsOrBelowThresholdGetsTheFloor)
{
    load({{.statwt = 2.0, .energy = 0.0}, {.stage = 2, .statwt = 1.0, .energy = 11.3}}, {}, 10.0F);
    const zone_kind& kind = kinds[1];
    kind.group_pop()(1, 1) = 1.0;
    // expand hands this on unchanged, since the group has a single level; it is collapse that
    // raises it to 1e-99.
    kind.group_pop()(2, 1) = 1e-120;
    kind.expand();
    kind.collapse();
    EXPECT_DOUBLE_EQ(kind.group_spec()(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(kind.group_spec()(2, 1), 1e-99);
    // The first column holds the number of levels in the group. With 0 there, group 1 gets the
    // floor even though its level still holds 1.0.
    atomic_module().map_group_to_level_spec(1, 1) = 0;
    kind.collapse();
    EXPECT_DOUBLE_EQ(kind.group_spec()(1, 1), 1e-99);
}

TEST_F(KineticsCarryOver, IdentityGroupingReturnsItsInputAndTheSumsAgree)
{
    for (const zone_kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        load({{.statwt = 1.0, .energy = 0.0},
              {.statwt = 3.0, .energy = 4.0},
              {.stage = 2, .statwt = 2.0, .energy = 11.3}},
             {}, 10.0F);
        // The three values add up to 1. They must come back bit for bit, so a single-level group
        // may not pass through a division and multiplication that rounds.
        const std::vector<double> input = {0.123456789, 0.3, 0.576543211};
        for (std::int32_t g = 1; g <= 3; ++g) kind.group_pop()(g, 1) = input[static_cast<std::size_t>(g - 1)];
        log.clear();
        kind.expand();
        kind.collapse();
        for (std::int32_t g = 1; g <= 3; ++g)
            EXPECT_EQ(kind.group_spec()(g, 1), input[static_cast<std::size_t>(g - 1)]);
        // The two log lines begin differently, so only their last 18 characters are compared: the
        // equals sign, the zone number and the sum. The second line is cut one character further
        // from the end because of its newline.
        const std::size_t split = log.find('\n');
        EXPECT_EQ(log.substr(split - 18, 18), log.substr(log.size() - 19, 18));
    }
}

TEST_F(KineticsCarryOver, HydroZoneOutsideTheMeshIsRefused)
{
    for (const zone_kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Otherwise the error of the first kind would still be set when the second one is checked.
        engine_error_state = engine_error_record{};
        load({{.statwt = 2.0, .energy = 0.0}, {.statwt = 6.0, .energy = 0.0}}, {1, 1}, 10.0F);
        // Each kind has its own map to hydro zones, so both are set to 3 in a mesh of two. This
        // has to follow load, which sets them to 2.
        run_state().intersected_zone_index(1) = population_stores_module().hydro_zone_from_dca(1) = 3;
        // The marker shows that the refusal comes before anything is written to the level store.
        kind.level().fill(-1.0);
        kind.expand();
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_DOUBLE_EQ(kind.level()(1, 1), -1.0);
    }
}

}  // namespace
