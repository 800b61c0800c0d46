#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// The form of the preferences dialog: a tab of atomic-data and opacity-table
// directories and a tab of workspace and run directories, each a "Default"
// and an "Other" choice, with Help, OK and Cancel. Its slots only report that
// they are not implemented; the behaviour class overrides them.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                               Qt::WindowFlags flags = {});

    QTabWidget* m_tabWidget;
    QWidget* AtomicDataPage;
    QGroupBox* m_defDirsGroupBox;
    QGroupBox* buttonGroup1;
    QRadioButton* m_atomicDefaultRadio;
    QLineEdit* m_atomicDefaultDirEdit;
    QRadioButton* m_atomicOtherRadio;
    QLineEdit* m_atomicOtherDirEdit;
    QPushButton* m_atomicBrowseButton;
    QGroupBox* m_tabOpacitiesGroupBox;
    QRadioButton* m_kolmDefaultRadio;
    QLineEdit* m_kolmDefaultDirEdit;
    QRadioButton* m_kolmOtherRadio;
    QLineEdit* m_kolmOtherDirEdit;
    QPushButton* m_kolmBrowseButton;
    QWidget* UserDirectoriesPage;
    QGroupBox* groupBox3;
    QGroupBox* buttonGroup5;
    QRadioButton* m_workspaceDefaultRadio;
    QRadioButton* m_workspaceOtherRadio;
    QLineEdit* m_otherWorkspaceDirEdit;
    QPushButton* m_workspaceBrowseButton;
    QGroupBox* buttonGroup5_2;
    QRadioButton* m_runDefaultRadio;
    QRadioButton* m_runOtherRadio;
    QLineEdit* m_otherRunDirEdit;
    QPushButton* m_runBrowseButton;
    QPushButton* m_helpButton;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnHelpButton();
    virtual void OnAtomicDataDirBrowseButton();
    virtual void OnKolmDataDirBrowseButton();
    virtual void OnDefaultAtomicRadio();
    virtual void OnOtherAtomicRadio();
    virtual void OnDefaultRuroredizRadio();
    virtual void OnOtherRuroredizRadio();
    virtual void OnDefaultWorkspaceRadio();
    virtual void OnOtherWorkspaceRadio();
    virtual void OnDefaultRunRadio();
    virtual void OnOtherRunRadio();
    virtual void OnWorkspaceBrowseButton();
    virtual void OnRunBrowseButton();

protected slots:
    virtual void languageChange();

private:
    QWidget* BuildAtomicDataPage();
    QWidget* BuildUserDirectoriesPage();
    QLayout* BuildButtonRow();
    void ConnectSlots();
};
