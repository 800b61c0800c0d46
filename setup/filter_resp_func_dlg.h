#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the dialog that asks for the path of one filter response
// file. Its slots only report that they are not implemented;
// FilterRespFuncDlgImpl overrides them.
class FilterRespFuncDlg : public QDialog {
    Q_OBJECT

public:
    explicit FilterRespFuncDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                               Qt::WindowFlags flags = {});

    QGroupBox* groupBox4;
    QLabel* textLabel1;
    QLineEdit* m_filterRespFnFilepathEdit;
    QPushButton* m_browseButton;
    QPushButton* m_helpButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnOKButton();
    virtual void OnCancelButton();
    virtual void OnHelpButton();
    virtual void OnBrowseFilterRespFnButton();

protected slots:
    virtual void languageChange();
};
