/*
 * Takes one backlighter time step through the dialog. PrepareForType writes the held values, set
 * by SetHeldValues or left from the last use, to the fields and shows the groups of the spectral
 * type; OK sends the fields back through CheckEntries. held_ is the state carried from one use to
 * the next, and CheckEntries replaces it in one assignment after the last check. Of and CopyInto
 * connect these values with a step record, which the dialog itself does not touch.
 */
#include "setup/add_backlighter_time_dlg_impl.h"

#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/photon_energy_range.h"
#include "setup/page_file_dialogs.h"
#include "workspace/backlighter_run_params.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

BacklighterTimeValues BacklighterTimeValues::Of(const BacklighterTimeRecord& step)
{
    // The values are matched to the members by position, so they must keep the declaration order
    // of BacklighterTimeValues. The first five are all doubles, and a swapped pair would still
    // compile.
    return {step.time,
            step.lineMinPhotonEnergy,
            step.lineMaxPhotonEnergy,
            step.lineBrightnessTemp,
            step.continuumDriveTemp,
            step.filePath,
            step.fileIntensityMult};
}

void BacklighterTimeValues::CopyInto(BacklighterTimeRecord& step) const
{
    step.time = time;
    step.lineMinPhotonEnergy = lineMinPhotonEnergy;
    step.lineMaxPhotonEnergy = lineMaxPhotonEnergy;
    step.lineBrightnessTemp = lineBrightnessTemp;
    step.continuumDriveTemp = continuumDriveTemp;
    step.filePath = filePath;
    step.fileIntensityMult = fileIntensityMult;
}

AddBacklighterTimeDlgImpl::AddBacklighterTimeDlgImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                     const QString& name, bool modal, Qt::WindowFlags flags)
    : AddBacklighterTimeDlg(parent, name, modal, flags), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
}

void AddBacklighterTimeDlgImpl::PrepareForType(int spectralType)
{
    using Type = BacklighterRunParams::SpectralType;
    // Leaves before any widget is touched, so the fields and the visible groups stay as the last
    // use left them.
    if (spectralType == Type::kNone || spectralType == Type::kExternalRadSource)
        return;
    ShowHeldValues();
    m_lineBacklighterGroupBox->setVisible(spectralType == Type::kLine || spectralType == Type::kLineAndContinuum);
    m_continuumBacklighterGroupBox->setVisible(spectralType == Type::kContinuum ||
                                               spectralType == Type::kLineAndContinuum);
    m_fileBacklighterGroupBox->setVisible(spectralType == Type::kFile);
    // Fits the window to the groups now visible; it has to follow the visibility changes.
    adjustSize();
}

void AddBacklighterTimeDlgImpl::ShowHeldValues()
{
    m_timeEdit->setText(DisplayedNumber(held_.time));
    m_lineMinPhotonEnergyEdit->setText(DisplayedNumber(held_.lineMinPhotonEnergy));
    m_lineMaxPhotonEnergyEdit->setText(DisplayedNumber(held_.lineMaxPhotonEnergy));
    m_lineBrightnessTempEdit->setText(DisplayedNumber(held_.lineBrightnessTemp));
    m_contDriveTempEdit->setText(DisplayedNumber(held_.continuumDriveTemp));
    m_filepathEdit->setText(held_.filePath);
    m_intensityMultEdit->setText(DisplayedNumber(held_.fileIntensityMult));
}

int AddBacklighterTimeDlgImpl::CheckEntries()
{
    // Collects the entries apart from held_, so a refusal at a later field cannot leave a mix of
    // old and new values.
    BacklighterTimeValues read;
    bool ok = false;
    read.time = GetLabeledLineEditDouble(m_timeEdit, m_timeLabel, -1e20, 1e20, &ok, true);
    if (!ok)
        return 1;
    read.lineMinPhotonEnergy =
        GetLabeledLineEditDouble(m_lineMinPhotonEnergyEdit, m_lineMinPhotonEnergyLabel, 0.0001, 1e20, &ok, true);
    if (!ok)
        return 1;
    read.lineMaxPhotonEnergy =
        GetLabeledLineEditDouble(m_lineMaxPhotonEnergyEdit, m_lineMaxPhotonEnergyLabel, 0.0001, 1e20, &ok, true);
    if (!ok)
        return 1;
    // Equal limits are refused too: 1000 to 1010 passes, 1000 to 1000 does not. The negated form
    // also refuses a pair that cannot be compared, such as NaN.
    if (!(read.lineMaxPhotonEnergy > read.lineMinPhotonEnergy)) {
        WarnMaximumNotAboveMinimum();
        return 1;
    }
    read.lineBrightnessTemp =
        GetLabeledLineEditDouble(m_lineBrightnessTempEdit, m_lineBrightnessTempLabel, 0.1, 1e10, &ok, true);
    if (!ok)
        return 1;
    read.continuumDriveTemp = GetLabeledLineEditDouble(m_contDriveTempEdit, m_contDriveTempLabel, 0.1, 1e10, &ok, true);
    if (!ok)
        return 1;
    read.fileIntensityMult = GetLabeledLineEditDouble(m_intensityMultEdit, m_intensityMultLabel, 0, 1e20, &ok, true);
    if (!ok)
        return 1;
    // Only trimmed: an empty path passes, as it must for line and continuum steps, which are read
    // through the same checks.
    read.filePath = m_filepathEdit->text().trimmed();
    held_ = read;
    return 0;
}

void AddBacklighterTimeDlgImpl::OnOKButton()
{
    // After a refusal the dialog stays open with the entries as typed, so they can be corrected.
    if (CheckEntries() < 1)
        accept();
}

void AddBacklighterTimeDlgImpl::OnCancelButton()
{
    reject();
}

void AddBacklighterTimeDlgImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("setup/adding_backlighter_time_steps.html"));
}

// Starts where the pages' file dialogs start, not in the process's current
// directory, which a run moves into its time directory.
void AddBacklighterTimeDlgImpl::OnBrowseFileBLButton()
{
    const QString path =
        ChooseFileToOpen(mainWindow_, QStringLiteral("Select Backlighter Data File"), QStringLiteral("All files (*)"));
    // An empty result keeps the path that is already in the field.
    if (!path.isEmpty())
        m_filepathEdit->setText(path);
}
