/*
 * Builds the line-width form: one group with the units list, the rules table and its row buttons,
 * another with Help, OK and Cancel. The constructor creates the widgets, then sets their texts,
 * then makes the connections. The table starts without rows, and nothing here adds any; its
 * columns follow the Column enum, which the widths and header titles must match in order. The
 * slots here only report a missing implementation, so the working behaviour comes from a class
 * that overrides them.
 */
#include "setup/line_width_params_dlg.h"

#include "setup/form_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "LineWidthParamsDlg";

}  // namespace

// The two build methods must run before the groups are put in the layout, because they set the
// pointers. The virtual languageChange() called here is this class's own version, even when a
// derived object is being constructed.
LineWidthParamsDlg::LineWidthParamsDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    setMinimumSize(774, 353);
    auto* column = new QVBoxLayout(this);
    BuildSettingsGroup();
    BuildButtonGroup();
    column->addWidget(groupBox1);
    column->addWidget(groupBox2);
    languageChange();
    ConnectSlots();
}

void LineWidthParamsDlg::BuildSettingsGroup()
{
    groupBox1 = Named(new QGroupBox(this), "groupBox1");
    auto* column = new QVBoxLayout(groupBox1);
    auto* unitsRow = new QHBoxLayout;
    textLabel1 = Named(new QLabel(groupBox1), "textLabel1");
    m_lineWidthUnitsCombo = Named(new QComboBox(groupBox1), "m_lineWidthUnitsCombo");
    unitsRow->addWidget(textLabel1);
    unitsRow->addWidget(m_lineWidthUnitsCombo);
    unitsRow->addStretch();
    column->addLayout(unitsRow);

    m_lineWidthParamsTable = Named(new QTableWidget(0, kColumnCount, groupBox1), "m_lineWidthParamsTable");
    // Whole rows are selected because duplicating and deleting act on complete rows.
    m_lineWidthParamsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lineWidthParamsTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Dragging a row header changes only the row's visual position, not its logical index. Code
    // that needs the order on screen has to map indexes through the vertical header.
    m_lineWidthParamsTable->verticalHeader()->setSectionsMovable(true);
    // One width in pixels for each column. They add up to 710, which leaves 64 of the dialog's
    // minimum width of 774 for the row header, frames and margins.
    const int widths[kColumnCount] = {50, 60, 60, 80, 80, 100, 60, 80, 60, 80};
    for (int c = 0; c < kColumnCount; ++c)
        m_lineWidthParamsTable->setColumnWidth(c, widths[c]);
    column->addWidget(m_lineWidthParamsTable);

    auto* bottomRow = new QHBoxLayout;
    textLabel1_2 = Named(new QLabel(groupBox1), "textLabel1_2");
    m_addButton = Named(new QPushButton(groupBox1), "m_addButton");
    m_duplicateButton = Named(new QPushButton(groupBox1), "m_duplicateButton");
    m_deleteButton = Named(new QPushButton(groupBox1), "m_deleteButton");
    bottomRow->addWidget(textLabel1_2);
    bottomRow->addStretch();
    bottomRow->addWidget(m_addButton);
    bottomRow->addWidget(m_duplicateButton);
    bottomRow->addWidget(m_deleteButton);
    column->addLayout(bottomRow);
}

void LineWidthParamsDlg::BuildButtonGroup()
{
    groupBox2 = Named(new QGroupBox(this), "groupBox2");
    auto* row = new QHBoxLayout(groupBox2);
    m_helpButton = Named(new QPushButton(groupBox2), "m_helpButton");
    m_okButton = Named(new QPushButton(groupBox2), "m_okButton");
    m_okButton->setDefault(true);
    m_cancelButton = Named(new QPushButton(groupBox2), "m_cancelButton");
    row->addWidget(m_helpButton);
    row->addStretch();
    row->addWidget(m_okButton);
    row->addWidget(m_cancelButton);
}

// The pointers to virtual members dispatch at run time, so an overridden accept() or button slot
// is the one that runs. OnValueChanged() is not connected here, since the cells that would trigger
// it do not exist yet.
void LineWidthParamsDlg::ConnectSlots()
{
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, &LineWidthParamsDlg::OnHelpButton);
    connect(m_addButton, &QPushButton::clicked, this, &LineWidthParamsDlg::OnAddButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &LineWidthParamsDlg::OnDeleteButton);
    connect(m_duplicateButton, &QPushButton::clicked, this, &LineWidthParamsDlg::OnDuplicateButton);
    connect(m_lineWidthParamsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LineWidthParamsDlg::OnSelectionChanged);
}

// Refilling the units list puts its selection back on the first entry, so a selection made earlier
// has to be set again after this call. The position in the list is the stored units code: 0 for
// eV, 1 for Angstroms, 2 for mAngstroms.
void LineWidthParamsDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Line Width Parameters"));
    groupBox1->setTitle(QStringLiteral("Line Width Settings"));
    textLabel1->setText(QStringLiteral("Line width units (Constant case, FWHM):"));
    m_lineWidthUnitsCombo->clear();
    m_lineWidthUnitsCombo->addItems({QStringLiteral("eV"), QStringLiteral("Angstroms"), QStringLiteral("mAngstroms")});
    m_lineWidthParamsTable->setHorizontalHeaderLabels(
        {QStringLiteral("Apply*"), QStringLiteral("Element"), QStringLiteral("Ion"), QStringLiteral("Upper level"),
         QStringLiteral("Lower level"), QStringLiteral("Trans. type"), QStringLiteral("Multiplier"),
         QStringLiteral("Mult. value"), QStringLiteral("Constant"), QStringLiteral("Const. value")});
    textLabel1_2->setText(QStringLiteral("*In case of conflicts, lower rows take precedence."));
    m_addButton->setText(QStringLiteral("Add"));
    m_duplicateButton->setText(QStringLiteral("Duplicate"));
    m_deleteButton->setText(QStringLiteral("Delete"));
    m_helpButton->setText(QStringLiteral("&Help"));
    // This must follow setText(), which installs the shortcut from the ampersand and would replace
    // F1.
    m_helpButton->setShortcut(QKeySequence(Qt::Key_F1));
    m_okButton->setText(QStringLiteral("&OK"));
    m_cancelButton->setText(QStringLiteral("&Cancel"));
}

void LineWidthParamsDlg::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void LineWidthParamsDlg::OnAddButton() { ReportNotImplemented(kForm, "OnAddButton()"); }
void LineWidthParamsDlg::OnDuplicateButton() { ReportNotImplemented(kForm, "OnDuplicateButton()"); }
void LineWidthParamsDlg::OnDeleteButton() { ReportNotImplemented(kForm, "OnDeleteButton()"); }
void LineWidthParamsDlg::OnValueChanged(int, int) { ReportNotImplemented(kForm, "OnValueChanged(int,int)"); }
void LineWidthParamsDlg::OnSelectionChanged() { ReportNotImplemented(kForm, "OnSelectionChanged()"); }
