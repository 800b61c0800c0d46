/*
 * Builds a formula form and applies what is typed there to a table column. The base class lays out
 * the widgets and routes button clicks to virtual slots, which the derived dialog overrides. From
 * there the text goes to ApplyExpression, which has the formula parsed and then hands the table's
 * model a callback that computes one row's value. The outcome of the fill decides whether a
 * signal, a message or nothing follows. The separate functions dialog is hidden whenever this one
 * closes through its own handlers.
 */
#include "plot/set_data_dialog.h"

#include "plot/big_data_table.h"
#include "plot/blocking_calls.h"
#include "plot/math_parser_defs_dialog.h"
#include "plot/missing_value.h"
#include "plot/plot_message.h"
#include "plot/cell_table_model.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>

DlgSetDataBase::DlgSetDataBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "DlgSetDataBase"));
    setModal(modal);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("DlgSetDataBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    textLabel2 = new QLabel(this);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    grid->addWidget(textLabel2, 0, 0);

    auto* formulaRow = new QGridLayout();
    formulaRow->setObjectName(QStringLiteral("layout4"));
    lblColName = new QLabel(this);
    lblColName->setObjectName(QStringLiteral("lblColName"));
    formulaRow->addWidget(lblColName, 0, 0);
    formulaRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    auto* formulaColumn = new QVBoxLayout();
    formulaColumn->setObjectName(QStringLiteral("layout3"));
    lnEditFunction = new QLineEdit(this);
    lnEditFunction->setObjectName(QStringLiteral("lnEditFunction"));
    formulaColumn->addWidget(lnEditFunction);
    buttonFunctions = new QPushButton(this);
    buttonFunctions->setObjectName(QStringLiteral("buttonFunctions"));
    formulaColumn->addWidget(buttonFunctions);
    // The column spans both grid rows, so the edit line and its button stand beside the label and
    // the stretching spacer under it.
    formulaRow->addLayout(formulaColumn, 0, 1, 2, 1);
    grid->addLayout(formulaRow, 1, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("layout2"));
    buttonHelp = new QPushButton(this);
    buttonHelp->setObjectName(QStringLiteral("buttonHelp"));
    buttonHelp->setAutoDefault(true);
    buttons->addWidget(buttonHelp);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonApply = new QPushButton(this);
    buttonApply->setObjectName(QStringLiteral("buttonApply"));
    buttons->addWidget(buttonApply);
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    buttons->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 2, 0);

    // The texts must be in place before the resize, because minimumSizeHint() depends on them.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(380, 134)));
    // The slots are virtual and run only on a click, when the derived object is complete, so its
    // overrides are reached although the connections are made in the base constructor.
    connect(buttonOk, &QPushButton::clicked, this, [this] { SetValues(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonApply, &QPushButton::clicked, this, [this] { ApplyValues(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { DlgSetDataHelp(); });
    connect(buttonFunctions, &QPushButton::clicked, this, [this] { ShowFunctions(); });
}

void DlgSetDataBase::SetValues()
{
    qWarning("DlgSetDataBase::SetValues(): Not implemented yet");
}

void DlgSetDataBase::ApplyValues()
{
    qWarning("DlgSetDataBase::ApplyValues(): Not implemented yet");
}

void DlgSetDataBase::DlgSetDataHelp()
{
    qWarning("DlgSetDataBase::DlgSetDataHelp(): Not implemented yet");
}

void DlgSetDataBase::ShowFunctions()
{
    qWarning("DlgSetDataBase::ShowFunctions(): Not implemented yet");
}

void DlgSetDataBase::languageChange()
{
    setWindowTitle(QStringLiteral("Set Data"));
    textLabel2->setText(QStringLiteral("Analytic expression (e.g. 3 * cos( (col(2) ) )  )"));
    lblColName->setText(QStringLiteral("col (name) = "));
    buttonFunctions->setText(QStringLiteral("Function Options..."));
    buttonHelp->setText(QStringLiteral("&Help"));
    // Each shortcut is set after its text, because setText() installs the one marked by the
    // ampersand. Here F1 replaces Alt+H; for OK and Cancel the empty sequence removes it.
    buttonHelp->setShortcut(QKeySequence(Qt::Key_F1));
    buttonApply->setText(QStringLiteral("Apply"));
    buttonOk->setText(QStringLiteral("&OK"));
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setText(QStringLiteral("&Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}

DlgSetData::DlgSetData(BigDataTable* table, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgSetDataBase(table, name, modal, flags),
      m_table(table),
      m_functionsDialog(new DlgMathParserDefs_FastMath(this, nullptr, false))
{
    if (!windowIcon().isNull()) {
        m_functionsDialog->setWindowIcon(windowIcon());
    }
    // The label is read once, at construction; SetColumnLabel has to be called to show another
    // column. ApplyExpression, in contrast, asks for the current column at each fill.
    SetColumnLabel(table->GetHeaderLabel(table->GetCurrentColumn()));
}

void DlgSetData::SetColumnLabel(const QString& label)
{
    lblColName->setText(QStringLiteral("col(") + label + QStringLiteral(") = "));
}

void DlgSetData::ApplyExpression(const QString& expression)
{
    QString error;
    // Parsing comes before anything touches the model, so a refused formula ends here with its
    // message and the column as it was.
    if (!m_formula.SetExpression(expression, &error)) {
        ShowPlotMessage(error);
        return;
    }
    // A negative index means there is no column to fill, and the call ends without a message.
    const int target = m_table->GetCurrentColumn();
    if (target < 0) {
        return;
    }
    const int columns = m_table->GetColumnCount();
    // Computes one row for FillColumn. An infinite or NaN result is replaced by kMissingValue and
    // still counts as success; false is returned only when the evaluation fails. The error text is
    // captured by reference, so the message Evaluate leaves there is available to the Failed case
    // after the fill.
    const RowValue value = [this, columns, &error](int row, const RowCellReader& reader, double* rowValue) {
        if (!m_formula.Evaluate(row, columns, reader, rowValue, &error)) {
            return false;
        }
        *rowValue = std::isfinite(*rowValue) ? *rowValue : kMissingValue;
        return true;
    };
    // Listeners hear of the column only after a complete fill; a cancelled one passes without
    // signal or message.
    switch (m_table->GetModel()->FillColumn(target, value)) {
    case ColumnFill::Filled:
        emit ColumnDataSet(target);
        break;
    case ColumnFill::Failed:
        ShowPlotMessage(error);
        break;
    case ColumnFill::Cancelled:
        break;
    }
}

// The Cancel button and the Escape key both lead here. The functions dialog is a window of its own
// and would otherwise stay on screen.
void DlgSetData::reject()
{
    m_functionsDialog->hide();
    DlgSetDataBase::reject();
}

// The event is accepted here without calling QDialog::closeEvent, which would go through reject(),
// so the functions dialog has to be hidden here as well.
void DlgSetData::closeEvent(QCloseEvent* event)
{
    m_functionsDialog->hide();
    event->accept();
}

void DlgSetData::SetValues()
{
    // This must come first, as it reads the text that the next line clears.
    ApplyValues();
    lnEditFunction->clear();
    m_functionsDialog->hide();
    accept();
}

void DlgSetData::ApplyValues()
{
    // An empty line is not an error: Apply then does nothing, and OK just closes the dialog.
    if (!lnEditFunction->text().isEmpty()) {
        ApplyExpression(lnEditFunction->text());
    }
}

void DlgSetData::DlgSetDataHelp()
{
    const QString folder = m_table->GetHelpPath();
    // Without a help folder the button has no effect.
    if (!folder.isEmpty()) {
        OpenPlotHelp(folder + QStringLiteral("/dialogs/set_data.html"), m_table);
    }
}

void DlgSetData::ShowFunctions()
{
    m_functionsDialog->show();
}
