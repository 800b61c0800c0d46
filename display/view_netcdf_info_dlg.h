#pragma once

// The form of the simulation-file information dialog: the file's name and
// the sizes of its mesh in read-only fields, and OK.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class ViewNetCDFInfoDlg : public QDialog {
    Q_OBJECT

public:
    explicit ViewNetCDFInfoDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = {});

    QLabel* textLabel1;
    QLabel* textLabel2;
    QLabel* textLabel3;
    QLabel* textLabel4;
    QLabel* textLabel5;
    QLineEdit* m_exoFileNameEdit;
    QLineEdit* m_numNodesEdit;
    QLineEdit* m_numElementsEdit;
    QLineEdit* m_numBlocksEdit;
    QLineEdit* m_numElementsPerBlockEdit;
    QPushButton* buttonOk;

protected:
    virtual void languageChange();
};
