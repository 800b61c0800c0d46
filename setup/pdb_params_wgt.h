#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The form of the PDB variables page: the PDB variable names of the
// temperature, the total density and the node positions, typed with their
// units and the grid type, the material-fraction model, and the file's
// materials. Its slots only report that they are not implemented;
// PDBParamsWgtImpl overrides them.
class PDBParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit PDBParamsWgt(QWidget* parent = nullptr, const QString& name = QString(), Qt::WindowFlags flags = {});

    QGroupBox* m_plasmaPropsGroupBox;
    QLabel* textLabel2;
    QLineEdit* m_electronTemperatureEdit;
    QComboBox* m_tempUnitsCombo;
    QLabel* textLabel2_2;
    QLineEdit* m_densityEdit;
    QComboBox* m_densityUnitsCombo;
    QGroupBox* m_NodePositionsGroupBox;
    QGroupBox* m_gridTypeButtonGroup;
    QRadioButton* m_staticRadio;
    QRadioButton* m_absoluteRadio;
    QGroupBox* groupBox11;
    QLabel* m_pos1Label;
    QLineEdit* m_pos1Edit;
    QLabel* m_pos2Label;
    QLineEdit* m_pos2Edit;
    QLabel* m_pos3Label;
    QLineEdit* m_pos3Edit;
    QGroupBox* groupBox12;
    QLabel* textLabel3;
    QComboBox* m_positionUnitsCombo;
    QLabel* m_angleUnitsLabel;
    QComboBox* m_angleUnitsCombo;
    QGroupBox* m_materialVarsGroupBox;
    QLabel* textLabel1_2;
    QComboBox* m_modelCombo;
    QLabel* textLabel1;
    QTreeWidget* m_pdbMaterialsListView;
    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();

protected slots:
    virtual void languageChange();

private:
    void BuildPlasmaGroup();
    void BuildNodePositionsGroup();
    void BuildMaterialGroup();
};
