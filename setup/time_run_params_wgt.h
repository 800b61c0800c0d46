#pragma once

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The form of the Simulation Times page: the simulation file's times at the
// left and, for time-dependent runs, the run's own time grid at the right
// with the controls that choose where spectra and images are computed. Its
// slots only report that they are not implemented; TimeRunParamsWgtImpl
// overrides them.
class TimeRunParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit TimeRunParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                              Qt::WindowFlags flags = {});

    QGroupBox* groupBox5;
    QTreeWidget* m_hydroTimesListView;
    QPushButton* m_hydroTimesSelectAll;
    QPushButton* m_hydroTimesSelectNone;
    QGroupBox* m_didevodSimTimesGroupBox;
    QGroupBox* groupBox6_2;
    QTreeWidget* m_tdepSimulationTimesListView;
    QPushButton* m_editTimesButton;
    QGroupBox* m_selectTimesGrpBox;
    QPushButton* m_selectAllBtn;
    QPushButton* m_selectNoneBtn;
    QPushButton* m_selectLastTimeBtn;
    QGroupBox* groupBox3;
    QLabel* textLabel2;
    QLineEdit* m_nthTimeEdit;
    QLabel* textLabel3;
    QLineEdit* m_startIndexEdit;
    QPushButton* m_selectBtn;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnEditTimesButton();
    virtual void OnSelectAllButton();
    virtual void OnSelectButton();
    virtual void OnSelectLastButton();
    virtual void OnSelectNoneButton();
    virtual void OnHydroTimesSelectAllButton();
    virtual void OnHydroTimesSelectNoneButton();

protected slots:
    virtual void languageChange();

private:
    QGroupBox* BuildHydroTimesGroup();
    QGroupBox* BuildSimulationTimesGroup();
    QGroupBox* BuildSelectionGroup(QWidget* parent);
    void Connect();
};
