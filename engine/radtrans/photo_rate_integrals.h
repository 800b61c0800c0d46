#pragma once
// The photo-rates of every rate zone and photo-transition, integrated over
// the photon energies of the rate grid from the mean intensities of the
// transfer zones (module_rate_coefs, single precision, (rate zone,
// photo-transition)):
//   phot_rate_up     photoexcitation of the lines, photoionisation;
//   phot_rate_dn     stimulated emission of the lines, stimulated
//                    recombination;
//   spon_rate_dn     spontaneous radiative recombination;
//   bb_profile_norm  the quadrature sum of each line profile.
// Each term is rounded to single precision and added in single precision.
//
// At photon energy E of weight w, with J(r) the mean intensity of the rate
// zone's transfer zone r, Te, Ti its temperatures and E0 the transition's
// energy:
//   a line (update_rad_rate_integral 1) with |E - E0| / E0 < 0.1: W =
//     widdop sqrt(Ti) + uta_linewidth, u = 4 pi |E - E0| / W; for u <= 1000
//     phi = 4 pi H / (sqrt(pi) W), H from voigt(avoigt, u, |d|, |E0/Te|,
//     E/E0); up += ((w einblu) phi) J, dn += ((w einbul) phi) J,
//     norm += phi w;
//   otherwise a bound-free transition (2) with E at or above its lowest
//     lowered edge over all rate zones: s = (4 pi / h E) pixs0
//     calc_photoiz_xsec(E) (0 if negative); up += (s w) J; for types up to
//     7 with x = E - E0 + the lowering of the next stage's ground level
//     (continuum lowering in use and that level known) at least 0: G =
//     ((1.66e-22 rho) exp(-x / Te)) / Te^1.5, rho the population ratio of
//     get_photo_trans_pop_ratio, spon += (P s) G with P = w 2 E^3 / h^2 c^2,
//     and dn += ((s w) G) J.
// A zone whose Te is not positive and finite gets no recombination; a
// negative Ti counts as 0; a line width W that is not positive gives the
// zone nothing of that line; a Te that is not a number gives the line no
// cut-off (|E0/Te| = 0). The rates are never NaN from these.
//
// photo_rate_pass: everything that does not depend on photon energy,
//   gathered once (prepare), then the photon energies added in ascending
//   order:
//   - add_energies(E, w, J): a block of energies at once, J holding
//     num_rad_trans_zones values per energy, energy after energy; its
//     cross sections, then its zones, on one team of threads sized by the
//     work;
//   - in parts, for a sweep that runs them among work of its own, each part
//     on any thread: set_energies(E, w) the energies of the whole sweep in
//     order, before the rest; prepare_energy(f) the cross sections of
//     energy f (each f once); add_to_zone(q, first, count, J) energies
//     first .. first + count - 1, prepared, to rate zone q = 1 ..
//     zone_count(), ranges in ascending order and one at a time per zone.
//   Each (zone, transition) entry receives its terms in the order of the
//   energies, so the sums do not depend on the thread count and equal
//   those of the energies taken one by one.
//   prepare() checks the maps and raises, returning false:
//   - a rate zone's volume element outside 1..num_zones or its transfer
//     index outside 1..num_rad_trans_zones: code 1 " Bad indexing value <m>
//     or <r>:  " + the volume element when it is outside, else the transfer
//     index (I8) + "   [Exception thrown in -update_rad_rate_freq_
//     integrals-]";
//   - a photo-transition index outside 1..num_photo_trans or the rate
//     arrays: 9999 "Exception thrown in -update_rad_rate_freq_integrals-:
//     photo_trans_index out of range";
//   - the cross section of a bound-free photo-transition that cannot be
//     evaluated: the error of calc_photoiz_xsec.
//   add_energies never touches the engine error state.
//
// update_rad_rate_freq_integrals(E, w, J): adds one photon energy, timed
//   under timer 6; the map errors above.
// normalise_line_photo_rates(): divides the line entries of phot_rate_up
//   and phot_rate_dn by bb_profile_norm where it is positive and sets them
//   to 0 elsewhere; the rest keep their sums.

#include <cstdint>
#include <span>
#include <vector>

class photo_rate_pass {
public:
    [[nodiscard]] bool prepare();

    // Energies (eV) and weights of a block; J holds num_rad_trans_zones
    // values per energy, energy after energy.
    void add_energies(std::span<const double> energies, std::span<const double> weights, const double* mean_intensity);

    void set_energies(std::span<const double> energies, std::span<const double> weights);
    void prepare_energy(std::size_t f);
    void add_to_zone(std::int32_t q, std::size_t first, std::size_t count, const double* mean_intensity) const;
    std::int32_t zone_count() const { return zones_; }

private:
    struct line {
        double e0, einblu, einbul, avoigt;
        std::int32_t transition, slot;
    };
    struct line_in_zone {
        double width;         // W, eV
        double e0_over_te;    // |E0 / Te|
    };
    struct edge {
        float lowest_edge;
        bool recombines;
        double e0, pixs0;
        std::int32_t transition, slot;
    };
    struct edge_in_zone {
        double lowering;      // added to E - E0
        double scaled_ratio;  // 1.66e-22 rho
        double te, te_power;  // Te, Te^1.5
        bool recombines;
    };
    // What one energy contributes to every zone.
    struct energy_terms {
        double energy, weight, planck_weight;
        std::size_t first_line, end_line;  // into lines_
        std::size_t open_edges;
        std::size_t first_xsec;            // into xsec_
    };

    bool gather_zones();
    bool gather_lines();
    bool gather_edges();
    void add_lines(std::int32_t q, const energy_terms& e, double j) const;
    void add_edges(std::int32_t q, const energy_terms& e, double j) const;

    std::int32_t zones_ = 0;
    std::int32_t transfer_zones_ = 0;
    std::vector<std::int32_t> transfer_index_;  // per rate zone, 1-based
    std::vector<line> lines_;                   // ascending E0
    std::vector<line_in_zone> line_zone_;       // (line, rate zone), line fastest
    std::vector<edge> edges_;                   // ascending lowest edge
    std::vector<edge_in_zone> edge_zone_;       // (edge, rate zone), edge fastest
    std::vector<energy_terms> terms_;
    std::vector<double> xsec_;                  // s of every open edge per energy
};

void update_rad_rate_freq_integrals(const double& energy, const double& weight, const double* mean_intensity);
void normalise_line_photo_rates();
