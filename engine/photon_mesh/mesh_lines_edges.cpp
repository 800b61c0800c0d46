// Lines and edges that the photon-energy grid resolves, sorted per species
// and grouped into typed mergers.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_registry.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <vector>

namespace {

// Absolute floor beside the relative test. In a species whose lines all have zero strength, 0 >=
// threshold x 0 would hold for each of them, and this floor rejects them.
constexpr double negligible_line_strength = 1.0e-99;

// Types outside 1 to 10 are neither line nor edge and take no part in the mesh.
bool is_line(std::int32_t type) { return type >= 1 && type <= 5; }
bool is_edge(std::int32_t type) { return type >= 6 && type <= 10; }

// A transition belongs to the species of its lower level.
std::int32_t species_of(std::int32_t itrans)
{
    return atomic_module().kgas(atrans_module().llower(itrans));
}

bool in_mesh_range(const module_meshhv_lm& m, double hv) { return m.mesh_hvmin <= hv && hv <= m.mesh_hvmax; }

// Transitions of every species in index order, counted then placed, so
// that each later pass visits only the species' own transitions.
void bucket_transitions_by_species(module_meshhv_lm& m, std::int32_t ntrans)
{
    // Species numbers start at 1, so element 0 stays unused. Transitions whose species lies
    // outside 1..natoms are skipped in both passes alike, which keeps the counts and the
    // placements equal.
    std::vector<std::int32_t> per_species(static_cast<std::size_t>(m.natoms) + 2, 0);
    for (std::int32_t it = 1; it <= ntrans; ++it) {
        const std::int32_t iatom = species_of(it);
        if (iatom >= 1 && iatom <= m.natoms) ++per_species[static_cast<std::size_t>(iatom)];
    }
    // Start positions are running sums, with one extra entry as the end of the last species.
    // Counts of 3, 0 and 2 give 1, 4, 4, 6, so the second species has an empty range.
    m.species_trans_first(1) = 1;
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom)
        m.species_trans_first(iatom + 1) = m.species_trans_first(iatom) + per_species[static_cast<std::size_t>(iatom)];
    // Write positions are kept apart from species_trans_first, which later passes read as range
    // limits.
    std::vector<std::int32_t> next(static_cast<std::size_t>(m.natoms) + 1, 0);
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom)
        next[static_cast<std::size_t>(iatom)] = m.species_trans_first(iatom);
    for (std::int32_t it = 1; it <= ntrans; ++it) {
        const std::int32_t iatom = species_of(it);
        if (iatom >= 1 && iatom <= m.natoms) m.species_trans(next[static_cast<std::size_t>(iatom)]++) = it;
    }
}

// Calls visit for the species' transitions in index order, and not at all for an empty bucket. The
// buckets must have been filled by bucket_transitions_by_species in the current build.
template <class Visit>
void for_species_transitions(const module_meshhv_lm& m, std::int32_t iatom, Visit visit)
{
    for (std::int32_t k = m.species_trans_first(iatom); k < m.species_trans_first(iatom + 1); ++k)
        visit(m.species_trans(k));
}

// Compares the largest fraction stored for the level's species and ionisation stage with the mesh
// threshold. A fraction equal to the threshold passes.
bool stage_populated(const module_meshhv_lm& m, std::int32_t level)
{
    const module_atomic& a = atomic_module();
    return a.max_iz_fraction(a.kgas(level), a.ionstg(level)) >= m.mesh_min_iz_frac;
}

// Sorts the first n entries of one species' row by energy. Energies and transition numbers are
// copied to scratch arrays of at least n entries, sorted together, and only the numbers are
// written back.
void sort_species_list(engine_array<std::int32_t, 2>& list, std::int32_t iatom, std::int32_t n,
                       const engine_array<double, 1>& energy, std::vector<double>& energy_aux,
                       std::vector<std::int32_t>& itrans_aux)
{
    for (std::int32_t k = 1; k <= n; ++k) {
        itrans_aux[static_cast<std::size_t>(k - 1)] = list(iatom, k);
        energy_aux[static_cast<std::size_t>(k - 1)] = energy(list(iatom, k));
    }
    heapsort2(n, energy_aux.data(), itrans_aux.data());
    for (std::int32_t k = 1; k <= n; ++k) list(iatom, k) = itrans_aux[static_cast<std::size_t>(k - 1)];
}

// Two neighbours merge when their distance is at most four half widths of the narrower line. With
// half widths 1 and 2, a distance of 4 merges and 5 does not. It needs iline >= 2 and the list in
// ascending energy, since a negative separation would pass the test.
bool lines_merge(const module_meshhv_lm& m, std::int32_t iatom, std::int32_t iline)
{
    const std::int32_t a = m.itrans_line_list_atom(iatom, iline - 1);
    const std::int32_t b = m.itrans_line_list_atom(iatom, iline);
    const double separation = m.mesh_etrans(b) - m.mesh_etrans(a);
    return separation <= 4.0 * m.mesh_hwhm(a) && separation <= 4.0 * m.mesh_hwhm(b);
}

// Only neighbours are compared, so a merger can span more than the factor 1.5. Edges at 100, 140
// and 200 form one merger, because 140 <= 150 and 200 <= 210.
bool edges_merge(const module_meshhv_lm& m, std::int32_t iatom, std::int32_t iedge)
{
    const std::int32_t a = m.itrans_edge_list_atom(iatom, iedge - 1);
    const std::int32_t b = m.itrans_edge_list_atom(iatom, iedge);
    return m.mesh_etrans(b) <= 1.5 * m.mesh_etrans(a);
}

}  // namespace

// Must run before the selection and merging phases, which read the energies, widths, species
// maxima and buckets set here. The maxima are taken over all lines of a species, before any test
// of range or strength.
void meshhv_lm_init_trans()
{
    module_meshhv_lm& m = meshhv_lm_module();
    const module_atrans& t = atrans_module();
    m.mesh_maxval_max_lstr_abs_atom.fill(0.0);
    m.mesh_maxval_max_lstr_emis_atom.fill(0.0);
    m.mesh_hwhm.fill(0.0);
    // Transitions beyond the active count never enter a bucket, so every pass over the buckets
    // leaves them out.
    bucket_transitions_by_species(m, std::min(active_num_trans(), m.ntrans));
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        for_species_transitions(m, iatom, [&](std::int32_t it) {
            if (is_line(t.ittype(it))) {
                m.mesh_maxval_max_lstr_abs_atom(iatom) =
                    std::max(m.mesh_maxval_max_lstr_abs_atom(iatom), static_cast<double>(t.max_line_strength_abs(it)));
                m.mesh_maxval_max_lstr_emis_atom(iatom) =
                    std::max(m.mesh_maxval_max_lstr_emis_atom(iatom), static_cast<double>(t.max_line_strength_emis(it)));
                get_mesh_line_hwhm(iatom, it, m.mesh_hwhm(it));
                // A line sits at its shifted energy, while an edge takes the plain transition
                // energy. Range tests, sorting and merging all use this value.
                m.mesh_etrans(it) = t.etrans(it) + t.uta_lineshift(it);
            } else if (is_edge(t.ittype(it))) {
                m.mesh_etrans(it) = t.etrans(it);
            }
        });
    }
}

// A rate grid selects by oscillator strength alone. A spectral grid compares the line with the
// strongest of its species, in absorption or emission, so the maxima of meshhv_lm_init_trans must
// be current.
bool meshhv_lm_line_selected(std::int32_t itrans)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    const module_atrans& t = atrans_module();
    if (!is_line(t.ittype(itrans)) || !in_mesh_range(m, m.mesh_etrans(itrans))) return false;
    if (!m.spectral) return t.oscstr(itrans) >= m.mesh_min_osc_str;
    const double s_abs = t.max_line_strength_abs(itrans);
    const double s_emis = t.max_line_strength_emis(itrans);
    const std::int32_t iatom = species_of(itrans);
    // Passing in either absorption or emission is enough, each against its own maximum. With a
    // threshold of 1e-3 and a strongest absorption of 2e4, a line needs an absorption strength of
    // 20.
    const bool strong_in_species = s_abs >= m.mesh_min_line_str * m.mesh_maxval_max_lstr_abs_atom(iatom) ||
                                   s_emis >= m.mesh_min_line_str * m.mesh_maxval_max_lstr_emis_atom(iatom);
    return strong_in_species && (s_abs >= negligible_line_strength || s_emis >= negligible_line_strength);
}

// An edge joins two stages and is kept when either of them reaches the minimum fraction, so it
// stays in the grid when only the upper stage is populated.
bool meshhv_lm_edge_selected(std::int32_t itrans)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    const module_atrans& t = atrans_module();
    if (!is_edge(t.ittype(itrans)) || !in_mesh_range(m, m.mesh_etrans(itrans))) return false;
    return stage_populated(m, t.llower(itrans)) || stage_populated(m, t.lupper(itrans));
}

// Selects twice with the same tests: first to count, then, once the lists are allocated, to fill
// them. Nothing that the tests read may change between the two passes.
void meshhv_lm_init_line_edge()
{
    module_meshhv_lm& m = meshhv_lm_module();
    m.num_lines_atom.fill(0);
    m.num_edges_atom.fill(0);
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        for_species_transitions(m, iatom, [&](std::int32_t it) {
            if (meshhv_lm_line_selected(it)) ++m.num_lines_atom(iatom);
            if (meshhv_lm_edge_selected(it)) ++m.num_edges_atom(iatom);
        });
    }
    m.max_lines_atom = *std::max_element(m.num_lines_atom.begin(), m.num_lines_atom.end());
    m.max_edges_atom = *std::max_element(m.num_edges_atom.begin(), m.num_edges_atom.end());
    // The name handed over is this function's own, so renaming the function also changes which
    // allocation is requested.
    run_allocation_routine(__func__);
    if (engine_error_state.error_flag) return;
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        std::int32_t iline = 0;
        std::int32_t iedge = 0;
        for_species_transitions(m, iatom, [&](std::int32_t it) {
            // The bound keeps a write from going past the counted entries of the row.
            if (meshhv_lm_line_selected(it) && iline < m.num_lines_atom(iatom)) m.itrans_line_list_atom(iatom, ++iline) = it;
            if (meshhv_lm_edge_selected(it) && iedge < m.num_edges_atom(iatom)) m.itrans_edge_list_atom(iatom, ++iedge) = it;
        });
        // The lists must hold exactly as many entries as were counted, because the later phases
        // loop up to the counts without looking at the contents.
        if (iline != m.num_lines_atom(iatom)) {
            raise_engine_error(engine_error_code_exception, "Exception thrown in -meshhv_lm-:  iline <> num_lines_atom(iatom)");
            return;
        }
        if (iedge != m.num_edges_atom(iatom)) {
            raise_engine_error(engine_error_code_exception, "Exception thrown in -meshhv_lm-:  iedge <> num_edges_atom(iatom)");
            return;
        }
    }
}

void meshhv_lm_sort_line_edge()
{
    module_meshhv_lm& m = meshhv_lm_module();
    // At least one element, so that the scratch arrays exist even when no species has a selected
    // line or edge. One pair serves all species and both kinds of list.
    const std::size_t longest = static_cast<std::size_t>(std::max({1, m.max_lines_atom, m.max_edges_atom}));
    std::vector<double> energy_aux(longest);
    std::vector<std::int32_t> itrans_aux(longest);
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom)
        sort_species_list(m.itrans_line_list_atom, iatom, m.num_lines_atom(iatom), m.mesh_etrans, energy_aux, itrans_aux);
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom)
        sort_species_list(m.itrans_edge_list_atom, iatom, m.num_edges_atom(iatom), m.mesh_etrans, energy_aux, itrans_aux);
}

// Works on the sorted lists and, like the selection, counts first and fills after the allocation.
// A merger is a run of consecutive list positions, so its first and last position describe it
// completely.
void meshhv_lm_init_mergers()
{
    module_meshhv_lm& m = meshhv_lm_module();
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        std::int32_t lmergers = 0;
        // The first line always opens a merger, and each later one does so only if it does not
        // merge with its predecessor. A species without lines gets none.
        for (std::int32_t iline = 1; iline <= m.num_lines_atom(iatom); ++iline)
            if (iline == 1 || !lines_merge(m, iatom, iline)) ++lmergers;
        std::int32_t emergers = 0;
        for (std::int32_t iedge = 1; iedge <= m.num_edges_atom(iatom); ++iedge)
            if (iedge == 1 || !edges_merge(m, iatom, iedge)) ++emergers;
        m.num_lmergers_atom(iatom) = lmergers;
        m.num_emergers_atom(iatom) = emergers;
    }
    m.max_lmergers_atom = *std::max_element(m.num_lmergers_atom.begin(), m.num_lmergers_atom.end());
    m.max_emergers_atom = *std::max_element(m.num_emergers_atom.begin(), m.num_emergers_atom.end());
    run_allocation_routine(__func__);
    if (engine_error_state.error_flag) return;

    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        std::int32_t imerger = 0;
        for (std::int32_t iline = 1; iline <= m.num_lines_atom(iatom); ++iline) {
            const double hwhm = m.mesh_hwhm(m.itrans_line_list_atom(iatom, iline));
            if (iline == 1 || !lines_merge(m, iatom, iline)) {
                // Leaving here protects the merger arrays. imerger is then one above the count,
                // which the test after the loop turns into an error.
                if (++imerger > m.num_lmergers_atom(iatom)) break;
                m.iline_merger_first(iatom, imerger) = iline;
                m.hwhm_lmerger_min(iatom, imerger) = hwhm;
            } else {
                // The narrowest half width of the group is kept, because it sets how finely the
                // merger has to be resolved.
                m.hwhm_lmerger_min(iatom, imerger) = std::min(m.hwhm_lmerger_min(iatom, imerger), hwhm);
            }
            m.iline_merger_last(iatom, imerger) = iline;
        }
        if (imerger != m.num_lmergers_atom(iatom)) {
            raise_engine_error(engine_error_code_exception,
                               "Exception thrown in -meshhv_lm_init_mergers-:  imerger <> num_lmergers_atom(iatom)");
            return;
        }
        imerger = 0;
        // Edges are grouped in the same way, but they carry no width and need only their
        // positions.
        for (std::int32_t iedge = 1; iedge <= m.num_edges_atom(iatom); ++iedge) {
            if (iedge == 1 || !edges_merge(m, iatom, iedge)) {
                if (++imerger > m.num_emergers_atom(iatom)) break;
                m.iedge_merger_first(iatom, imerger) = iedge;
            }
            m.iedge_merger_last(iatom, imerger) = iedge;
        }
        if (imerger != m.num_emergers_atom(iatom)) {
            raise_engine_error(engine_error_code_exception,
                               "Exception thrown in -meshhv_lm_init_mergers-:  imerger <> num_emergers_atom(iatom)");
            return;
        }
    }
}

// The type decides how meshhv_lm_init_peg places the points of a merger, so this must run after
// the mergers are formed and before any point is placed.
void meshhv_lm_type_mergers()
{
    module_meshhv_lm& m = meshhv_lm_module();
    run_allocation_routine(__func__);
    if (engine_error_state.error_flag) return;
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        for (std::int32_t im = 1; im <= m.num_lmergers_atom(iatom); ++im) {
            const std::int32_t first = m.iline_merger_first(iatom, im);
            const std::int32_t last = m.iline_merger_last(iatom, im);
            const double spread =
                m.mesh_etrans(m.itrans_line_list_atom(iatom, last)) - m.mesh_etrans(m.itrans_line_list_atom(iatom, first));
            // The order of the tests matters. A group with a spread of at most 0.2 of its smallest
            // half width is one merged line however many lines it holds, and only a wider group is
            // judged by its number of lines. With a smallest half width of 1, a spread of 0.15
            // gives a merged line and 0.5 a sequence or a UTA.
            std::int32_t type = merger_type::line_sequence;
            if (first == last)
                type = merger_type::isolated_line;
            else if (spread <= 2.0 * 0.1 * m.hwhm_lmerger_min(iatom, im))
                type = merger_type::merged_line;
            else if (last - first + 1 > max_uta_free_lines)
                type = merger_type::uta;
            m.line_merger_type(iatom, im) = type;
        }
        // Equal first and last positions mean a single edge.
        for (std::int32_t im = 1; im <= m.num_emergers_atom(iatom); ++im)
            m.edge_merger_type(iatom, im) = m.iedge_merger_first(iatom, im) == m.iedge_merger_last(iatom, im)
                                                ? merger_type::isolated_edge
                                                : merger_type::merged_edge;
    }
}
