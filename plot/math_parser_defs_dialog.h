#pragma once

// The read-only list of the functions and operators that expressions may
// use ("Functions and Operators"): the Set Data dialog shows one, and the
// set-up application's main window keeps another for its formula fields.

#include <QDialog>

class QPushButton;
class QTextEdit;

class DlgMathParserDefs_FastMath : public QDialog {
    Q_OBJECT

public:
    explicit DlgMathParserDefs_FastMath(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                        Qt::WindowFlags flags = {});

    // One line a symbol: symbol, description and example, apart by tabs or
    // runs of blanks.
    static QString FunctionsText();

    QTextEdit* TextEdit1;
    QPushButton* buttonCancel;

public slots:
    // The caption, the button text and the functions text.
    virtual void languageChange();
};
