/*
 * Turns a press of Help, Back or Next into a help path or a host slot by looking the page up in
 * one constant table. Back and Next share CallHost, which takes the kind and format from the
 * current parameter set, lets the row's target pick a slot and calls it on the page host. Nothing
 * is kept between presses, so a changed kind or format alters the route at the next one. Rows are
 * found by enumerator value and must stay in the order of SetupPageId.
 */
#include "setup/page_navigation.h"

#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"

#include <QString>

#include <array>

namespace {

// For a page without a Back step: with null slots CallHost does nothing.
constexpr PageTarget None{nullptr, nullptr, nullptr, nullptr};

constexpr PageTarget To(HostSlot slot)
{
    return {slot, slot, slot, slot};
}

// The single-cell target, and the other for every other kind.
constexpr PageTarget SingleCellOr(HostSlot singleCell, HostSlot other)
{
    // The values follow the member order of PageTarget, so the third is the single cell. Kinetics
    // Model's Next thus goes to Backlighter for a single cell and to External Rad. Source
    // otherwise.
    return {other, other, singleCell, other};
}

using H = PageHost;

// By page, in layout order: needs file, fallback, help path, Back, Next.
const std::array<PageRule, kSetupPageCount> kRules{{
    // Simulation Type
    {false, false, "setup/simulation_type.html", None,
     {&H::OnGeometryBtn, &H::OnGeometryBtn, &H::OnPlasmaParamsBtn, nullptr}},
    // Geometry
    {true, true, "setup/geometry.html", To(&H::OnSimTypeBtn),
     {&H::OnPlasmaParamsBtn, &H::OnMaterialsBtn, &H::OnPlasmaParamsBtn, &H::OnPlasmaParamsBtn}},
    // EXODUS-II variables
    {true, true, "setup/plasma_properties_exo.html", To(&H::OnGeometryBtn), To(&H::OnMaterialsBtn)},
    // Single Cell
    {false, false, "setup/plasma_properties_ss.html", To(&H::OnSimTypeBtn), To(&H::OnMaterialsBtn)},
    // PDB variables
    {true, true, "setup/plasma_properties_pdb.html", To(&H::OnGeometryBtn), To(&H::OnMaterialsBtn)},
    // LSP
    {true, true, "setup/plasma_properties_lsp.html", To(&H::OnGeometryBtn), To(&H::OnMaterialsBtn)},
    // Materials
    {true, true, "setup/materials.html", To(&H::OnPlasmaParamsBtn), To(&H::OnAtomicDataBtn)},
    // Atomic Data
    {false, false, "setup/atomic_data.html", To(&H::OnMaterialsBtn), To(&H::OnKineticsModelBtn)},
    // Kinetics Model
    {false, true, "setup/kinetics_model.html", To(&H::OnAtomicDataBtn),
     SingleCellOr(&H::OnBacklighterBtn, &H::OnExtRadSourceBtn)},
    // External Rad. Source
    {true, true, "setup/external_rad_source.html", To(&H::OnKineticsModelBtn),
     SingleCellOr(&H::OnBacklighterBtn, &H::OnDetectorBtn)},
    // Backlighter
    {false, false, "setup/backlighter.html", SingleCellOr(&H::OnKineticsModelBtn, &H::OnDetectorBtn),
     To(&H::OnSpectralGridBtn)},
    // Detector
    {false, false, "setup/detector.html", SingleCellOr(&H::OnKineticsModelBtn, &H::OnExtRadSourceBtn),
     To(&H::OnBacklighterBtn)},
    // Spectral Grid
    {false, false, "setup/spectral_grid.html", To(&H::OnBacklighterBtn),
     SingleCellOr(&H::OnRunSimulationBtn, &H::OnSimulationTimesBtn)},
    // Simulation Times
    {true, true, "setup/simulation_times.html", To(&H::OnSpectralGridBtn), To(&H::OnRunSimulationBtn)},
}};

void CallHost(MainWindowServices& mainWindow, const PageTarget& target)
{
    const SimTypeRunParams& simType = mainWindow.Workspace().current().simType;
    // A null slot makes the press do nothing, as for Next on Simulation Type when the kind is
    // neither file nor single cell.
    if (const HostSlot slot = target.For(simType.hydroModelId, simType.fileFormatId))
        (mainWindow.GetPageHost().*slot)();
}

}  // namespace

HostSlot PageTarget::For(int kind, int format) const
{
    if (kind == SimTypeRunParams::kSingleCell)
        return singleCell;
    if (kind != SimTypeRunParams::kSimulationFile)
        return otherKind;
    // The format counts for simulation files alone: with kLsp2, Geometry's Next leads to
    // Materials, with a format that is not LSP to the plasma page.
    const bool lsp = format == SimTypeRunParams::kLsp || format == SimTypeRunParams::kLsp2;
    return lsp ? lspFile : simulationFile;
}

const PageRule& PageRuleOf(SetupPageId page)
{
    // The subscript is unchecked: the page must be one of the fourteen enumerators.
    return kRules[static_cast<std::size_t>(PageIndex(page))];
}

void ShowPageHelp(MainWindowServices& mainWindow, SetupPageId page)
{
    mainWindow.ShowHelpPage(QString::fromLatin1(PageRuleOf(page).helpPath));
}

void GoBack(MainWindowServices& mainWindow, SetupPageId page)
{
    CallHost(mainWindow, PageRuleOf(page).back);
}

void GoNext(MainWindowServices& mainWindow, SetupPageId page)
{
    CallHost(mainWindow, PageRuleOf(page).next);
}
