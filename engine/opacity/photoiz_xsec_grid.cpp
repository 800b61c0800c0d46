/*
 * Builds and caches tables of photoionisation cross sections, one per photon-energy grid.
 * photoiz_xsec_grid_of holds one lock while it drops tables of another atomic_data_revision(),
 * looks for one whose energies, model and revision match, and otherwise constructs a new one. The
 * constructor evaluates calc_photoiz_xsec for the transitions that tabulated accepts and leaves
 * null rows for the rest. Callers share ownership, so a table dropped from the cache lives on
 * until its last holder lets go.
 */
#include "engine/opacity/photoiz_xsec_grid.h"

#include "engine/opacity/photoiz_xsec.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_registry.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr std::int32_t first_bound_free_type = 6;
constexpr std::int32_t last_bound_free_type = 10;
constexpr std::size_t grids_kept = 4;

// The cross-section array of the active model identifies it.
const void* active_model() { return photoiz_xsec_module().hvedge.target(); }

bool tabulated(std::int32_t transition)
{
    const std::int32_t type = atrans_module().ittype(transition);
    return type >= first_bound_free_type && type <= last_bound_free_type && photoiz_xsec_fault(transition).empty();
}

}  // namespace

photoiz_xsec_grid::photoiz_xsec_grid(const double* energies, std::int32_t n)
    : energies_(energies, energies + std::max(n, 0)), model_(active_model()), revision_(atomic_data_revision())
{
    const std::int32_t transitions = std::max(active_num_trans(), 0);
    std::vector<std::int32_t> kept;
    for (std::int32_t t = 1; t <= transitions; ++t)
        if (tabulated(t)) kept.push_back(t);
    const std::size_t points = energies_.size();
    // values_ gets its full size before a row address is taken: rows_ points into it, and a later
    // resize could move the storage and leave those pointers dangling. With 3 kept transitions and
    // 50 energies it holds 150 values, and the rows start at 0, 50 and 100.
    values_.resize(kept.size() * points);
    rows_.assign(static_cast<std::size_t>(transitions), nullptr);
    double* row = values_.data();
    for (const std::int32_t t : kept) {
        for (std::size_t i = 0; i < points; ++i) row[i] = calc_photoiz_xsec(energies_[i], t);
        rows_[static_cast<std::size_t>(t - 1)] = row;
        row += points;
    }
}

const double* photoiz_xsec_grid::row(std::int32_t transition) const
{
    if (transition < 1 || transition > static_cast<std::int32_t>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(transition - 1)];
}

bool photoiz_xsec_grid::made_for(const double* energies, std::int32_t n, const void* model,
                                 std::uint64_t revision) const
{
    // The size test comes before std::equal, which reads as many caller energies as the table
    // holds.
    return model == model_ && revision == revision_ && static_cast<std::size_t>(std::max(n, 0)) == energies_.size() &&
           std::equal(energies_.begin(), energies_.end(), energies);
}

std::shared_ptr<const photoiz_xsec_grid> photoiz_xsec_grid_of(const double* energies, std::int32_t n)
{
    static std::mutex lock;
    static std::vector<std::shared_ptr<const photoiz_xsec_grid>> kept;
    const std::scoped_lock hold(lock);
    const void* model = active_model();
    const std::uint64_t revision = atomic_data_revision();
    // Tables of earlier atomic data are never asked for again.
    std::erase_if(kept, [&](const auto& grid) { return grid->revision() != revision; });
    for (const auto& grid : kept)
        if (grid->made_for(energies, n, model, revision)) return grid;
    // The front is the table made longest ago, as a hit does not reorder the list.
    if (kept.size() == grids_kept) kept.erase(kept.begin());
    kept.push_back(std::make_shared<const photoiz_xsec_grid>(energies, n));
    return kept.back();
}
