/*
 * Lets the user choose between a hydro simulation file and a single cell, along with the file's
 * format and the steady-state or time-dependent model. LoadPageParams copies the current parameter
 * set into members and LoadWidgets shows them. The slots for the format and the file name write to
 * the parameter set at once, while Store runs CheckPageParams on the widgets and writes the page's
 * values after it passes. StorePageParams and StorePageBeforeLeaving differ just in what Store
 * does about a missing file.
 */
#include "setup/sim_type_params_wgt_impl.h"

#include "setup/main_window_services.h"
#include "setup/page_file_dialogs.h"
#include "setup/page_navigation.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

const QString kMissingFileText =
    QStringLiteral("The Use Hydrocode Output has been checked, but the hydro file does not exist.  \n");

// The file dialog's filter for a format.
QString FileFilter(int format)
{
    // Callers pass the format combo's index as the format, so the combo's items must stay in the
    // order of these constants' values.
    switch (format) {
    case SimTypeRunParams::kExodus: return QStringLiteral("Exodus Files (*.exo);;All Files (*)");
    case SimTypeRunParams::kPdb: return QStringLiteral("PDB Files (*.pdb);;All Files (*)");
    default: return QStringLiteral("All Files (*)");
    }
}

// Only a regular file of an absolute path counts: a relative path would be
// looked up in the process's current directory, which a run changes.
bool IsExistingFile(const QString& path)
{
    // An empty path counts as relative in Qt, so an empty file box ends up here as a missing file.
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

}  // namespace

SimTypeParamsWgtImpl::SimTypeParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                           Qt::WindowFlags flags)
    : SimTypeParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    m_backButton->hide();  // the first page has nothing before it
    LoadPageParams();
    // Loading the file name is not an edit of it.
    const QSignalBlocker blocker(m_hydroFileEdit);
    LoadWidgets();
}

// Looked up anew on each call, so a read or write goes to whichever parameter set is current at
// that moment.
SimTypeRunParams& SimTypeParamsWgtImpl::Params() const
{
    return mainWindow_.Workspace().current().simType;
}

void SimTypeParamsWgtImpl::LoadPageParams()
{
    const SimTypeRunParams& params = Params();
    collRadModelId_ = params.collRadModelId;
    hydroModelId_ = params.hydroModelId;
    fileFormatId_ = params.fileFormatId;
    hydroFileName_ = params.hydroFileName;
}

void SimTypeParamsWgtImpl::LoadWidgets()
{
    if (hydroModelId_ == SimTypeRunParams::kSimulationFile) {
        m_hydroOutputRadio->setChecked(true);
        m_fileGroupBox->setEnabled(true);
    } else if (hydroModelId_ == SimTypeRunParams::kSingleCell) {
        m_singleCellRadio->setChecked(true);
        m_fileGroupBox->setEnabled(false);
    }
    m_hydrocodeFormatCombo->setCurrentIndex(fileFormatId_);
    m_hydroFileEdit->setText(hydroFileName_);
    if (collRadModelId_ == SimTypeRunParams::kSteadyState)
        m_steadyStateRadio->setChecked(true);
    else if (collRadModelId_ == SimTypeRunParams::kTimeDependent)
        m_timeDepRadio->setChecked(true);
}

int SimTypeParamsWgtImpl::ShowPage()
{
    LoadPageParams();
    LoadWidgets();
    // LoadWidgets does not call the mode setters itself, so the mode for the loaded kind is
    // applied here.
    if (hydroModelId_ == SimTypeRunParams::kSimulationFile)
        mainWindow_.SetHydroFileMode();
    else
        mainWindow_.SetSingleCellMode();
    show();
    return 0;
}

QString SimTypeParamsWgtImpl::FileBoxName() const
{
    return m_hydroFileEdit->text().trimmed();
}

QString SimTypeParamsWgtImpl::FileBoxPath(const QString& name, bool warn) const
{
    // An empty name is returned before it can be joined to the workspace directory, which would
    // otherwise turn it into a path.
    if (name.isEmpty())
        return name;
    const QString absolute = MakeAbsoluteWorkspacePath(name, mainWindow_.GetWorkspaceDir(), warn);
    return absolute.isEmpty() ? name : absolute;
}

int SimTypeParamsWgtImpl::CheckPageParams(MissingFile missing)
{
    fileFormatId_ = m_hydrocodeFormatCombo->currentIndex();
    if (!m_hydroOutputRadio->isChecked())
        return kCheckPassed;
    // A relative name stays relative in the workspace, so that a workspace
    // and its data can move together; the file is looked for beside it.
    const QString name = FileBoxName();
    const QString path = FileBoxPath(name, missing != MissingFile::kKept);
    if (IsExistingFile(path)) {
        // hydroFileName_ still holds the name from the last load or passed check, so this must
        // come before the assignment below. Paths are compared rather than names: two spellings
        // that resolve to the same path do not close the file.
        if (path != ResolveWorkspacePath(hydroFileName_, mainWindow_.GetWorkspaceDir())) {
            mainWindow_.CloseHydroFile();
            mainWindow_.HideDisplayWindows();
            mainWindow_.ClearHydroFileRead();
        }
        hydroFileName_ = name;
        return kCheckPassed;
    }
    if (missing == MissingFile::kRefused) {
        workspace_messages::ShowWarning(kMissingFileText + QStringLiteral("\n  Hydro file:  ") + path +
                                        QStringLiteral("\n\nTo run Didevod, either select the Single Cell "
                                                       "option, or\nspecify a valid hydro data file.\n"));
        return kCheckFailed;
    }
    // After a Yes the box is checked again, even when no file was picked. Cancelling the file
    // dialog therefore brings the same question back, until a file is found or the user answers No
    // and the name is kept as typed.
    if (missing == MissingFile::kAskToBrowse &&
        workspace_messages::AskWarningYesNo(kMissingFileText + QStringLiteral("Browse for file? "))) {
        OnBrowseButton();
        return kCheckAgain;
    }
    hydroFileName_ = name;
    return kCheckPassed;
}

int SimTypeParamsWgtImpl::StorePageParams(bool nextNeedsFile)
{
    return Store(nextNeedsFile ? MissingFile::kRefused : MissingFile::kAskToBrowse);
}

int SimTypeParamsWgtImpl::StorePageBeforeLeaving()
{
    return Store(MissingFile::kKept);
}

int SimTypeParamsWgtImpl::Store(MissingFile missing)
{
    int result = kCheckAgain;
    // Only kAskToBrowse can yield kCheckAgain; the other two modes go through the check once.
    while (result == kCheckAgain)
        result = CheckPageParams(missing);
    if (result > 0)
        return result;
    SimTypeRunParams& params = Params();
    // With neither radio button checked, the stored kind stays as it was; the same holds for the
    // model below. The members hydroModelId_ and collRadModelId_ are not updated here, so they are
    // current again only after LoadPageParams.
    if (m_hydroOutputRadio->isChecked())
        params.hydroModelId = SimTypeRunParams::kSimulationFile;
    else if (m_singleCellRadio->isChecked())
        params.hydroModelId = SimTypeRunParams::kSingleCell;
    params.fileFormatId = fileFormatId_;
    params.hydroFileName = hydroFileName_;
    if (m_steadyStateRadio->isChecked())
        params.collRadModelId = SimTypeRunParams::kSteadyState;
    else if (m_timeDepRadio->isChecked())
        params.collRadModelId = SimTypeRunParams::kTimeDependent;
    return 0;
}

void SimTypeParamsWgtImpl::OnHydrocodeOutputButton()
{
    mainWindow_.SetHydroFileMode();
    m_fileGroupBox->setEnabled(true);
    m_timeDepRadio->setEnabled(true);
}

void SimTypeParamsWgtImpl::OnSingleCellButton()
{
    mainWindow_.SetSingleCellMode();
    mainWindow_.HideDisplayWindows();
    m_fileGroupBox->setEnabled(false);
    // Store looks at isChecked() and not at whether a button is enabled, so the selection has to
    // move to steady state as well; disabling a checked time-dependent button alone would still
    // store that model.
    m_steadyStateRadio->setChecked(true);
    m_timeDepRadio->setEnabled(false);
}

void SimTypeParamsWgtImpl::OnHydrocodeFormatItemChanged(int index)
{
    mainWindow_.HideDisplayWindows();
    fileFormatId_ = index;
    Params().fileFormatId = index;
}

void SimTypeParamsWgtImpl::OnHydrocodeFileTextChanged(const QString& text)
{
    // The raw text goes to the parameter set, while hydroFileName_ keeps the earlier name so that
    // CheckPageParams can detect a change of file. Store later writes the trimmed name.
    Params().hydroFileName = text;
    mainWindow_.ClearHydroFileRead();
    mainWindow_.HideDisplayWindows();
}

// The type is taken from the radio buttons when the page is stored.
void SimTypeParamsWgtImpl::OnCRButtonGroup(int) {}

void SimTypeParamsWgtImpl::OnBrowseButton()
{
    const QString path = ChooseFileToOpen(mainWindow_, QStringLiteral("Hydrocode File"),
                                          FileFilter(m_hydrocodeFormatCombo->currentIndex()));
    if (!path.isEmpty())
        m_hydroFileEdit->setText(path);
}

void SimTypeParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::SimType);
}

void SimTypeParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::SimType);
}

void SimTypeParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::SimType);
}
