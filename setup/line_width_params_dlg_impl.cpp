/*
 * Runs the line-width dialog on a working copy of the rules. Loading copies the workspace's list
 * into settings_ and turns each record into a table row. Edits then live only in the cell widgets
 * until accept() reads the rows back in the order shown and writes the list to the workspace.
 * RecordToRow() and RowToRecord() are the two directions of that conversion, with -1 in a record
 * standing for "All" in the element, ion and level columns. A change of element or upper level
 * narrows the ion or lower-level list of the same row.
 */
#include "setup/line_width_params_dlg_impl.h"

#include "plot/blocking_calls.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Stands at index 0 of each choice list that holds it, so falling back to index 0 selects "All".
const QString kAll = QStringLiteral("All");
constexpr int kMaxLevel = 10;
// Ions are listed up to 102 bound electrons.
constexpr int kMaxElectrons = 102;

QString LevelText(int n)
{
    return QStringLiteral("n=") + QString::number(n);
}

QStringList LevelTexts(int first, int last)
{
    QStringList texts{kAll};
    for (int n = first; n <= last; ++n)
        texts << LevelText(n);
    return texts;
}

// Gives the box a new list, keeping its text when the list holds it.
void ReplaceItems(QComboBox* box, const QStringList& items)
{
    // Clearing and refilling would otherwise emit index changes and call OnValueChanged() while
    // the list is half built.
    const QSignalBlocker blocker(box);
    const QString kept = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(std::max(0, box->findText(kept)));
}

// The item of that text, else "All".
void SelectOrAll(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(std::max(0, box->findText(text)));
}

// A positive number, or none.
bool PositiveValue(const QString& text, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && value > 0.0;
}

}  // namespace

// Prepares the lists that do not depend on the loaded elements. Upper levels start at n=2 and
// lower levels at n=1, both after "All".
LineWidthParamsDlgImpl::LineWidthParamsDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                               bool modal, Qt::WindowFlags flags)
    : LineWidthParamsDlg(parent, name, modal, flags), mainWindow_(mainWindow)
{
    levelMap_.insert(kAll, -1);
    for (int n = 1; n <= kMaxLevel; ++n)
        levelMap_.insert(LevelText(n), n);
    fullLevelList_ = LevelTexts(1, kMaxLevel);
    upperLevelList_ = LevelTexts(2, kMaxLevel);
    const ElementTable& elements = mainWindow_.Workspace().current().elements;
    isoelectronicList_ << kAll;
    // Entry k lands at index k because "All" takes index 0. The ion box's index can therefore be
    // used directly as the number of bound electrons.
    for (int k = 1; k <= kMaxElectrons; ++k)
        isoelectronicList_ << elements.GetSymbol(k, -1) + QStringLiteral("-like");
    // The position in this list is the transition type code kept in the record: 0, 1 or 2.
    transitionTypes_ = {kAll, QStringLiteral("Autoionizing"), QStringLiteral("Non autoionizing")};
}

// The element map, the element list and the largest atomic number have to be ready before the
// first AppendRow(), which fills its boxes from them. Rows left from an earlier opening are
// dropped, along with edits that were cancelled.
void LineWidthParamsDlgImpl::LoadLineWidthSettings()
{
    const WorkspaceRunParams& params = mainWindow_.Workspace().current();
    elementMap_.clear();
    largestAtomicNumber_ = 0;
    for (const AtomicElementRecord* element = params.atomicData.elements.head(); element != nullptr;
         element = element->next) {
        largestAtomicNumber_ = std::max(largestAtomicNumber_, element->atomicNumber);
        elementMap_.insert(params.elements.GetSymbol(element->atomicNumber, -1), element->atomicNumber);
    }
    // The map's keys come sorted by symbol, so the list is alphabetical rather than ordered by
    // atomic number.
    elementList_ = QStringList{kAll} + elementMap_.keys();

    settings_ = *params.kineticsModel.lineWidths;
    m_lineWidthParamsTable->setRowCount(0);
    for (const LineWidthRecord* record = settings_.records.head(); record != nullptr; record = record->next) {
        AppendRow(true);
        RecordToRow(*record, m_lineWidthParamsTable->rowCount() - 1);
    }
    // A units code the list does not offer selects nothing and is kept.
    m_lineWidthUnitsCombo->setCurrentIndex(settings_.lineWidthUnits);
}

// The cast in this and the next two accessors is unchecked, so the column must be one AppendRow()
// fills with that widget type: check boxes in the apply, multiplier and constant columns, line
// edits in the two value columns, combo boxes in the other five.
QCheckBox* LineWidthParamsDlgImpl::CheckCell(int row, int column) const
{
    return static_cast<QCheckBox*>(m_lineWidthParamsTable->cellWidget(row, column));
}

QComboBox* LineWidthParamsDlgImpl::ComboCell(int row, int column) const
{
    return static_cast<QComboBox*>(m_lineWidthParamsTable->cellWidget(row, column));
}

QLineEdit* LineWidthParamsDlgImpl::TextCell(int row, int column) const
{
    return static_cast<QLineEdit*>(m_lineWidthParamsTable->cellWidget(row, column));
}

int LineWidthParamsDlgImpl::RowOfCell(const QWidget* cell, int column) const
{
    for (int row = 0; row < m_lineWidthParamsTable->rowCount(); ++row)
        if (m_lineWidthParamsTable->cellWidget(row, column) == cell)
            return row;
    return -1;
}

// Rows are found when the cell reports, never remembered: deleting and
// moving rows changes them.
void LineWidthParamsDlgImpl::ConnectCell(QWidget* cell, int column)
{
    const auto report = [this, cell, column] {
        if (const int row = RowOfCell(cell, column); row >= 0)
            OnValueChanged(row, column);
    };
    // Line edits match neither branch, so typed numbers are examined only when RowToRecord() reads
    // the row.
    if (auto* box = qobject_cast<QComboBox*>(cell))
        connect(box, &QComboBox::currentIndexChanged, this, report);
    else if (auto* check = qobject_cast<QCheckBox*>(cell))
        connect(check, &QCheckBox::toggled, this, report);
}

// Adds a row of default cells at the end. Both the multiplier and the constant start unchecked;
// once the user toggles either one, OnValueChanged() keeps exactly one of them on. Duplicating
// passes false because it still needs the selection to find its source row.
void LineWidthParamsDlgImpl::AppendRow(bool clearSelection)
{
    QTableWidget* table = m_lineWidthParamsTable;
    if (clearSelection)
        table->clearSelection();
    const int row = table->rowCount();
    table->insertRow(row);
    const auto check = [](const QString& text, bool checked) {
        auto* box = new QCheckBox(text);
        box->setChecked(checked);
        return box;
    };
    const auto combo = [](const QStringList& items) {
        auto* box = new QComboBox;
        box->addItems(items);
        return box;
    };
    const QStringList noIons = isoelectronicList_.mid(0, 1);
    // The order must match the Column enum, since the index is used as the column. The table takes
    // ownership of each widget through setCellWidget().
    QWidget* const cells[kColumnCount] = {
        check(QString(), true),
        combo(elementList_),
        combo(noIons),
        combo(upperLevelList_),
        combo(fullLevelList_),
        combo(transitionTypes_),
        check(QStringLiteral("apply"), false),
        new QLineEdit(QStringLiteral("1.0")),
        check(QStringLiteral("apply"), false),
        new QLineEdit(QStringLiteral("1.0")),
    };
    for (int column = 0; column < kColumnCount; ++column) {
        table->setCellWidget(row, column, cells[column]);
        ConnectCell(cells[column], column);
    }
    RebuildIonList(row);
}

// Offers only ions the element can have: atomic number 6 gives "All" plus the entries for 1 to 6
// electrons. For "All" the limit is the largest atomic number loaded, and with no elements only
// "All" remains.
void LineWidthParamsDlgImpl::RebuildIonList(int row)
{
    const QString element = ComboCell(row, kElementColumn)->currentText();
    const int atomicNumber = element == kAll ? largestAtomicNumber_ : elementMap_.value(element, 0);
    const int last = std::clamp(atomicNumber, 0, kMaxElectrons);
    ReplaceItems(ComboCell(row, kIonColumn), isoelectronicList_.mid(0, last + 1));
}

// The upper level itself stays in the list, so both levels may be equal. If the upper level
// changes from n=5 to n=3 while the lower is n=4, the new list ends at n=3 and the lower level
// falls back to "All".
void LineWidthParamsDlgImpl::RebuildLowerLevelList(int row)
{
    const int upper = levelMap_.value(ComboCell(row, kUpperLevelColumn)->currentText(), -1);
    ReplaceItems(ComboCell(row, kLowerLevelColumn), LevelTexts(1, upper < 0 ? kMaxLevel : upper));
}

void LineWidthParamsDlgImpl::RecordToRow(const LineWidthRecord& record, int row)
{
    QWidget* cells[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column)
        cells[column] = m_lineWidthParamsTable->cellWidget(row, column);
    // Signals of the whole row stay blocked until the method returns. Otherwise a record with both
    // flags set would lose one: checking the constant box would make OnValueChanged() clear the
    // multiplier box. Blockers nested in ReplaceItems() restore the blocked state they found, so
    // they do not end this early.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* cell : cells)
        blockers.push_back(std::make_unique<QSignalBlocker>(cell));

    CheckCell(row, kApplyColumn)->setChecked(record.apply);
    const ElementTable& elements = mainWindow_.Workspace().current().elements;
    SelectOrAll(ComboCell(row, kElementColumn),
                record.atomicNumber == -1 ? kAll : elements.GetSymbol(record.atomicNumber, -1));
    // With signals blocked, the dependent lists must be rebuilt by hand, after the choice they
    // depend on and before their own item is selected.
    RebuildIonList(row);
    QComboBox* ion = ComboCell(row, kIonColumn);
    ion->setCurrentIndex(record.numElectrons >= 0 && record.numElectrons < ion->count() ? record.numElectrons : 0);
    // A level of -1 becomes the text "n=-1", which no list holds, so "All" is selected.
    SelectOrAll(ComboCell(row, kUpperLevelColumn), LevelText(record.upperLevel));
    RebuildLowerLevelList(row);
    SelectOrAll(ComboCell(row, kLowerLevelColumn), LevelText(record.lowerLevel));
    const int type = record.transitionType;
    ComboCell(row, kTransitionTypeColumn)->setCurrentIndex(type >= 0 && type < transitionTypes_.size() ? type : 0);
    CheckCell(row, kMultiplierColumn)->setChecked(record.useMultiplier);
    TextCell(row, kMultiplierValueColumn)->setText(DisplayedNumber(record.multiplier));
    CheckCell(row, kConstantColumn)->setChecked(record.useConstant);
    TextCell(row, kConstantValueColumn)->setText(DisplayedNumber(record.constant));
}

// Both numbers must be positive even when their check box is off. On failure the record is already
// partly filled, and the caller has to discard it.
int LineWidthParamsDlgImpl::RowToRecord(int row, LineWidthRecord& record) const
{
    record.apply = CheckCell(row, kApplyColumn)->isChecked();
    // "All" is not a key of the element map, so the lookup gives the default -1.
    record.atomicNumber = elementMap_.value(ComboCell(row, kElementColumn)->currentText(), -1);
    const int ion = ComboCell(row, kIonColumn)->currentIndex();
    record.numElectrons = ion <= 0 ? -1 : ion;
    record.upperLevel = levelMap_.value(ComboCell(row, kUpperLevelColumn)->currentText(), -1);
    record.lowerLevel = levelMap_.value(ComboCell(row, kLowerLevelColumn)->currentText(), -1);
    record.transitionType = std::max(0, ComboCell(row, kTransitionTypeColumn)->currentIndex());
    record.useMultiplier = CheckCell(row, kMultiplierColumn)->isChecked();
    record.useConstant = CheckCell(row, kConstantColumn)->isChecked();
    // The message gives the position on screen: a row with logical index 0 that was dragged to
    // third place is reported as row 3.
    const QString rowNumber = QString::number(m_lineWidthParamsTable->verticalHeader()->visualIndex(row) + 1);
    if (!PositiveValue(TextCell(row, kMultiplierValueColumn)->text(), record.multiplier)) {
        workspace_messages::ShowWarning(QStringLiteral("Bad value for the multiplier in row ") + rowNumber +
                                        QStringLiteral("."));
        return 1;
    }
    if (!PositiveValue(TextCell(row, kConstantValueColumn)->text(), record.constant)) {
        workspace_messages::ShowWarning(QStringLiteral("Bad value for the constant in row ") + rowNumber +
                                        QStringLiteral("."));
        return 1;
    }
    return 0;
}

// Gives logical indexes in visual order. When the last of three rows is dragged to the top, the
// result is 2, 0, 1.
QList<int> LineWidthParamsDlgImpl::RowsAsShown() const
{
    const QHeaderView* header = m_lineWidthParamsTable->verticalHeader();
    QList<int> rows;
    for (int shown = 0; shown < m_lineWidthParamsTable->rowCount(); ++shown)
        rows << header->logicalIndex(shown);
    return rows;
}

// The multiplier and the constant exclude each other: toggling one sets the other to the opposite.
// The other box is blocked meanwhile so that it does not report back here.
void LineWidthParamsDlgImpl::OnValueChanged(int row, int column)
{
    switch (column) {
    case kElementColumn:
        RebuildIonList(row);
        break;
    case kUpperLevelColumn:
        RebuildLowerLevelList(row);
        break;
    case kMultiplierColumn: {
        QCheckBox* constant = CheckCell(row, kConstantColumn);
        const QSignalBlocker blocker(constant);
        constant->setChecked(!CheckCell(row, kMultiplierColumn)->isChecked());
        break;
    }
    case kConstantColumn: {
        QCheckBox* multiplier = CheckCell(row, kMultiplierColumn);
        const QSignalBlocker blocker(multiplier);
        multiplier->setChecked(!CheckCell(row, kConstantColumn)->isChecked());
        break;
    }
    default:
        break;
    }
}

void LineWidthParamsDlgImpl::OnSelectionChanged()
{
    const auto wholeRows = m_lineWidthParamsTable->selectionModel()->selectedRows().size();
    m_duplicateButton->setEnabled(wholeRows == 1);
    m_deleteButton->setEnabled(wholeRows >= 1);
}

void LineWidthParamsDlgImpl::OnAddButton()
{
    AppendRow(true);
}

// The source row passes through a record, so an invalid number in it shows the warning and the new
// row is removed again. The list of rows cannot be empty when front() is called, because a row has
// just been appended.
void LineWidthParamsDlgImpl::OnDuplicateButton()
{
    AppendRow(false);
    const int copy = m_lineWidthParamsTable->rowCount() - 1;
    int source = RowsAsShown().front();
    for (int row : RowsAsShown())
        if (m_lineWidthParamsTable->selectionModel()->rowIntersectsSelection(row, QModelIndex())) {
            source = row;
            break;
        }
    LineWidthRecord record;
    if (RowToRecord(source, record) != 0) {
        m_lineWidthParamsTable->removeRow(copy);
        return;
    }
    RecordToRow(record, copy);
    m_lineWidthParamsTable->clearSelection();
}

void LineWidthParamsDlgImpl::OnDeleteButton()
{
    QList<int> rows;
    for (const QModelIndex& index : m_lineWidthParamsTable->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the highest index down, since each removal shifts those after it.
    // Removing row 1 before row 3 would turn row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        m_lineWidthParamsTable->removeRow(row);
    m_lineWidthParamsTable->clearSelection();
}

void LineWidthParamsDlgImpl::accept()
{
    // The settings reach the workspace here, not through the caller.
    if (RejectedOnceAskedToEnd(*this))
        return;
    // Starting from an empty list lets OK be pressed again after a failed row. Until all rows have
    // passed, only the working copy changes and the workspace keeps its old rules.
    settings_.records.RemoveAllItems();
    for (int row : RowsAsShown()) {
        // The list receives the record only after it has been read successfully; until then it
        // belongs to this loop, which deletes it on failure.
        auto* record = new LineWidthRecord;
        if (RowToRecord(row, *record) != 0) {
            delete record;
            return;
        }
        settings_.records.AppendItem(record);
    }
    if (m_lineWidthUnitsCombo->currentIndex() >= 0)
        settings_.lineWidthUnits = m_lineWidthUnitsCombo->currentIndex();
    *mainWindow_.Workspace().current().kineticsModel.lineWidths = settings_;
    QDialog::accept();
}

// The line-width rules are explained on the Kinetics Model page's help page.
void LineWidthParamsDlgImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("setup/kinetics_model.html#line_widths"));
}
