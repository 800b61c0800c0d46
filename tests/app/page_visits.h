#pragma once

// Visiting a set-up page as the user does: through its page button, or for
// the plasma pages as the host switches to them.

#include "app/main_window_primary_widget_impl.h"
#include "setup/page_navigation.h"

namespace didevod::test {

// The page buttons in the order the window lays them out, the Plasma
// button opening the page of the example's kind of plasma.
using PageButton = void (MainWindowPrimaryWidgetImpl::*)();
constexpr PageButton kPageButtons[] = {
    &MainWindowPrimaryWidgetImpl::OnSimTypeBtn,       &MainWindowPrimaryWidgetImpl::OnGeometryBtn,
    &MainWindowPrimaryWidgetImpl::OnPlasmaParamsBtn,  &MainWindowPrimaryWidgetImpl::OnMaterialsBtn,
    &MainWindowPrimaryWidgetImpl::OnAtomicDataBtn,    &MainWindowPrimaryWidgetImpl::OnKineticsModelBtn,
    &MainWindowPrimaryWidgetImpl::OnExtRadSourceBtn,  &MainWindowPrimaryWidgetImpl::OnBacklighterBtn,
    &MainWindowPrimaryWidgetImpl::OnDetectorBtn,      &MainWindowPrimaryWidgetImpl::OnSpectralGridBtn,
    &MainWindowPrimaryWidgetImpl::OnSimulationTimesBtn,
};

inline void Visit(MainWindowPrimaryWidgetImpl& host, SetupPageId page)
{
    switch (page) {
    case SetupPageId::SimType: return host.OnSimTypeBtn();
    case SetupPageId::Geometry: return host.OnGeometryBtn();
    case SetupPageId::HydroVars: return host.ShowHydroVarsPage();
    case SetupPageId::SingleCell: return host.ShowSingleCellPage();
    case SetupPageId::Pdb: return host.ShowPDBPage();
    case SetupPageId::Pic: return host.ShowPICPage();
    case SetupPageId::Materials: return host.OnMaterialsBtn();
    case SetupPageId::AtomicData: return host.OnAtomicDataBtn();
    case SetupPageId::KineticsModel: return host.OnKineticsModelBtn();
    case SetupPageId::RadSource: return host.OnExtRadSourceBtn();
    case SetupPageId::Backlighter: return host.OnBacklighterBtn();
    case SetupPageId::Detector: return host.OnDetectorBtn();
    case SetupPageId::SpectralGrid: return host.OnSpectralGridBtn();
    case SetupPageId::SimulationTimes: return host.OnSimulationTimesBtn();
    }
}

}  // namespace didevod::test
