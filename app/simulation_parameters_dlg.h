#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the run dialog: the working directory and the run name, with
// Browse, Help, Run and Cancel. Its slots only report that they are not
// implemented; the behaviour class overrides them. Cancel rejects.
class SimulationParametersDlg : public QDialog {
    Q_OBJECT

public:
    explicit SimulationParametersDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                                     Qt::WindowFlags flags = {});

    QLabel* textLabel3;
    QLineEdit* m_workingDirEditBox;
    QPushButton* m_browseButton;
    QLabel* textLabel2;
    QLineEdit* m_runNameEditBox;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_runButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnRunButton();
    virtual void OnHelpButton();
    virtual void OnBrowseButton();

protected slots:
    virtual void languageChange();
};
