/*
 * Keeps the set-up pages in an array indexed by page identity and builds the complete set.
 * PageIndex turns an identity into a slot and PageAt turns a slot back, so Page, Set and IdOf
 * depend on the two being inverse. CreateSetupPages fills the slots once, and the returned set can
 * be copied freely because it holds plain pointers that the frame's ownership keeps valid.
 */
#include "setup/setup_page_set.h"

#include "setup/sim_type_params_wgt_impl.h"
#include "setup/geometry_params_wgt_impl.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "setup/single_cell_params_wgt_impl.h"
#include "setup/pdb_params_wgt_impl.h"
#include "setup/pic_params_wgt_impl.h"
#include "setup/material_params_wgt_impl.h"
#include "setup/atomic_data_params_wgt_impl.h"
#include "setup/kinetics_model_params_wgt_impl.h"
#include "setup/rad_source_params_wgt_impl.h"
#include "setup/backlighter_params_wgt_impl.h"
#include "setup/detector_params_wgt_impl.h"
#include "setup/spectral_params_wgt_impl.h"
#include "setup/time_run_params_wgt_impl.h"

#include <algorithm>

// Gives null for a slot that was never set, as the array starts out zeroed. The index is not
// checked, so `page` must be a real page identity.
SetupPage* SetupPageSet::Page(SetupPageId page) const
{
    return pages_[static_cast<std::size_t>(PageIndex(page))];
}

void SetupPageSet::Set(SetupPageId page, SetupPage* setupPage)
{
    pages_[static_cast<std::size_t>(PageIndex(page))] = setupPage;
}

std::optional<SetupPageId> SetupPageSet::IdOf(const SetupPage* page) const
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    // The null test is needed because an unset slot is null too: without it, a null `page` would
    // be found in the first empty slot and get that slot's identity.
    if (page == nullptr || found == pages_.end())
        return std::nullopt;
    return PageAt(static_cast<int>(found - pages_.begin()));
}

SetupPageSet CreateSetupPages(QWidget* frame, MainWindowServices& mainWindow)
{
    SetupPageSet pages;
    pages.Set(SetupPageId::SimType, new SimTypeParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Geometry, new GeometryParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::HydroVars, new HydrocodeVarsParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::SingleCell, new SingleCellParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Pdb, new PDBParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Pic, new PICParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Materials, new MaterialParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::AtomicData, new AtomicDataParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::KineticsModel, new KineticsModelParamsWgtImpl(frame, mainWindow));
    // This constructor already reads the current parameter set, so the main window's workspace
    // must be ready before the pages are created.
    pages.Set(SetupPageId::RadSource, new RadSourceParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Backlighter, new BacklighterParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::Detector, new DetectorParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::SpectralGrid, new SpectralParamsWgtImpl(frame, mainWindow));
    pages.Set(SetupPageId::SimulationTimes, new TimeRunParamsWgtImpl(frame, mainWindow));
    return pages;
}
