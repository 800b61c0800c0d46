#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The form of the EXODUS-II variables page: the file's variables mapped to
// the electron temperature and the total density with their units, the
// grid type with the node-position variables and their distance unit, and
// the ordered list of material-fraction variables with their model. Its
// slots only report that they are not implemented;
// HydrocodeVarsParamsWgtImpl overrides them.
class HydroVarsParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit HydroVarsParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                Qt::WindowFlags flags = {});

    QGroupBox* ButtonGroup1;
    QLabel* textLabel2;
    QComboBox* m_elecTempCombo;
    QComboBox* m_tempUnitsCombo;
    QLabel* textLabel2_2;
    QComboBox* m_densityCombo;
    QComboBox* m_densityUnitsCombo;
    QGroupBox* buttonGroup6;
    QGroupBox* m_gridTypeButtonGroup;
    QRadioButton* m_staticRadio;
    QRadioButton* m_absoluteRadio;
    QGroupBox* groupBox10;
    QLabel* m_dim1Label;
    QComboBox* m_position1Combo;
    QLabel* m_dim2Label;
    QComboBox* m_position2Combo;
    QLabel* m_dim3Label;
    QComboBox* m_position3Combo;
    QGroupBox* groupBox9;
    QLabel* textLabel1_3;
    QComboBox* m_positionUnitsCombo;
    QLabel* m_angleUnitsLabel;
    QComboBox* m_angleUnitsCombo;
    QGroupBox* m_materialFracsGroupBox;
    QLabel* textLabel1_2;
    QComboBox* m_modelCombo;
    QLabel* textLabel1;
    QListWidget* m_materialFracsListBox;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QLabel* textLabel2_3;
    QListWidget* m_varNamesListBox;
    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnStaticRadio();
    virtual void OnAbsoluteRadio();
    virtual void OnAddButton();
    virtual void OnDeleteButton();
    // A double click or Enter on an entry of the list (its row).
    virtual void OnDblClickMatFracs(int index);
    virtual void OnDblClickVarNames(int index);
    // The list's current entry changed to that row (-1 for none).
    virtual void OnHighlightMatFracs(int index);
    virtual void OnHighlightVarNames(int index);

protected slots:
    virtual void languageChange();

private:
    void BuildPlasmaGroup();
    void BuildNodePositionsGroup();
    void BuildMaterialFractionsGroup();
    void SetTabOrder();
    void ConnectSlots();
};
