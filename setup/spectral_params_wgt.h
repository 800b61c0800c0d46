#pragma once

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The form of the Spectral Grid page: the photon-energy range and points of
// the spectral grid, the extra photon energies for graphics output and the
// optical depths of the iso-surfaces. Its slots only report that they are
// not implemented; SpectralParamsWgtImpl overrides them.
class SpectralParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit SpectralParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    QGroupBox* ButtonGroup1;
    QLabel* m_minMaxPhotonEnergyLabel;
    QLineEdit* m_minPhotonEnergyEdit;
    QLabel* textLabel4;
    QLineEdit* m_maxPhotonEnergyEdit;
    QLabel* textLabel5;
    QLabel* m_numContinuumPointsLabel;
    QLineEdit* m_numContinuumPointsEdit;
    QGroupBox* m_tempBdCondGroupBox;
    QLabel* m_numPtsPerLineLabel;
    QLineEdit* m_numPtsPerLineEdit;
    QLabel* m_numPtsPerEdgeLabel;
    QLineEdit* m_numPtsPerEdgeEdit;
    QLabel* m_minLineStrengthLabel;
    QLineEdit* m_minLineStrengthEdit;
    QLabel* textLabel7;
    QGroupBox* m_advancedSettingsGroupBox;
    QTreeWidget* m_extraPhotEnergiesListView;
    QPushButton* m_addExtraPhotonEnergyBtn;
    QPushButton* m_deleteExtraPhotonEnergyBtn;
    QLabel* textLabel2;
    QGroupBox* m_advancedSettingsGroupBox_2;
    QTreeWidget* m_optDepthIsoSurfListView;
    QPushButton* m_addOpticalDepthIsoSurfBtn;
    QPushButton* m_deleteOpticalDepthIsoSurfBtn;
    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnAddExtraPhotonEnergyBtn();
    virtual void OnDeleteExtraPhotonEnergyBtn();
    virtual void OnAddOptDepthIsoSurfBtn();
    virtual void OnDeleteOptDepthIsoSurfBtn();

protected slots:
    virtual void languageChange();

private:
    void BuildGridGroup();
    void BuildExtraEnergyGroup();
    void BuildOpticalDepthGroup();
    void SetTabOrder();
    void Connect();
};
