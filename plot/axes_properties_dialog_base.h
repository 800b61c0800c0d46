/*
 * Exposes the form's widgets as public pointers, so that a derived dialog can read and set them
 * directly, and its reactions as virtual slots for that dialog to override. The constructor, the
 * page builders and ConnectSlots work on the same pointers, so a widget has to exist before it is
 * connected or read. Because the slots are virtual, a signal connected to one here reaches the
 * override of a fully constructed derived object.
 */
#pragma once

// The form of the axes properties dialog: the axis selector above three
// pages ("Axis Settings", "Ticks", "Tick Labels") and the help, apply, OK
// and cancel buttons. Its slots only warn; DlgAxesProperties gives them
// behaviour (SetYDefaults, OnBtnLinearClicked and OnBtnLogClicked keep the
// warning and nothing calls them).

#include <QDialog>

// Forward declarations suffice because the class holds only pointers; code that uses a member
// needs that widget's own header.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class DlgAxesPropertiesBase : public QDialog {
    Q_OBJECT

public:
    DlgAxesPropertiesBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                          Qt::WindowFlags flags = {});

    // None of these pointers has an initialiser, so they must not be read before construction has
    // set them. No destructor is declared, which leaves the release of the widgets to Qt's parent
    // ownership.
    QGroupBox* m_selectAxisGroupBox;
    // A QButtonGroup is invisible and only ties buttons together, while the QGroupBox is the frame
    // on screen. They are separate objects, so a new radio button needs both a place in the frame
    // and an entry in the group.
    QButtonGroup* m_selectAxisBtnGroup;
    QRadioButton* m_xAxisRadioBtn;
    QRadioButton* m_yAxisRadioBtn;
    QRadioButton* m_zAxisRadioBtn;
    QTabWidget* m_mainTabWgt;
    QWidget* m_axisSettingsPage;
    QGroupBox* m_axisTypeGroupBox;
    QButtonGroup* m_axisTypeBtnGrp;
    QRadioButton* m_linearBtn;
    QRadioButton* m_logBtn;
    QGroupBox* m_rangeGrpBox;
    QLabel* m_maxValLabel;
    QLineEdit* m_maxValLnEdit;
    QLabel* m_maxDataLabel;
    QLabel* m_minValLabel;
    QLineEdit* m_minValLnEdit;
    QLabel* m_minDataLabel;
    QPushButton* m_defaultRangeBtn;
    QGroupBox* m_axisPositionGroupBox;
    QButtonGroup* m_axisPositonBtnGroup;
    QRadioButton* m_topRightBtn;
    QRadioButton* m_bothBtn;
    QRadioButton* m_bottomLeftBtn;
    QGroupBox* m_visibilityGrpBox;
    QCheckBox* m_axisVisChkBox;
    QCheckBox* m_ticksVisChkBox;
    QCheckBox* m_labelsVisChkBox;
    QCheckBox* m_titleVisChkBox;
    QWidget* tab;
    QLabel* m_majorTickValLabel;
    QLineEdit* m_majorTickLineEdit;
    QCheckBox* m_defaultMajTickCheckBox;
    QLabel* m_minorTicksLabel;
    QLineEdit* m_numMinorTicksLineEdit;
    QGroupBox* m_tickTypeGroupBox;
    QButtonGroup* m_tickTypeBtnGrp;
    QRadioButton* m_ticksInBtn;
    QRadioButton* m_ticksOutBtn;
    QRadioButton* m_ticksInOutBtn;
    QWidget* TabPage;
    QCheckBox* m_applyToAllCheckBox;
    QGroupBox* m_fontGroupBox;
    QCheckBox* m_defaultFontCheckBox;
    QLabel* m_fontLabel;
    QComboBox* m_fontsCombo;
    QCheckBox* m_italicCheckBox;
    QCheckBox* m_boldCheckBox;
    QLabel* m_pointSizeLabel;
    QComboBox* m_sizeCombo;
    QGroupBox* m_tickStyleGroupBox;
    QComboBox* m_styleCombo;
    QLabel* m_decDigitsLabel;
    QLineEdit* m_numDecDigitsEdit;
    QCheckBox* m_defaultDecDigitsChkBox;
    QLabel* m_expDigitsLabel;
    QLineEdit* m_numExpDigitsEdit;
    QCheckBox* m_defaultExpDigitsChkBox;
    QPushButton* m_helpBtn;
    QPushButton* m_applyBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;

public slots:
    virtual void GetAxesSettings();
    virtual void HelpAxesSettings();
    virtual void SetDefaults();
    virtual void SetYDefaults();
    virtual void SetAxisTypeValues(int id);
    // Overloaded with the version without an argument: a connection by member pointer must pick
    // one, and a derived class that declares only one hides the other's name.
    virtual void SettingsChanged(int id);
    virtual void MinValueChanged(const QString& text);
    virtual void ApplyDlgValues();
    virtual void SetMinMaxValues();
    virtual void SettingsChanged();
    virtual void MaxValueChanged(const QString& text);
    virtual void MajorTickChanged(const QString& text);
    virtual void MinorTickChanged(const QString& text);
    virtual void FontSettingsChanged();
    virtual void OnBtnLinearClicked();
    virtual void OnBtnLogClicked();
    virtual void OnDefaultDecDigitsChkBox(bool on);
    virtual void OnDefaultExpDigitsChkBox(bool on);
    virtual void OnSelectAxisClicked(int axis);
    virtual void OnDefaultMajorTickChkBox(bool on);
    virtual void OnDefaultFontBoxToggled(bool on);

protected slots:
    virtual void languageChange();

private:
    QWidget* BuildAxisSettingsPage();
    QWidget* BuildTicksPage();
    QWidget* BuildTickLabelsPage();
    // Needs the widgets of all pages as senders, so it has to follow the builders.
    void ConnectSlots();
};
