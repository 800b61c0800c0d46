#include "engine/photon_mesh/mesh_storage.h"

#include "engine/runtime/active_counts.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photon_grid.h"

#include <algorithm>

meshhv_lm_storage& mesh_storage()
{
    static meshhv_lm_storage storage;
    return storage;
}

void alloc_meshhv_lm()
{
    constexpr const char* owner = "alloc_meshhv_lm";
    meshhv_lm_storage& m = mesh_storage();
    m.natoms = std::max(atomic_module().num_atomic_species, 1);
    m.ntrans = std::max(active_num_trans(), 1);
    const std::int32_t points = max_photon_energies;

    const auto ok = [] { return !engine_error_state.error_flag; };
    allocate_r8_1d(m.mesh_maxval_max_lstr_abs_atom, "mesh_maxval_max_lstr_abs_atom", owner, m.natoms, 0.0);
    if (ok()) allocate_r8_1d(m.mesh_maxval_max_lstr_emis_atom, "mesh_maxval_max_lstr_emis_atom", owner, m.natoms, 0.0);
    if (ok()) allocate_r8_1d(m.mesh_backlighter_photen, "mesh_backlighter_photen", owner, points, 0.0);
    if (ok()) allocate_r8_1d(m.mesh_response_fn_photen, "mesh_response_fn_photen", owner, points, 0.0);
    if (ok()) allocate_r8_1d(m.mesh_hwhm, "mesh_hwhm", owner, m.ntrans, 0.0);
    if (ok()) allocate_r8_1d(m.mesh_etrans, "mesh_etrans", owner, m.ntrans, 0.0);
    if (ok()) allocate_i4_1d(m.species_trans, "species_trans", owner, m.ntrans, 0);
    if (ok()) allocate_i4_1d(m.species_trans_first, "species_trans_first", owner, m.natoms + 1, 1);
    if (ok()) allocate_i4_1d(m.num_lines_atom, "num_lines_atom", owner, m.natoms, 0);
    if (ok()) allocate_i4_1d(m.num_edges_atom, "num_edges_atom", owner, m.natoms, 0);
    if (ok()) allocate_i4_1d(m.num_lmergers_atom, "num_lmergers_atom", owner, m.natoms, 0);
    if (ok()) allocate_i4_1d(m.num_emergers_atom, "num_emergers_atom", owner, m.natoms, 0);
    if (ok()) allocate_i4_1d(m.itag_points, "itag_points", owner, points, 0);
    if (ok()) allocate_r8_1d(m.dhv_needed, "dhv_needed", owner, points, 0.0);
}

void dealloc_meshhv_lm()
{
    meshhv_lm_storage& m = mesh_storage();
    m.mesh_maxval_max_lstr_abs_atom.release();
    m.mesh_maxval_max_lstr_emis_atom.release();
    m.mesh_hwhm.release();
    m.mesh_etrans.release();
    m.species_trans.release();
    m.species_trans_first.release();
    m.num_lines_atom.release();
    m.num_edges_atom.release();
    m.num_lmergers_atom.release();
    m.num_emergers_atom.release();
    m.itrans_line_list_atom.release();
    m.itrans_edge_list_atom.release();
    m.iline_merger_first.release();
    m.iline_merger_last.release();
    m.iedge_merger_first.release();
    m.iedge_merger_last.release();
    m.hwhm_lmerger_min.release();
    m.line_merger_type.release();
    m.edge_merger_type.release();
    m.mesh_backlighter_photen.release();
    m.mesh_response_fn_photen.release();
    m.itag_points.release();
    m.dhv_needed.release();
    m.iphot_ihv_list.release();
    m.photen_aux.release();
    m.ipriority.release();
    m.peg_delete.release();
    m.ihv_idel_list.release();
    m.idel_first.release();
    m.mesh_photen.nullify();
    m.mesh_intgr_wt.nullify();
    m.mesh_xfreq.nullify();
}
