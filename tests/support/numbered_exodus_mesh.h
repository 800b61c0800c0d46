#pragma once
// A generated EXODUS-II mesh as CDL text, for ncgen to write in any netCDF
// container: numbered blocks and variables in any count.

#include <string>

namespace didevod::test {

// A strip of square zones along r, one zone to a block, whose variables are
// numbered past two digits: `blocks` blocks; the element variables the run
// reads (te, rho) from number `firstElement` on and the node
// displacements (rn, zn) from nodal variable `firstNodal` on, each behind
// unnamed ones; the node coordinates and nodal variables in one array each
// or, with `separate`, in one array per coordinate and per variable. Zone b
// has the electron temperature 100 + b. Each node's displacement equals its
// coordinate, so a load that adds the two places it at twice its
// coordinate.
struct NumberedMesh {
    int blocks = 1;
    int firstElement = 1;
    int firstNodal = 1;
    bool separate = false;

    int Nodes() const { return 2 * (blocks + 1); }
    int ElementVariables() const { return firstElement + 1; }
    int NodalVariables() const { return firstNodal + 1; }
    std::string Text() const;
    // The coordinate of node n (from 1) along `axis` (0 for r, 1 for z),
    // and its displacement alike.
    int Position(int n, int axis) const { return axis == 0 ? (n - 1) % (blocks + 1) : (n - 1) / (blocks + 1); }

private:
    std::string Dimensions() const;
    std::string Declarations() const;
    std::string Data() const;
    // The positions of every node along `axis`, as a CDL list.
    std::string Positions(int axis) const;
    // A list of `count` copies of `value`.
    static std::string Repeated(const std::string& value, int count);
    // The element variable `v`'s value in zone `b`.
    std::string ElementValue(int v, int b) const;
};

}  // namespace didevod::test
