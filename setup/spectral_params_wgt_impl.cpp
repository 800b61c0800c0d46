/*
 * Moves the spectral-grid settings between the current SpectralRunParams, a working copy in the
 * members, and the form's fields. LoadPageParams and LoadWidgets carry them from the workspace to
 * the screen in that order; CheckPageParams and StorePageParams carry them back. The number fields
 * are read only when the page is checked, while Add and Delete change the working copy's two lists
 * at once and redraw their views from it. The workspace itself changes only in StorePageParams,
 * after the checks have passed.
 */
#include "setup/spectral_params_wgt_impl.h"

#include "plot/blocking_calls.h"
#include "setup/double_list_view_item.h"
#include "setup/list_edit_guard.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/count_limits.h"
#include "workspace/photon_energy_range.h"
#include "setup/page_navigation.h"
#include "setup/simple_add_items_dlg_impl.h"
#include "workspace/list_items_copy.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QLabel>
#include <QLineEdit>

SpectralParamsWgtImpl::SpectralParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             Qt::WindowFlags flags)
    : SpectralParamsWgt(parent, name, flags),
      mainWindow_(mainWindow),
      addDialog_(new SimpleAddItemsDlgImpl(this, mainWindow, QStringLiteral("add"), true))
{
    SetUpDoubleListView(m_extraPhotEnergiesListView);
    SetUpDoubleListView(m_optDepthIsoSurfListView);
    // LoadWidgets reads nothing but the members, so they must be loaded first; in the other order
    // the fields would show the zeros the members start with.
    LoadPageParams();
    LoadWidgets();
    m_numPtsPerEdgeLabel->hide();
    m_numPtsPerEdgeEdit->hide();
}

// Replaces the whole working copy, both lists included, so values added or deleted but not yet
// stored are lost. CopyListItems takes the destination first, here and in StorePageParams.
void SpectralParamsWgtImpl::LoadPageParams()
{
    const SpectralRunParams& params = mainWindow_.Workspace().current().spectralGrid;
    minPhotonEnergy_ = params.minPhotonEnergy;
    maxPhotonEnergy_ = params.maxPhotonEnergy;
    numPtsContinuum_ = params.numPtsContinuum;
    minLineStrength_ = params.minLineStrength;
    numPtsPerLine_ = params.numPtsPerBBTransition;
    numPtsPerEdge_ = params.numPtsPerBFTransition;
    CopyListItems(extraPhotonEnergies_, params.extraPhotonEnergies);
    CopyListItems(opticalDepths_, params.isoSurfaceOpticalDepths);
}

void SpectralParamsWgtImpl::LoadWidgets()
{
    m_minPhotonEnergyEdit->setText(DisplayedNumber(minPhotonEnergy_));
    m_maxPhotonEnergyEdit->setText(DisplayedNumber(maxPhotonEnergy_));
    m_numContinuumPointsEdit->setText(QString::number(numPtsContinuum_));
    m_minLineStrengthEdit->setText(DisplayedNumber(minLineStrength_));
    m_numPtsPerLineEdit->setText(QString::number(numPtsPerLine_));
    m_numPtsPerEdgeEdit->setText(QString::number(numPtsPerEdge_));
    RebuildDoubleListView(m_extraPhotEnergiesListView, extraPhotonEnergies_);
    RebuildDoubleListView(m_optDepthIsoSurfListView, opticalDepths_);
}

// Reloads at each showing, so the page follows whatever the current parameter set holds by then
// and drops edits that were never stored.
int SpectralParamsWgtImpl::ShowPage()
{
    LoadPageParams();
    LoadWidgets();
    show();
    return 0;
}

// Collects the values in locals and assigns the members only after the last check, so a failing
// field leaves the working copy as it was instead of half updated.
int SpectralParamsWgtImpl::CheckPageParams()
{
    bool ok = false;
    const double minEnergy =
        GetLabeledLineEditDouble(m_minPhotonEnergyEdit, m_minMaxPhotonEnergyLabel, 0.0001, 1e10, &ok, true);
    if (!ok)
        return 1;
    const double maxEnergy =
        GetLabeledLineEditDouble(m_maxPhotonEnergyEdit, m_minMaxPhotonEnergyLabel, 0.0001, 1e10, &ok, true);
    if (!ok)
        return 1;
    // The range must have a width: 10 to 10 is refused just as 10 to 5 is. Writing the test as a
    // negation also refuses a NaN, for which any comparison is false.
    if (!(maxEnergy > minEnergy)) {
        WarnMaximumNotAboveMinimum();
        return 1;
    }
    const double lineStrength =
        GetLabeledLineEditDouble(m_minLineStrengthEdit, m_minLineStrengthLabel, 1e-6, 1e10, &ok, true);
    if (!ok)
        return 1;
    // Point counts may be typed as reals; the fraction is dropped.
    const double continuumPoints =
        GetLabeledLineEditDouble(m_numContinuumPointsEdit, m_numContinuumPointsLabel, count_limits::kContinuumPoints.min,
                                 count_limits::kContinuumPoints.max, &ok, true);
    if (!ok)
        return 1;
    const double pointsPerLine = GetLabeledLineEditDouble(m_numPtsPerLineEdit, m_numPtsPerLineLabel,
                                                          count_limits::kPointsPerLine.min,
                                                          count_limits::kPointsPerLine.max, &ok, true);
    if (!ok)
        return 1;
    minPhotonEnergy_ = minEnergy;
    maxPhotonEnergy_ = maxEnergy;
    minLineStrength_ = lineStrength;
    // The limits were applied to the real number before the cast, which truncates toward zero:
    // 50.9 becomes 50.
    numPtsContinuum_ = static_cast<int>(continuumPoints);
    numPtsPerLine_ = static_cast<int>(pointsPerLine);
    return 0;
}

// The argument is ignored here. When the check fails, its result is returned before the workspace
// is touched, so the parameter set never receives part of the page.
int SpectralParamsWgtImpl::StorePageParams(bool)
{
    if (const int errors = CheckPageParams(); errors > 0)
        return errors;
    SpectralRunParams& params = mainWindow_.Workspace().current().spectralGrid;
    params.minPhotonEnergy = minPhotonEnergy_;
    params.maxPhotonEnergy = maxPhotonEnergy_;
    params.numPtsContinuum = numPtsContinuum_;
    params.minLineStrength = minLineStrength_;
    params.numPtsPerBBTransition = numPtsPerLine_;
    // CheckPageParams does not read this field, so this writes back the number LoadPageParams
    // fetched.
    params.numPtsPerBFTransition = numPtsPerEdge_;
    CopyListItems(params.extraPhotonEnergies, extraPhotonEnergies_);
    CopyListItems(params.isoSurfaceOpticalDepths, opticalDepths_);
    return 0;
}

// One dialog serves both lists, so the caption, label and bounds are set again before each run;
// otherwise the texts and limits of the other list would still be in place.
void SpectralParamsWgtImpl::AddValue(DoubleList& list, QTreeWidget* view, const AddRequest& request)
{
    // The test is "at least", not "equal", because a workspace may bring more than the limit: a
    // list of 20 is refused a new value but keeps its 20.
    if (list.count() >= kMaxListValues) {
        workspace_messages::ShowWarning(QString::fromLatin1(request.fullListWarning));
        return;
    }
    addDialog_->setWindowTitle(QString::fromLatin1(request.caption));
    addDialog_->SetValueKind(SimpleAddItemsDlgImpl::kRealInRange);
    addDialog_->SetLabelText(QString::fromLatin1(request.label));
    addDialog_->SetBounds(request.lowerBound, request.upperBound);
    addDialog_->ResetEntry();
    // Leaving the dialog in any way but Accepted changes neither the list nor its view.
    if (RunPlotDialog(*addDialog_) != QDialog::Accepted)
        return;
    const double value = addDialog_->Value();
    // The view is redrawn from the whole list, and only when RunListEdit reports success.
    if (RunListEdit([&] { list.AddNewItem()->value = value; }))
        RebuildDoubleListView(view, list);
}

void SpectralParamsWgtImpl::OnAddExtraPhotonEnergyBtn()
{
    // These are the limits CheckPageParams uses for the ends of the range, but the entry is not
    // compared with the page's own range: on a grid from 1 to 1000 eV, 5000 eV is still within
    // these bounds.
    AddValue(extraPhotonEnergies_, m_extraPhotEnergiesListView,
             {"Maximum number of extra photon energies set.", "Add Photon Energy for Plot Data Generation",
              "Photon Energy (eV)", 0.0001, 1e10});
}

void SpectralParamsWgtImpl::OnAddOptDepthIsoSurfBtn()
{
    AddValue(opticalDepths_, m_optDepthIsoSurfListView,
             {"Maximum number of optical depths set.", "Add Optical Depths for Generation of Iso-Surfaces",
              "Optical Depth", 0.0, 1e20});
}

void SpectralParamsWgtImpl::OnDeleteExtraPhotonEnergyBtn()
{
    // Acts on the working copy; the workspace keeps the deleted values until the page is stored.
    DeleteSelectedEntries(m_extraPhotEnergiesListView, extraPhotonEnergies_);
}

void SpectralParamsWgtImpl::OnDeleteOptDepthIsoSurfBtn()
{
    DeleteSelectedEntries(m_optDepthIsoSurfListView, opticalDepths_);
}

void SpectralParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::SpectralGrid);
}

void SpectralParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::SpectralGrid);
}

void SpectralParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::SpectralGrid);
}
