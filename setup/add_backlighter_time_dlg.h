#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the dialog that enters one backlighter time step: its time,
// the line and continuum parameters and the data file with its intensity
// multiplier. Its slots only report that they are not implemented;
// AddBacklighterTimeDlgImpl overrides them.
class AddBacklighterTimeDlg : public QDialog {
    Q_OBJECT

public:
    explicit AddBacklighterTimeDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                                   Qt::WindowFlags flags = {});

    QLabel* m_timeLabel;
    QLineEdit* m_timeEdit;
    QGroupBox* m_lineBacklighterGroupBox;
    QLabel* m_lineMinPhotonEnergyLabel;
    QLineEdit* m_lineMinPhotonEnergyEdit;
    QLabel* m_lineMaxPhotonEnergyLabel;
    QLineEdit* m_lineMaxPhotonEnergyEdit;
    QLabel* m_lineBrightnessTempLabel;
    QLineEdit* m_lineBrightnessTempEdit;
    QGroupBox* m_continuumBacklighterGroupBox;
    QLabel* m_contDriveTempLabel;
    QLineEdit* m_contDriveTempEdit;
    QGroupBox* m_fileBacklighterGroupBox;
    QLabel* m_label0;
    QLineEdit* m_filepathEdit;
    QPushButton* m_fileBrowseButton;
    QLabel* m_intensityMultLabel;
    QLineEdit* m_intensityMultEdit;
    QPushButton* m_helpButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnOKButton();
    virtual void OnCancelButton();
    virtual void OnHelpButton();
    virtual void OnBrowseFileBLButton();

protected slots:
    virtual void languageChange();

private:
    void BuildLineGroup();
    void BuildContinuumGroup();
    void BuildFileGroup();
};
