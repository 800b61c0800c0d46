#pragma once

// The form of the simulation-file data windows: the variable and energy-bin
// lists, the x-variable choice, the list of the file's times with the seven
// time-cycle buttons, and Help and Close. Its slots only report that they
// are not implemented; PlotParamsWindowImpl and its subclasses implement them.

#include <QMainWindow>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class PlotParamsWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PlotParamsWindow(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags flags = Qt::Window);

    QGroupBox* groupBox2;
    QLabel* textLabel1;
    QListWidget* m_variablesListBox;
    QLabel* m_enrgyBinBoxLabel;
    QListWidget* m_energyBinListBox;
    QGroupBox* m_xVariableBtnGrp;
    QButtonGroup* m_xVariableButtons;  // ids 0 distance, 1 zone
    QRadioButton* m_xDistanceButton;
    QRadioButton* m_xZoneButton;
    QGroupBox* groupBox1;
    QTreeWidget* m_timesListView;
    QGroupBox* m_timeCycleButtonGrp;
    QPushButton* m_firstTimeButton;
    QPushButton* m_previousTimeButton;
    QPushButton* m_playBackwardsButton;
    QPushButton* m_stopButton;
    QPushButton* m_playForwardsButton;
    QPushButton* m_nextTimeButton;
    QPushButton* m_lastTimeButton;
    QPushButton* m_helpButton;
    QPushButton* m_okButton;

public slots:
    virtual void OnEnergyBinSelection(QListWidgetItem* item);
    virtual void OnFirstTimeButton();
    virtual void OnHelpButton();
    virtual void OnLastTimeButton();
    virtual void OnNextTimeButton();
    virtual void OnPlayBackwardsButton();
    virtual void OnPlayForwardsButton();
    virtual void OnPreviousTimeButton();
    virtual void OnStopButton();
    virtual void OnTimeSelection(QTreeWidgetItem* item);
    virtual void OnVariableSelection(QListWidgetItem* item);
    virtual void OnOKButton();
    virtual void OnXVariableBtn(int id);
    virtual void OnViewDetectorOrientationBtn();

protected:
    virtual void languageChange();

private:
    QWidget* MakeQuantitiesGroup();
    QWidget* MakeTimesGroup();
    QWidget* MakeTimeCycleButtons();
    QWidget* MakeButtonFrame();
    void ConnectSlots();
};
