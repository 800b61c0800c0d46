#pragma once
// The planar CH slab of examples/data/exodus_1d.cdl (50 microns; the
// electron temperature rising from 100 to 300 eV across it at the first
// data set and doubled at the second; the density 0.01 g/cm^3) split into
// many element blocks, as CDL text for ncgen to write in any netCDF
// container: each block is a variable of its own for each of "te" and
// "rho_ch", so a mesh of a thousand blocks holds thousands of variables
// of the unlimited dimension. Runs with examples/exodus_1d.spw.

#include <string>

namespace didevod::test {

struct BlockedSlab {
    int blocks = 1;
    int zonesPerBlock = 1;

    int Zones() const { return blocks * zonesPerBlock; }
    std::string Text() const;

private:
    std::string Dimensions() const;
    std::string Declarations() const;
    std::string Data() const;
    // The electron temperature of zone z (from 0) at the first data set, in eV.
    double Temperature(int zone) const;
};

}  // namespace didevod::test
