#pragma once
// Photoionisation cross sections of the active model's bound-free
// transitions at every energy of one photon-energy grid. They depend on the
// grid and the atomic data alone, so every zone computed on a grid reads
// them from one table instead of evaluating calc_photoiz_xsec at each of
// its energies.
//
// photoiz_xsec_grid_of(E, n): the table of the n energies E. The table made
//   earlier is returned while its energies, the active model and
//   atomic_data_revision() are unchanged; otherwise one is made now and
//   kept beside the few made last (a run alternates between its photo-rate
//   and spectral grids). Threads may ask at once: each table is made once,
//   under a lock, and stays valid for as long as anyone holds it.
// row(t): the cross sections of transition t at the n energies, each value
//   exactly what calc_photoiz_xsec gives there; nullptr when t is not a
//   bound-free transition (types 6..10) or its data make calc_photoiz_xsec
//   raise an error, which the caller then raises by evaluating it directly.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class photoiz_xsec_grid {
public:
    photoiz_xsec_grid(const double* energies, std::int32_t n);

    const double* row(std::int32_t transition) const;
    // Entry t - 1 is row(t), for every transition of the active model.
    std::span<const double* const> rows() const { return rows_; }
    std::uint64_t revision() const { return revision_; }
    bool made_for(const double* energies, std::int32_t n, const void* model, std::uint64_t revision) const;

private:
    std::vector<double> energies_;
    const void* model_;
    std::uint64_t revision_;
    std::vector<double> values_;
    std::vector<const double*> rows_;
};

std::shared_ptr<const photoiz_xsec_grid> photoiz_xsec_grid_of(const double* energies, std::int32_t n);
