/*
 * Declares the form as a set of public control pointers, which a derived dialog reads and writes
 * directly, and virtual slots, which it overrides. The constructor runs the private builders, then
 * languageChange, then connects the signals, so a derived constructor can already use the
 * controls. The Qt classes are only forward declared, so code that touches a control must include
 * its header.
 */
#pragma once

// The form of the plot preferences dialog: pages "General" (fonts of the
// graph title, axis titles, legend and tick labels), "Axes" (type, position,
// visibility) and "Ticks" (label style, digit counts, tick type), and the
// help, defaults, OK and cancel buttons. Its slots only warn;
// DlgVeltarPlotPreferencesImpl gives them behaviour.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class DlgVeltarPlotPrefs : public QDialog {
    Q_OBJECT

public:
    DlgVeltarPlotPrefs(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                       Qt::WindowFlags flags = {});

    // These pointers have no initial values; the builders must set them before languageChange
    // runs. The widgets belong to their Qt parents and must not be deleted through these members.
    QTabWidget* m_prefsTabWgt;
    QWidget* m_generalPage;
    QGroupBox* m_fontGroupBox;
    QLabel* m_fontItemLabel;
    QComboBox* m_fontItemCombo;
    QCheckBox* m_defaultFontCheckBox;
    QCheckBox* m_applyToAllCheckBox;
    QLabel* m_fontLabel_3;
    QComboBox* m_fontsCombo;
    QCheckBox* m_italicCheckBox;
    QCheckBox* m_boldCheckBox;
    QLabel* m_pointSizeLabel;
    QComboBox* m_sizeCombo;
    QGroupBox* m_userGroupBox;
    // The "Axes" page, at tab index 1.
    QWidget* tab;
    QGroupBox* m_axisTypeGroupBox;
    QButtonGroup* m_axisTypeBtnGrp;
    QRadioButton* m_linearBtn;
    QRadioButton* m_logBtn;
    QGroupBox* m_axisPositionGroupBox;
    QButtonGroup* m_axisPositonBtnGroup;
    QRadioButton* m_allBtn;
    QRadioButton* m_leftBottomBtn;
    QRadioButton* m_rightTopBtn;
    QGroupBox* m_visibilityGrpBox;
    QCheckBox* m_axisVisChkBox;
    QCheckBox* m_ticksVisChkBox;
    QCheckBox* m_labelsVisChkBox;
    QCheckBox* m_titleVisChkBox;
    // The "Ticks" page, at tab index 2.
    QWidget* TabPage;
    QGroupBox* m_tickStyleGroupBox_2;
    QComboBox* m_styleCombo;
    QLabel* m_decDigitsLabel;
    QLineEdit* m_numDecDigitsEdit;
    QCheckBox* m_defaultDecDigitsChkBox;
    QLabel* m_expDigitsLabel_2;
    QLineEdit* m_numExpDigitsEdit;
    QCheckBox* m_defaultExpDigitsChkBox;
    QGroupBox* m_tickTypeGroupBox;
    QButtonGroup* m_tickTypeBtnGrp;
    QRadioButton* m_ticksInBtn;
    QRadioButton* m_ticksOutBtn;
    QRadioButton* m_ticksInOutBtn;
    QPushButton* m_helpBtn;
    QPushButton* m_defaultsBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;

public slots:
    // Already connected by the base constructor; connecting a signal again in a derived class
    // would run its slot twice.
    virtual void OnFontItemComboActivated(int item);
    virtual void OnDefaultFontBoxToggled(bool on);
    virtual void OnDefaultDecDigitsBoxToggled(bool on);
    virtual void OnDefaultExpDigitsBoxToggled(bool on);
    virtual void OnHelpBtnClicked();
    virtual void OnDefaultsBtnClicked();

protected slots:
    // The constructor's call runs this class's version, so an override takes effect only on later
    // calls.
    virtual void languageChange();

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildAxesPage();
    QWidget* BuildTicksPage();
};
