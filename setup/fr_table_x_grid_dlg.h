#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The form of the dialog that adds equally spaced x values to a table
// editor's grid. Its slots only report that they are not implemented;
// FRTableXGridDlgImpl overrides them.
class FRTableXGridDlg : public QDialog {
    Q_OBJECT

public:
    explicit FRTableXGridDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                             Qt::WindowFlags flags = {});

    QLabel* m_minValLabel;
    QLineEdit* m_minValueEdit;
    QLabel* m_maxValLabel;
    QLineEdit* m_maxValueEdit;
    QLabel* m_numGridPtsLabel;
    QLineEdit* m_numGridPointsEdit;
    QGroupBox* ButtonGroup1_2;
    QRadioButton* m_linearSpacingRadio;
    QRadioButton* m_logSpacingRadio;
    QPushButton* m_applyButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnApply();
    virtual void OnOK();
    virtual void OnCancel();

protected slots:
    virtual void languageChange();
};
