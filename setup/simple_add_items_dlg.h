#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The form of the small dialog that asks for one value under a label its
// caller chooses. Its slots only report that they are not implemented;
// SimpleAddItemsDlgImpl overrides them.
class SimpleAddItemsDlg : public QDialog {
    Q_OBJECT

public:
    explicit SimpleAddItemsDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                               Qt::WindowFlags flags = {});

    QLabel* m_label0;
    QLineEdit* m_editBox0;
    QPushButton* m_button0;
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
