#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the dialog that fills a table editor's second column from a
// formula y(x). Its slots only report that they are not implemented;
// FRTableYValsDlgImpl overrides them.
class MyDialog2 : public QDialog {
    Q_OBJECT

public:
    explicit MyDialog2(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                       Qt::WindowFlags flags = {});

    QGroupBox* ButtonGroup1;
    QLabel* m_expressionLabel;
    QLineEdit* m_expressionEdit;
    QPushButton* m_functionOptionsBtn;
    QCheckBox* m_rangeCheckBox;
    QLabel* m_minRangeLabel;
    QLineEdit* m_minRangeEdit;
    QLabel* m_maxRangeLabel;
    QLineEdit* m_maxRangeEdit;
    QPushButton* m_applyButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnApply();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnApplyToRangeRadioChanged(bool on);
    virtual void OnFunctionOptionsBtn();

protected slots:
    virtual void languageChange();
};
