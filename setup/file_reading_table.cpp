/*
 * Builds the form of a table editor: two groups of radio buttons on top, the grid with a column of
 * buttons beside it, and a row of closing buttons below. The constructor creates the widgets,
 * nests their layouts, calls languageChange for the texts and connects the signals to virtual
 * slots. A derived class adapts the finished form by hiding widgets, changing the grid's column
 * count and overriding the slots.
 */
#include "setup/file_reading_table.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "FileReadingTable";
// A starting size for the empty grid; loading a row list sets the row count anew.
constexpr int kInitialRows = 15;

// Puts two radio buttons side by side in a new group box, which takes ownership of them. The box
// gets no title here; languageChange sets it.
QGroupBox* RadioGroup(QWidget* parent, const char* name, QRadioButton* first, QRadioButton* second)
{
    auto* group = Named(new QGroupBox(parent), name);
    auto* row = new QHBoxLayout(group);
    // Qt makes radio buttons with the same parent exclusive. A group box for each pair thus keeps
    // the X variable choice independent of the interpolation choice.
    first->setParent(group);
    second->setParent(group);
    row->addWidget(first);
    row->addWidget(second);
    return group;
}

}  // namespace

FileReadingTable::FileReadingTable(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // An empty name falls back to the form's own name, so the dialog can still be found by object
    // name.
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(405, 347);

    // Created without a parent, because RadioGroup hands the pair to its group box just below.
    m_xVarTimeRadio = Named(new QRadioButton, "m_xVarTimeRadio");
    m_xVarTemperatureRadio = Named(new QRadioButton, "m_xVarTemperatureRadio");
    m_xVarButtonGroup = RadioGroup(this, "m_xVarButtonGroup", m_xVarTimeRadio, m_xVarTemperatureRadio);
    m_xVarTimeRadio->setChecked(true);
    // With the second button disabled, the user cannot leave the checked first one.
    m_xVarTemperatureRadio->setEnabled(false);
    m_linearInterpRadio = Named(new QRadioButton, "m_linearInterpRadio");
    m_logInterpRadio = Named(new QRadioButton, "m_logInterpRadio");
    m_interpMethodButtonGroup =
        RadioGroup(this, "m_interpMethodButtonGroup", m_linearInterpRadio, m_logInterpRadio);
    // One button of the pair is checked from the start, so code that reads the choice finds a
    // definite answer without a click.
    m_linearInterpRadio->setChecked(true);

    // Two columns match the two heading texts in languageChange; a derived class may set another
    // count afterwards.
    m_mainTable = Named(new QTableWidget(kInitialRows, 2, this), "m_mainTable");
    m_setXGridBtn = Named(new QPushButton(this), "m_setXGridBtn");
    m_setYValuesBtn = Named(new QPushButton(this), "m_setYValuesBtn");
    m_sortTableBtn = Named(new QPushButton(this), "m_sortTableBtn");
    m_copyTableToBtn = Named(new QPushButton(this), "m_copyTableToBtn");
    m_copyTableFromBtn = Named(new QPushButton(this), "m_copyTableFromBtn");
    m_applyBtn = Named(new QPushButton(this), "m_applyBtn");
    m_okBtn = Named(new QPushButton(this), "m_okBtn");
    m_cancelBtn = Named(new QPushButton(this), "m_cancelBtn");

    // Kept in a member because a derived class reaches it through FormLayout. This layout has no
    // margins; the grid inside it supplies the 11 pixel border around the controls.
    formLayout_ = new QVBoxLayout(this);
    formLayout_->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    formLayout_->addLayout(grid);

    auto* groups = new QHBoxLayout;
    groups->addWidget(m_xVarButtonGroup);
    groups->addWidget(m_interpMethodButtonGroup);
    grid->addLayout(groups, 0, 0);

    auto* tableRow = new QHBoxLayout;
    // The stretch factor gives extra width to the table, while the buttons beside it keep theirs.
    tableRow->addWidget(m_mainTable, 1);
    auto* sideButtons = new QVBoxLayout;
    sideButtons->addWidget(m_setXGridBtn);
    sideButtons->addWidget(m_setYValuesBtn);
    sideButtons->addWidget(m_sortTableBtn);
    // The stretch separates the two sets: the first three buttons stay at the top and the copy
    // buttons sit at the bottom.
    sideButtons->addStretch();
    sideButtons->addWidget(m_copyTableToBtn);
    sideButtons->addWidget(m_copyTableFromBtn);
    tableRow->addLayout(sideButtons);
    grid->addLayout(tableRow, 1, 0);

    grid->addLayout(ApplyOkCloseRow(m_applyBtn, m_okBtn, m_cancelBtn), 2, 0);

    // Called from a constructor, so this class's version runs even if a derived class overrides
    // it. A derived class that wants other texts has to set them in its own constructor or later.
    languageChange();
    // Connecting to virtual members lets each click reach the override of the derived class,
    // although the connection is made here.
    connect(m_setXGridBtn, &QPushButton::clicked, this, &FileReadingTable::OnSetXGridBtn);
    // The names differ here: the button for the Y values runs the slot named for the Y grid.
    connect(m_setYValuesBtn, &QPushButton::clicked, this, &FileReadingTable::OnSetYGridBtn);
    connect(m_sortTableBtn, &QPushButton::clicked, this, &FileReadingTable::OnSortXColumnBtn);
    connect(m_copyTableToBtn, &QPushButton::clicked, this, &FileReadingTable::OnCopyTableToBtn);
    connect(m_copyTableFromBtn, &QPushButton::clicked, this, &FileReadingTable::OnCopyTableFromBtn);
    // The X variable buttons report each click. The interpolation buttons have no connection;
    // their state is read when it is needed.
    connect(m_xVarTimeRadio, &QRadioButton::clicked, this, &FileReadingTable::OnSelectTimeRadio);
    connect(m_xVarTemperatureRadio, &QRadioButton::clicked, this, &FileReadingTable::OnSelectTemperatureRadio);
    connect(m_applyBtn, &QPushButton::clicked, this, &FileReadingTable::OnApplyBtn);
    connect(m_okBtn, &QPushButton::clicked, this, &FileReadingTable::OnOKBtn);
    connect(m_cancelBtn, &QPushButton::clicked, this, &FileReadingTable::OnCancelBtn);
}

// Writes captions and headings and leaves the cells and the checked buttons alone, so it can run
// again without losing table data.
void FileReadingTable::languageChange()
{
    setWindowTitle(QStringLiteral("File-Reading Table"));
    // Qt ignores labels beyond the column count, so a one-column grid takes just the first.
    // Calling this again overwrites headings that were set for the first two columns in the
    // meantime.
    m_mainTable->setHorizontalHeaderLabels({QStringLiteral("X (time or Temp.)"), QStringLiteral("Y (size, power,...)")});
    m_setXGridBtn->setText(QStringLiteral("Add pts to X grid..."));
    m_setYValuesBtn->setText(QStringLiteral("Set Y values..."));
    m_sortTableBtn->setText(QStringLiteral("Sort / Refresh"));
    m_sortTableBtn->setToolTip(QStringLiteral("Sort table by 1st column"));
    m_copyTableToBtn->setText(QStringLiteral("Copy table to..."));
    m_copyTableFromBtn->setText(QStringLiteral("Copy table from..."));
    m_xVarButtonGroup->setTitle(QStringLiteral("X Variable:"));
    m_xVarTimeRadio->setText(QStringLiteral("Time     "));
    m_xVarTemperatureRadio->setText(QStringLiteral("Temperature"));
    m_interpMethodButtonGroup->setTitle(QStringLiteral("Interpolation method:"));
    m_linearInterpRadio->setText(QStringLiteral("Linear     "));
    m_logInterpRadio->setText(QStringLiteral("Logarithmic"));
    m_applyBtn->setText(QStringLiteral("Apply"));
    m_okBtn->setText(QStringLiteral("OK"));
    m_cancelBtn->setText(QStringLiteral("Cancel"));
}

// Fallbacks that run when a derived class leaves a slot as it is. They change neither the grid nor
// the window, so even the OK and Cancel versions leave the dialog open.
void FileReadingTable::OnApplyBtn() { ReportNotImplemented(kForm, "OnApplyBtn()"); }
void FileReadingTable::OnOKBtn() { ReportNotImplemented(kForm, "OnOKBtn()"); }
void FileReadingTable::OnCancelBtn() { ReportNotImplemented(kForm, "OnCancelBtn()"); }
void FileReadingTable::OnSortXColumnBtn() { ReportNotImplemented(kForm, "OnSortXColumnBtn()"); }
void FileReadingTable::OnSetXGridBtn() { ReportNotImplemented(kForm, "OnSetXGridBtn()"); }
void FileReadingTable::OnSetYGridBtn() { ReportNotImplemented(kForm, "OnSetYGridBtn()"); }
void FileReadingTable::OnCopyTableToBtn() { ReportNotImplemented(kForm, "OnCopyTableToBtn()"); }
void FileReadingTable::OnCopyTableFromBtn() { ReportNotImplemented(kForm, "OnCopyTableFromBtn()"); }
void FileReadingTable::OnSelectTimeRadio() { ReportNotImplemented(kForm, "OnSelectTimeRadio()"); }
void FileReadingTable::OnSelectTemperatureRadio() { ReportNotImplemented(kForm, "OnSelectTemperatureRadio()"); }
