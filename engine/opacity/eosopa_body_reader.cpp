// The grids and tables of a table file, after its header: grids, group
// boundaries, ion fractions, equation-of-state tables and group opacities.

#include "engine/opacity/eosopa_file.h"

#include "engine/opacity/eosopa_format.h"
#include "engine/opacity/eosopa_stream.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr std::string_view routine = "read_eosopa_file";
// Temperatures below 1/11606 eV (single precision) count as that value.
constexpr double temperature_floor = 8.616232662461698e-05;

using size = std::size_t;

// Both factors are widened before the product, so a large grid cannot overflow 32 bits: 50000 by
// 50000 gives 2500000000. It also serves as an offset, the start of column a when columns are b
// long. Neither argument may be negative.
size points(std::int32_t a, std::int32_t b) { return static_cast<size>(a) * static_cast<size>(b); }

// The grids as the file gives them, before they are compared with the scan.
struct file_grids {
    // The opacity counts and num_groups stay 0, and the opacity grids empty, when the table has no
    // opacity.
    std::int32_t n_temp_eos = 0, n_dens_eos = 0, n_temp_opc = 0, n_dens_opc = 0, num_groups = 0;
    std::vector<float> temp_eos, dens_eos, temp_opc, dens_opc;
};

// Works through the stream in file order, so the methods must run in the order read_eosopa_file
// calls them. A false return means reading has stopped and nothing further may be read. The
// members are references to the caller's objects, so a reader must not outlive that call.
struct body_reader {
    eosopa_stream& in;
    std::string echo_path;
    const eosopa_table_layout& expected;
    const eosopa_elements& elements;
    const eosopa_body& body;

    bool grid(std::int32_t& count, std::vector<float>& values, std::string_view name)
    {
        // At least two points are required. can_hold is asked before the vector is sized, so a
        // damaged count ends here instead of becoming a huge allocation.
        if (!in.integer(count) || !in.check(count >= 2, name) || !in.can_hold(count, name)) return false;
        values.assign(static_cast<size>(count), 0.0f);
        return in.values(values, name);
    }

    bool read_grids(file_grids& g)
    {
        if (!grid(g.n_temp_eos, g.temp_eos, "number of temperatures") ||
            !grid(g.n_dens_eos, g.dens_eos, "number of densities"))
            return false;
        // Text files carry one more number between the two pairs of grids. It is read only to move
        // the stream past it.
        double ignored = 0.0;
        if (!in.unformatted() && !in.values(std::span<double>(&ignored, 1), "header value")) return false;
        if (expected.opacity_present <= 0) return true;
        if (!in.unformatted() && !in.skip_lines(4)) return false;
        return grid(g.n_temp_opc, g.temp_opc, "number of opacity temperatures") &&
               grid(g.n_dens_opc, g.dens_opc, "number of opacity densities") && in.integer(g.num_groups);
    }

    // Each size that differs from the scan raises its error; the last one
    // raised is kept.
    bool sizes_match(const file_grids& g)
    {
        // A mismatch does not stop the comparison, so the order of the calls decides which message
        // is kept: if both the opacity densities and the equation-of-state temperatures differ,
        // the latter is raised last. The group count is checked only once the grid sizes agree.
        bool match = true;
        const auto compare = [&](std::int32_t read, std::int32_t scanned, const char* text) {
            if (read == scanned) return;
            raise_engine_error(engine_error_code_exception, text);
            match = false;
        };
        if (expected.opacity_present > 0) {
            compare(g.n_dens_opc, expected.n_dens_opc, "increase num_opc_dens_pts in read_eosopa_file");
            compare(g.n_temp_opc, expected.n_temp_opc, "increase num_opc_temp_pts in read_eosopa_file");
        }
        compare(g.n_dens_eos, expected.n_dens_eos, "increase num_eos_dens_pts in read_eosopa_file");
        compare(g.n_temp_eos, expected.n_temp_eos, "increase num_eos_temp_pts in read_eosopa_file");
        return match && (expected.opacity_present <= 0 || in.check(g.num_groups == expected.num_groups,
                                                                   "number of groups"));
    }

    bool temperatures_ascend(const std::vector<float>& t)
    {
        // Both neighbours are raised to the floor before they are compared, so 1e-5 followed by
        // 5e-5 counts as equal and is refused. The floor is used for this test only; the grid is
        // stored as read. The negated comparison also refuses NaN.
        for (size i = 1; i < t.size(); ++i)
            if (!(std::max(double(t[i]), temperature_floor) > std::max(double(t[i - 1]), temperature_floor)))
                return in.check(false, "temperature");
        return true;
    }

    bool densities_valid(const std::vector<float>& d)
    {
        // Written as a negation so that NaN is refused along with zero and negative densities.
        if (std::ranges::any_of(d, [](float v) { return !(v > 0.0f); })) {
            raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Density <= 0 in tabular opacity file:  " +
                                                            echo_path + "   [Exception thrown in -read_eosopa_file-]");
            return false;
        }
        for (size i = 1; i < d.size(); ++i)
            if (!(d[i] > d[i - 1])) return in.check(false, "density");
        return true;
    }

    // Must follow sizes_match: the copies take their lengths from the file's grids and do not
    // check the room in the caller's arrays. The equation-of-state grids are already stored if an
    // opacity grid is then refused.
    bool store_grids(const file_grids& g)
    {
        if (!temperatures_ascend(g.temp_eos) || !densities_valid(g.dens_eos)) return false;
        std::ranges::copy(g.temp_eos, body.temp_eos.begin());
        std::ranges::copy(g.dens_eos, body.dens_eos.begin());
        if (expected.opacity_present <= 0) return true;
        if (!temperatures_ascend(g.temp_opc) || !densities_valid(g.dens_opc)) return false;
        std::ranges::copy(g.temp_opc, body.temp_opc.begin());
        std::ranges::copy(g.dens_opc, body.dens_opc.begin());
        return true;
    }

    bool group_bounds()
    {
        // N groups have N + 1 edges, so 10 groups read 11 values. They go straight into the
        // caller's array and are checked for order afterwards, so a refused set remains there.
        const std::span<double> bounds = body.group_bounds.first(static_cast<size>(expected.num_groups) + 1);
        // Unformatted files are read one boundary per call, text files in a single run after one
        // skipped line.
        if (in.unformatted()) {
            for (size i = 0; i < bounds.size(); ++i)
                if (!in.values(bounds.subspan(i, 1), "group boundaries")) return false;
        } else if (!in.skip_lines(1) || !in.values(bounds, "group boundaries")) {
            return false;
        }
        for (size i = 1; i < bounds.size(); ++i)
            if (!(bounds[i] > bounds[i - 1])) return in.check(false, "group boundaries");
        return true;
    }

    // A block of fractions (stages, T, D) placed at slots first.. of the
    // ion-fraction array.
    bool fraction_block(std::int32_t first, std::int32_t stages)
    {
        const size grid = points(expected.n_temp_eos, expected.n_dens_eos);
        if (!in.can_hold(static_cast<long long>(stages) * static_cast<long long>(grid), "ion fractions")) return false;
        std::vector<float> values(static_cast<size>(stages) * grid);
        if (!in.values(values, "ion fractions")) return false;
        const size slots = body.ion_register.size();
        // The file packs each grid point's stages together, while the destination leaves room for
        // every slot. With 3 stages, 10 slots and first = 5, point p = 2 takes values 6 to 8 and
        // puts them at 24 to 26.
        for (size p = 0; p < grid; ++p)
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(p * stages), stages,
                        body.ion_fractions.begin() + static_cast<std::ptrdiff_t>(p * slots + (first - 1)));
        // Slots are marked as taken only after their fractions are stored, so a failed read leaves
        // them free.
        for (std::int32_t j = first; j < first + stages; ++j) body.ion_register[j - 1] = j;
        return true;
    }

    bool ion_fractions()
    {
        // The stage count is rebuilt from the ranges the header reader stored, both ends included:
        // stages 1 to 3 count as 3. It must equal the number in the expected layout.
        std::int32_t stages = 0;
        for (std::int32_t e = 0; e < expected.num_elements; ++e)
            stages += elements.highest_stage[e] - elements.lowest_stage[e] + 1;
        const auto slots = static_cast<std::int32_t>(body.ion_register.size());
        // Slots are handed out after the highest one taken. A register of {1, 2, 3, 0, 0} gives
        // first = 4, and two more stages just fit since 3 + 2 <= 5; three would be refused.
        const std::int32_t first =
            (body.ion_register.empty() ? 0 : *std::ranges::max_element(body.ion_register)) + 1;
        if (!in.check(stages == expected.num_ion_stages && first - 1 + stages <= slots, "ion stages")) return false;
        // Unformatted files hold the stages of all elements in one block. Text files have a block
        // for each element, each after a line of its own, so slot moves on by that element's stage
        // count.
        if (in.unformatted()) return fraction_block(first, stages);
        if (!in.skip_lines(1)) return false;
        std::int32_t slot = first;
        for (std::int32_t e = 0; e < expected.num_elements; ++e) {
            const std::int32_t n = elements.highest_stage[e] - elements.lowest_stage[e] + 1;
            if (!in.skip_lines(1) || !fraction_block(slot, n)) return false;
            slot += n;
        }
        return true;
    }

    // In text files one line precedes each table and is skipped here. out must have room for count
    // values, since first(count) does not check it.
    bool table(std::span<float> out, size count, std::string_view name)
    {
        if (!in.unformatted() && !in.skip_lines(1)) return false;
        return in.can_hold(static_cast<long long>(count), name) && in.values(out.first(count), name);
    }

    // The frequency-integrated opacities of format 2: (N_T_opc, N_D_opc)
    // values placed with leading extent N_T_eos.
    bool frequency_integrated(std::span<float> out)
    {
        const std::int32_t nt = expected.n_temp_opc;
        const std::int32_t nd = expected.n_dens_opc;
        // The opacity grid must fit inside the equation-of-state grid, or the copies below would
        // run into the next column or past the end.
        if (!in.check(nt <= expected.n_temp_eos && nd <= expected.n_dens_eos, "number of opacity temperatures"))
            return false;
        std::vector<float> values(points(nt, nd));
        if (!table(values, values.size(), "frequency-integrated opacities")) return false;
        // With nt = 2 and 5 equation-of-state temperatures, column d = 1 takes values 2 and 3 and
        // puts them at 5 and 6. Places 7 to 9 keep the zeros set by zero_outputs.
        for (std::int32_t d = 0; d < nd; ++d)
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(points(d, nt)), nt,
                        out.begin() + static_cast<std::ptrdiff_t>(points(d, expected.n_temp_eos)));
        return true;
    }

    bool eos_tables()
    {
        const size grid = points(expected.n_temp_eos, expected.n_dens_eos);
        if (!table(body.eos[eos_ztab], grid, "ztab")) return false;
        // Format 2 stores these three directly after ztab, although the enumeration lists them
        // last, so they must be read before the loop below.
        if (expected.format == 2 && expected.opacity_present > 0) {
            for (const int t : {eos_ross_freq_int, eos_planck_abs_freq_int, eos_planck_emis_freq_int})
                if (!frequency_integrated(body.eos[t])) return false;
        }
        // Formats 6 and 7 hold only five of the eleven tables in this loop. The six derivative
        // tables are passed over without reading and stay zero.
        const bool derivatives = has_derivative_tables(expected.format);
        for (int t = eos_etotl; t <= eos_pettab; ++t) {
            const bool derivative = t == eos_ettotl || t == eos_enntab || t == eos_enttab || t == eos_eettab ||
                                    t == eos_pnttab || t == eos_pettab;
            if ((derivatives || !derivative) && !table(body.eos[t], grid, "equation-of-state table")) return false;
        }
        return true;
    }

    bool group_opacities()
    {
        const size per_point = static_cast<size>(expected.num_groups);
        const size total = per_point * points(expected.n_temp_opc, expected.n_dens_opc);
        // Format 1 stores each opacity as one whole array. The other formats interleave them,
        // giving all groups of ross, planck_ems and planck_abs for one grid point before the next;
        // with 2 groups, point p = 3 starts at 6 in each array.
        if (expected.format == 1) {
            return table(body.ross, total, "group opacities") && table(body.planck_ems, total, "group opacities") &&
                   table(body.planck_abs, total, "group opacities");
        }
        // The size of all three arrays is checked once before the loop, so a file that is too
        // short is refused before any group opacity is stored.
        if (!in.can_hold(3 * static_cast<long long>(total), "group opacities")) return false;
        for (size p = 0; p < points(expected.n_temp_opc, expected.n_dens_opc); ++p) {
            const size at = p * per_point;
            if (!table(body.ross.subspan(at), per_point, "group opacities") ||
                !table(body.planck_ems.subspan(at), per_point, "group opacities") ||
                !table(body.planck_abs.subspan(at), per_point, "group opacities"))
                return false;
        }
        return true;
    }
};

// Runs before anything can fail, so an early return leaves zeros rather than an earlier table's
// values. ion_register is not cleared, because ion_fractions looks in it for the slots already
// taken.
void zero_outputs(const eosopa_body& body)
{
    std::ranges::fill(body.group_bounds, 0.0);
    for (const std::span<float>& t : body.eos) std::ranges::fill(t, 0.0f);
    for (const std::span<float>& t : {body.temp_eos, body.dens_eos, body.temp_opc, body.dens_opc, body.ion_fractions,
                                      body.planck_abs, body.ross, body.planck_ems})
        std::ranges::fill(t, 0.0f);
}

}  // namespace

void read_eosopa_file(const std::int32_t& table, std::string_view file, const std::int32_t& unit,
                      const std::int32_t& unformatted, const eosopa_table_layout& expected,
                      const eosopa_elements& elements, const eosopa_body& body)
{
    zero_outputs(body);
    if (!format_is_known(expected.format)) return raise_unknown_format(table);
    eosopa_stream in(unit, unformatted == eosopa_unformatted, file, routine);
    body_reader reader{in, eosopa_path_echo(file), expected, elements, body};
    file_grids grids;
    // The sizes are compared before anything is stored, and each later step runs only if the one
    // before succeeded, since all of them share one file position.
    if (!reader.read_grids(grids) || !reader.sizes_match(grids) || !reader.store_grids(grids)) return;
    if (expected.opacity_present > 0 && !reader.group_bounds()) return;
    if (expected.ion_fractions == 1 && !reader.ion_fractions()) return;
    if (!reader.eos_tables()) return;
    if (expected.opacity_present > 0) reader.group_opacities();
}
