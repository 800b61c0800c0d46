/*
 * Fills the particle-in-cell page from the file data held by the main window and moves the
 * hot-electron choice between the check box and the workspace. LoadPageParams has to run before
 * FillWidgets, which sets the check box from the loaded member. StorePageParams goes the other way
 * and writes the member and the workspace together.
 */
#include "setup/pic_params_wgt_impl.h"

#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/workspace_data.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

// Species kinds of a particle-in-cell file.
constexpr int kThermalIon = 0;
constexpr int kThermalElectron = 1;
constexpr int kHotElectron = 2;

}  // namespace

PICParamsWgtImpl::PICParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                   Qt::WindowFlags flags)
    : PICParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    // Column -1 turns sorting off, so the rows keep the order in which FillWidgets inserts them.
    m_speciesListView->sortByColumn(-1, Qt::AscendingOrder);
    LoadPageParams();
    FillWidgets();
}

int PICParamsWgtImpl::ShowPage()
{
    // The refresh steps are handed over as a callback, so that they can run after the read and see
    // the new file's format and species.
    return ShowPageAfterFileRead(mainWindow_, *this, [this] {
        TitleValueColumn();
        LoadPageParams();
        FillWidgets();
    });
}

// The ions are labelled by atomic weight in LSP files and by element in LSP-2 files.
void PICParamsWgtImpl::TitleValueColumn()
{
    // A format other than these two leaves the title as it was.
    const int format = mainWindow_.Workspace().current().simType.fileFormatId;
    if (format == SimTypeRunParams::kLsp)
        m_speciesListView->headerItem()->setText(1, QStringLiteral("Atomic Weight"));
    else if (format == SimTypeRunParams::kLsp2)
        m_speciesListView->headerItem()->setText(1, QStringLiteral("Element"));
}

void PICParamsWgtImpl::LoadPageParams()
{
    hotElectronModel_ = mainWindow_.Workspace().current().pic.hotElectronModel;
}

// One row per species of a known kind, each new row on top; the n-th ion
// takes the n-th ion label, and an ion without one an empty label.
void PICParamsWgtImpl::FillWidgets()
{
    m_includeHotElectronsCheckBox->setChecked(hotElectronModel_ != 0);
    // Deletes the old rows, which the list owns; without it each showing of the page would add the
    // species again.
    m_speciesListView->clear();
    const HydrocodeFileData& file = mainWindow_.GetHydroFileData();
    qsizetype ions = 0;
    for (const int kind : file.entryKinds) {
        QString type;
        QString label;
        if (kind == kThermalIon) {
            type = QStringLiteral("Thermal ion");
            label = file.materialNames.value(ions++);
        } else if (kind == kThermalElectron) {
            type = QStringLiteral("Thermal electron");
        } else if (kind == kHotElectron) {
            type = QStringLiteral("Hot electron");
        } else {
            continue;
        }
        // Inserting at 0 reverses the file's order: kinds 0, 1, 0 with labels A and B show, from
        // the top, ion B, electron, ion A.
        m_speciesListView->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{type, label}));
    }
}

int PICParamsWgtImpl::StorePageParams(bool)
{
    // The box knows only two states, so a loaded model of 2 shows as checked and is stored as 1.
    hotElectronModel_ = m_includeHotElectronsCheckBox->isChecked() ? 1 : 0;
    mainWindow_.Workspace().current().pic.hotElectronModel = hotElectronModel_;
    return 0;
}

void PICParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Pic);
}

void PICParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Pic);
}

void PICParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Pic);
}
