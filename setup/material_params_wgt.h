/*
 * Declares the widgets of the form as public members, so a derived page and other code can reach
 * them directly, and its reactions as virtual slots. Construction leaves the widgets made,
 * labelled and connected, and a derived class changes the behaviour by overriding slots alone. The
 * private builders are steps of the constructor and depend on its order.
 */
#pragma once

#include <QWidget>

// Forward declarations are enough for pointer members; code that uses a widget includes that
// widget's own header.
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Materials page: the list of materials with the buttons
// that create, delete and duplicate them, and the properties of the material
// shown: name, number fraction or simulation-file variable, mean atomic
// weight, and either its elements (DCA) or its opacity table or emitter file
// (non-DCA). Its slots only report that they are not implemented;
// MaterialParamsWgtImpl overrides them.
class MaterialParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit MaterialParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    // The pointers have no initial values and are set during construction. The widgets belong to
    // their Qt parents, which delete them, so nobody should delete them through these members.
    QFrame* Frame4;
    QTreeWidget* m_materialsListView;
    QPushButton* m_newMaterialButton;
    QPushButton* m_deleteMaterialButton;
    QPushButton* m_duplicateMaterialButton;
    QGroupBox* m_materialPropsGroupBox;
    QLabel* TextLabel2;
    QLineEdit* m_materialNameEdit;
    QCheckBox* m_opaqueEmCheckBox;
    QLabel* m_ssNumberFractionLabel;
    QLineEdit* m_ssNumberFractionEdit;
    QLabel* m_initDensityLabel;
    QComboBox* m_hydrofileVariableIDCombo;
    QLabel* m_meanAtomicWeightLabel;
    QLineEdit* m_meanAtomicWeightEdit;
    QGroupBox* buttonGroup7;
    QRadioButton* m_DCAOpacityModelRadio;
    QRadioButton* m_nonDCAOpacityModelRadio;
    QTabWidget* m_opacModelTabWidget;
    QWidget* tab;
    QTreeWidget* m_dcaElementsListView;
    QPushButton* m_addDCAElementButton;
    QPushButton* m_setDCANumFractionButton;
    QPushButton* m_deleteDCAElementButton;
    QWidget* tab_2;
    // Index 0 is OpacFile_Page and index 1 is OpaqueEm_Page.
    QStackedWidget* m_nondcaWidgetStack;
    QWidget* OpacFile_Page;
    QGroupBox* groupBox3;
    // Parent of the default and custom radio buttons, which keeps their choice apart from the DCA
    // and non-DCA one.
    QGroupBox* buttonGroup7_2;
    QRadioButton* m_defOpacRadioBtn;
    QComboBox* m_opacFilesCombo;
    QRadioButton* m_customOpacRadioBtn;
    QLineEdit* m_customOpacFileEdit;
    QPushButton* m_nonDCAOpacBrowseButton;
    QWidget* OpaqueEm_Page;
    QLabel* textLabel1;
    QLineEdit* m_opaqueEmLineEdit;
    QPushButton* m_opaqueEmFileBrowseButton;
    QLabel* textLabel1_2;
    QLabel* textLabel2;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnAddMaterialButton();
    virtual void OnDeleteMaterialButton();
    virtual void OnDuplicateMaterialButton();
    virtual void OnAddDCAElementButton();
    virtual void OnDeleteDCAElementButton();
    virtual void OnSetDCANumFractionButton();
    virtual void OnNonDCAOpacModelRadio();
    virtual void OnDCAOpacModelRadio();
    virtual void OnBrowseNonDCAOpacFileButton();
    virtual void OnDoubleClickDCAElementsListView(QTreeWidgetItem* item);
    virtual void OnDoubleClickMaterialListView(QTreeWidgetItem* item);
    virtual void OnSingleClickMaterialListView(QTreeWidgetItem* item);
    virtual void OnSingleClickHydroVariableCombo(int index);
    virtual void OnDefaultOpacRadio();
    virtual void OnCustomOpacRadio();
    // Entered for changes made by code too, so an override has to expect calls while it fills the
    // list.
    virtual void OnDCANumberFractionChanged(QTreeWidgetItem* item, int column);
    virtual void OnOpaqueEmitterCheckBox(bool on);
    virtual void OnOpaqueEmitterFileButton();

protected slots:
    // The constructor runs this class's version; an override takes effect only in later calls.
    virtual void languageChange();

private:
    void BuildMaterialsFrame();
    void BuildPropertiesGroup();
    // Called by BuildPropertiesGroup, and itself calls the two tab builders.
    void BuildTypeGroup();
    void BuildDcaTab();
    void BuildNonDcaTab();
    // Both page builders return the page without adding it to the stack; BuildNonDcaTab does that
    // and so sets the indexes.
    QWidget* BuildOpacityFilePage();
    QWidget* BuildOpaqueEmitterPage();
    void SetTabOrder();
    void ConnectWidgets();
};
