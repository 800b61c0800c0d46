#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The form of the Simulation Type page: where the plasma comes from (a
// simulation file or a single cell), the file's format and name, and the
// collisional-radiative simulation type. Its slots only report that they
// are not implemented; SimTypeParamsWgtImpl overrides them.
class SimTypeParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit SimTypeParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                              Qt::WindowFlags flags = {});

    QGroupBox* buttonGroup5;
    QRadioButton* m_hydroOutputRadio;
    QRadioButton* m_singleCellRadio;
    QGroupBox* m_fileGroupBox;
    QLabel* textLabel4;
    QComboBox* m_hydrocodeFormatCombo;
    QLabel* textLabel1_3;
    QLineEdit* m_hydroFileEdit;
    QPushButton* m_browseButton;
    QGroupBox* m_collRadTypeGroup;
    // The two radio buttons of m_collRadTypeGroup, by type: 0 steady-state, 1 time-dependent.
    QButtonGroup* m_collRadTypeButtons;
    QRadioButton* m_steadyStateRadio;
    QRadioButton* m_timeDepRadio;
    QFrame* Frame21;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnSingleCellButton();
    virtual void OnHydrocodeOutputButton();
    virtual void OnBrowseButton();
    virtual void OnHydrocodeFileTextChanged(const QString& text);
    virtual void OnHydrocodeFormatItemChanged(int index);
    virtual void OnCRButtonGroup(int id);

protected slots:
    virtual void languageChange();

private:
    void BuildPlasmaGroup();
    void BuildFileGroup();
    void BuildCollRadGroup();
    void ConnectWidgets();
};
