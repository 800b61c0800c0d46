/*
 * Puts the display items into the menu bar and decides when each may be used. Opening the menu
 * stores the page shown, then derives the enabled items from the workspace, in that order, so the
 * items reflect what the page has just stored. Choosing an item checks the run state again and
 * calls the matching opener, if one was given. Visibility is settled once, at construction; only
 * the enabling changes later.
 */
#include "app/display_menu.h"

#include "app/main_window.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/progress_controller.h"
#include "app/run_active_warning.h"
#include "workspace/workspace_data.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The geometry type indexes of the one-dimensional planar, cylindrical and
// spherical and the two-dimensional XY and RZ geometries.
bool IsViewableGeometry(int geometryType)
{
    return geometryType >= 1 && geometryType <= 5;
}

}  // namespace

DisplayItemStates DisplayItemStatesFor(const WorkspaceRunParams& params)
{
    const SimTypeRunParams& simType = params.simType;
    // Without a simulation file there is nothing to display, so its format is not even looked at.
    if (simType.hydroModelId == SimTypeRunParams::kSingleCell || simType.hydroFileName.isEmpty())
        return {};
    switch (simType.fileFormatId) {
    case SimTypeRunParams::kExodus: {
        const bool viewable = IsViewableGeometry(params.geometry.geometryType);
        // The values stand in the order data, file info, detector-target. Geometry type 3 enables
        // all three; 0 or 6 leaves only the file info.
        return {viewable, true, viewable};
    }
    case SimTypeRunParams::kLsp:
    case SimTypeRunParams::kLsp2:
        // These formats offer the data window alone, whatever the geometry type.
        return {true, false, false};
    default:
        return {};
    }
}

MWDisplayMenu::MWDisplayMenu(TSMainWindow& mainWindow, QMenuBar* menuBar, bool openGLAvailable,
                             DisplayWindowOpeners openers)
    : mainWindow_(mainWindow), openers_(std::move(openers))
{
    // The menu bar owns the popup and the popup its actions, so the action members are plain
    // pointers that must not be deleted here.
    QMenu* popup = menuBar->addMenu(QStringLiteral("&Display"));
    popup->setObjectName(QStringLiteral("display menu"));
    hydroData_ = popup->addAction(QStringLiteral("Hydro Data"), this, &MWDisplayMenu::DisplayHydroData);
    hydroFileInfo_ = popup->addAction(QStringLiteral("Hydro File Info"), this, &MWDisplayMenu::DisplayHydroInfo);
    detectorTarget_ =
        popup->addAction(QStringLiteral("Detector-Target Orientation"), this, &MWDisplayMenu::DisplayDetectorTarget);
    // Nothing is known of the workspace yet; AboutToShow enables what fits.
    for (QAction* item : {hydroData_, hydroFileInfo_, detectorTarget_})
        item->setEnabled(false);
    hydroData_->setVisible(openGLAvailable);
    detectorTarget_->setVisible(openGLAvailable);
    connect(popup, &QMenu::aboutToShow, this, &MWDisplayMenu::AboutToShow);
}

void MWDisplayMenu::StoreShownPage() const
{
    // There may be no primary widget, and then there is no page to store.
    if (MainWindowPrimaryWidgetImpl* host = mainWindow_.PrimaryWidget())
        host->StoreCurrentPage(false, false);
}

void MWDisplayMenu::AboutToShow()
{
    StoreShownPage();  // the menu opens whatever the page reports
    const DisplayItemStates states = DisplayItemStatesFor(mainWindow_.Workspace().current());
    hydroData_->setEnabled(states.hydroData);
    hydroFileInfo_->setEnabled(states.hydroFileInfo);
    detectorTarget_->setEnabled(states.detectorTarget);
}

void MWDisplayMenu::DisplayHydroData()
{
    // AboutToShow does not consider runs, so the item can be enabled during one; the refusal has
    // to happen here.
    if (mainWindow_.IsRunActive()) {
        ShowRunActiveWarning();
        return;
    }
    // Storing comes before the format is read below, so that the opener is chosen by what the page
    // has just stored.
    StoreShownPage();
    if (openers_.showDataWindow)
        openers_.showDataWindow(mainWindow_.Workspace().current().simType.fileFormatId);
}

void MWDisplayMenu::DisplayHydroInfo()
{
    // Lists read before the run serve; reading them now would share the
    // engine's readers with the simulation thread.
    if (mainWindow_.Progress().IsSimulationRunning() && !mainWindow_.IsHydroFileRead()) {
        ShowRunActiveWarning();
        return;
    }
    if (openers_.showHydroFileInfo)
        openers_.showHydroFileInfo();
}

void MWDisplayMenu::DisplayDetectorTarget()
{
    if (mainWindow_.IsRunActive()) {
        ShowRunActiveWarning();
        return;
    }
    if (openers_.showLineOfSight)
        openers_.showLineOfSight();
}
