#pragma once

// "Set Data": fills the current column of an editable data table with a
// column formula (column_formula.h) evaluated in every row. The table makes
// one on its first "Set data..." and keeps it; each fill is announced with
// ColumnDataSet(column). Errors (more than five col terms, the parser's
// messages) go to the plot message box; a refused formula changes nothing.

#include "plot/column_formula.h"

#include <QDialog>

class BigDataTable;
class DlgMathParserDefs_FastMath;
class QLabel;
class QLineEdit;
class QPushButton;

// The form: its widgets under their object names, and stub slots that warn.
class DlgSetDataBase : public QDialog {
    Q_OBJECT

public:
    DlgSetDataBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QLabel* textLabel2;
    QLabel* lblColName;
    QLineEdit* lnEditFunction;
    QPushButton* buttonFunctions;
    QPushButton* buttonHelp;
    QPushButton* buttonApply;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void SetValues();
    virtual void ApplyValues();
    virtual void DlgSetDataHelp();
    virtual void ShowFunctions();
    virtual void languageChange();
};

class DlgSetData : public DlgSetDataBase {
    Q_OBJECT

public:
    DlgSetData(BigDataTable* table, const char* name, bool modal, Qt::WindowFlags flags = {});

    // "col(" + label + ") = ".
    virtual void SetColumnLabel(const QString& label);
    // Fills the table's current column with the formula's values, stored as
    // full doubles (a value that is not finite as the missing value), and
    // emits ColumnDataSet. A refused formula changes nothing; an evaluation
    // error keeps the rows already filled and emits nothing; a fill of many
    // rows is made off the window's thread (many_row_change.h), and one
    // cancelled changes nothing.
    virtual void ApplyExpression(const QString& expression);

    DlgMathParserDefs_FastMath* GetFunctionsDialog() const { return m_functionsDialog; }

public slots:
    void reject() override;
    // Apply, then empty the formula, hide the functions list and close.
    void SetValues() override;
    // Applies a non-empty formula; the dialog stays open.
    void ApplyValues() override;
    // The "set_data" page of the table's help folder, when there is one.
    void DlgSetDataHelp() override;
    void ShowFunctions() override;

signals:
    void ColumnDataSet(int column);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ColumnFormula m_formula;
    BigDataTable* m_table;
    DlgMathParserDefs_FastMath* m_functionsDialog;
};
