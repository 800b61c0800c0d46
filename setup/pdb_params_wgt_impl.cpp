/*
 * Moves the PDB page's values between the current parameter set, a working copy and the widgets.
 * ShowPage reads the file first and then loads the working copy, the material list and the widgets
 * in that order; StorePageParams goes the other way and writes the copy back. The flag fileRead_
 * joins the two: storing is skipped while it is false. The button slots leave navigation to the
 * shared page table.
 */
#include "setup/pdb_params_wgt_impl.h"

#include "setup/hydro_vars_form_parts.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/workspace_data.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The defaults of a PDB file's history variables.
constexpr int kKeV = 2;
constexpr int kGramsPerCm3 = 0;
constexpr int kCentimetres = 0;

// A name of the PDB file's variables, as opposed to a name typed for another format.
bool IsPdbVariable(const QString& name)
{
    // "te@history" passes; "temp" and an empty name do not.
    return name.contains(QLatin1Char('@'));
}

}  // namespace

PDBParamsWgtImpl::PDBParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                   Qt::WindowFlags flags)
    : PDBParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    // The base class has already built the widgets; the material list and the model choice wait
    // for ShowPage.
    LoadPageParams();
    LoadWidgets();
}

int PDBParamsWgtImpl::ShowPage()
{
    const int result = ShowPageAfterFileRead(mainWindow_, *this, [this] {
        // Set inside the load, so it stays unchanged when the read succeeds but the host has moved
        // on to another page.
        fileRead_ = true;
        LoadPageParams();
        FillMaterialList();
        LoadWidgets();
    });
    // After a failed read the widgets must not overwrite the stored parameters; StorePageParams
    // checks this flag.
    if (result != 0)
        fileRead_ = false;
    return result;
}

void PDBParamsWgtImpl::LoadPageParams()
{
    working_.Load(mainWindow_.Workspace().current().hydrocodeVars);
}

void PDBParamsWgtImpl::FillMaterialList()
{
    ShowCode(m_modelCombo, working_.materialModel);
    // The page can be loaded more than once; without this the rows would pile up.
    m_pdbMaterialsListView->clear();
    const std::vector<PdbMaterial> materials = mainWindow_.GetHydroFileData().PdbMaterials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        auto* row = new QTreeWidgetItem(m_pdbMaterialsListView);
        row->setText(0, QString::number(i));
        row->setText(1, QString::number(materials[i].atomicNumber));
        // At most six significant digits: 207.2123 is shown as 207.212.
        row->setText(2, QString::number(materials[i].atomicWeight, 'g', 6));
    }
}

// Each group shows the stored names when they are PDB names (they contain
// "@"), else the history defaults. A stored grid type is shown with its
// radio; the defaults are a moving grid.
void PDBParamsWgtImpl::LoadWidgets()
{
    // The name decides for the unit too: a unit stored beside a name without "@" is not shown, and
    // keV is selected.
    if (IsPdbVariable(working_.temperatureVariable)) {
        m_electronTemperatureEdit->setText(working_.temperatureVariable);
        ShowCode(m_tempUnitsCombo, working_.temperatureUnit);
    } else {
        m_electronTemperatureEdit->setText(QStringLiteral("te@history"));
        ShowCode(m_tempUnitsCombo, kKeV);
    }
    if (IsPdbVariable(working_.densityVariable)) {
        m_densityEdit->setText(working_.densityVariable);
        ShowCode(m_densityUnitsCombo, working_.densityUnit);
    } else {
        m_densityEdit->setText(QStringLiteral("d@history"));
        ShowCode(m_densityUnitsCombo, kGramsPerCm3);
    }
    // The first name alone decides for both positions, their unit and the grid type.
    if (IsPdbVariable(working_.positionVariables[0])) {
        m_pos1Edit->setText(working_.positionVariables[0]);
        m_pos2Edit->setText(working_.positionVariables[1]);
        ShowCode(m_positionUnitsCombo, working_.positionUnit);
        const bool staticGrid = working_.gridType == HydrocodeVarsRunParams::kStaticGrid;
        (staticGrid ? m_staticRadio : m_absoluteRadio)->setChecked(true);
    } else {
        m_pos1Edit->setText(QStringLiteral("rt@history"));
        m_pos2Edit->setText(QStringLiteral("zt@history"));
        ShowCode(m_positionUnitsCombo, kCentimetres);
        m_absoluteRadio->setChecked(true);
    }
    m_pos3Edit->setText(QStringLiteral(" "));
}

int PDBParamsWgtImpl::ReadWidgets()
{
    working_.temperatureVariable = m_electronTemperatureEdit->text();
    working_.densityVariable = m_densityEdit->text();
    working_.materialModel = ChosenCode(m_modelCombo, working_.materialModel);
    working_.temperatureUnit = ChosenCode(m_tempUnitsCombo, working_.temperatureUnit);
    working_.densityUnit = ChosenCode(m_densityUnitsCombo, working_.densityUnit);
    working_.positionUnit = ChosenCode(m_positionUnitsCombo, working_.positionUnit);
    working_.positionVariables[0] = m_pos1Edit->text();
    working_.positionVariables[1] = m_pos2Edit->text();
    working_.positionVariables[2] = m_pos3Edit->text();
    // Any state but a checked static radio is stored as a moving grid.
    working_.gridType =
        m_staticRadio->isChecked() ? HydrocodeVarsRunParams::kStaticGrid : HydrocodeVarsRunParams::kMovingGrid;
    return 0;
}

// The material fractions are the file's materials by index: "0", "1", ...
int PDBParamsWgtImpl::StorePageParams(bool)
{
    if (!fileRead_)
        return 0;
    ReadWidgets();
    const std::size_t materials = mainWindow_.GetHydroFileData().PdbMaterials().size();
    // The names are rebuilt from the file's materials, so those loaded before must go first; three
    // materials give "0", "1", "2" and a count of 3.
    working_.materialFracVariables.clear();
    for (std::size_t i = 0; i < materials; ++i)
        working_.materialFracVariables << QString::number(i);
    working_.numMaterialFracVariables = static_cast<int>(materials);
    // Comes last, so that the parameter set receives the names and their count together.
    working_.Store(mainWindow_.Workspace().current().hydrocodeVars);
    return 0;
}

void PDBParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Pdb);
}

void PDBParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Pdb);
}

void PDBParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Pdb);
}
