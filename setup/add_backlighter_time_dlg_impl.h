#pragma once

#include "setup/add_backlighter_time_dlg.h"

#include <QString>

class BacklighterTimeRecord;
class MainWindowServices;

// The seven values of one backlighter time step that the dialog edits.
struct BacklighterTimeValues {
    double time = 0;                    // s
    double lineMinPhotonEnergy = 1000;  // eV
    double lineMaxPhotonEnergy = 1010;  // eV
    double lineBrightnessTemp = 500;    // eV
    double continuumDriveTemp = 500;    // eV
    QString filePath;
    double fileIntensityMult = 1;

    static BacklighterTimeValues Of(const BacklighterTimeRecord& step);
    // Writes the seven values into the step; its other fields stay.
    void CopyInto(BacklighterTimeRecord& step) const;
};

// Enters or changes one backlighter time step. It holds the values of the
// last step accepted or opened for editing in it, and shows them at its
// next use; a refused or cancelled entry leaves them as they were.
class AddBacklighterTimeDlgImpl : public AddBacklighterTimeDlg {
    Q_OBJECT

public:
    AddBacklighterTimeDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                              bool modal = false, Qt::WindowFlags flags = {});

    const BacklighterTimeValues& HeldValues() const { return held_; }
    void SetHeldValues(const BacklighterTimeValues& values) { held_ = values; }

    // Shows the held values and the groups of the backlighter's spectral
    // type (line, continuum, both, or file); does nothing for the types that
    // have no time steps (none, external radiation source).
    void PrepareForType(int spectralType);
    // Reads every field, also those of hidden groups: 0 with the held values
    // replaced, or 1 after the warning of the first refused field.
    int CheckEntries();

public slots:
    void OnOKButton() override;
    void OnCancelButton() override;
    void OnHelpButton() override;
    void OnBrowseFileBLButton() override;

private:
    void ShowHeldValues();

    MainWindowServices& mainWindow_;
    BacklighterTimeValues held_;
};
