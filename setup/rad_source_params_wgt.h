#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The form of the External Radiation Source page: a switch for the incident
// radiation field at each boundary of a one-dimensional plasma and, per
// boundary, its model: a 1-T table, a 2-T table or a Vovuro incident-flux
// file. Its slots only report that they are not implemented;
// RadSourceParamsWgtImpl overrides them.
class RadSourceParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit RadSourceParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                Qt::WindowFlags flags = {});

    QGroupBox* GroupBox1;
    QCheckBox* m_rMinCheckBox;
    QCheckBox* m_rMaxCheckBox;
    QGroupBox* m_rMinButtonGroup;
    QRadioButton* m_rMin1TRadio;
    QPushButton* m_rMinSetup1TTableBtn;
    QRadioButton* m_rMin2TRadio;
    QPushButton* m_rMinSetup2TTableBtn;
    QRadioButton* m_rMinVovuroRadio;
    QLineEdit* m_rMinVovuroFileEdit;
    QPushButton* m_rMinVovuroBrowseButton;
    QGroupBox* m_rMaxButtonGroup;
    QRadioButton* m_rMax1TRadio;
    QPushButton* m_rMaxSetup1TTableBtn;
    QRadioButton* m_rMax2TRadio;
    QPushButton* m_rMaxSetup2TTableBtn;
    QRadioButton* m_rMaxVovuroRadio;
    QLineEdit* m_rMaxVovuroFileEdit;
    QPushButton* m_rMaxVovuroBrowseButton;
    QFrame* Frame21;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnRminCheckBox(bool on);
    virtual void OnRmaxCheckBox(bool on);
    virtual void OnRMin1TRadioButton();
    virtual void OnRMin2TRadioButton();
    virtual void OnRMinVovuroRadioButton();
    virtual void OnRMax1TRadioButton();
    virtual void OnRMax2TRadioButton();
    virtual void OnRMaxVovuroRadioButton();
    virtual void OnRMin1TSetupButton();
    virtual void OnRMin2TSetupButton();
    virtual void OnRMax1TSetupButton();
    virtual void OnRMax2TSetupButton();
    virtual void OnRMinVovuroBrowseButton();
    virtual void OnRMaxVovuroBrowseButton();

protected slots:
    virtual void languageChange();

private:
    // The widgets of one boundary's model group, with their object names'
    // prefix ("m_rMin" or "m_rMax").
    struct ModelGroup {
        QGroupBox*& group;
        QRadioButton*& radio1T;
        QPushButton*& setup1T;
        QRadioButton*& radio2T;
        QPushButton*& setup2T;
        QRadioButton*& vovuroRadio;
        QLineEdit*& vovuroFileEdit;
        QPushButton*& vovuroBrowse;
    };

    QGroupBox* BuildSwitchGroup();
    QGroupBox* BuildModelGroup(const char* prefix, const ModelGroup& widgets);
    void Connect();
};
