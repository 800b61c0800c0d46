#include "setup/page_navigation.h"

#include <array>

namespace {

// By page, in layout order.
constexpr std::array<PageRule, kSetupPageCount> kRules{{
    {false, false},  // Simulation Type
    {true, true},    // Geometry
    {true, true},    // hydro variables
    {false, false},  // Single Cell
    {true, true},    // PDB
    {true, true},    // LSP
    {true, true},    // Materials
    {false, false},  // Atomic Data
    {false, true},   // Kinetics Model
    {true, true},    // External Rad. Source
    {false, false},  // Backlighter
    {false, false},  // Detector
    {false, false},  // Spectral Grid
    {true, true},    // Simulation Times
}};

}  // namespace

PageRule PageRuleOf(SetupPageId page)
{
    return kRules[static_cast<std::size_t>(PageIndex(page))];
}
