#pragma once

// The small form shown while a file is imported: "Reading file...".

#include <QDialog>

class QLabel;

class DlgReadingBase : public QDialog {
    Q_OBJECT

public:
    DlgReadingBase(QWidget* parent, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    QLabel* textLabel1;

protected slots:
    virtual void languageChange();
};
