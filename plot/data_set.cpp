/*
 * Keeps a table's columns in an owned list and finds them by id, by name or by role. Columns enter
 * through AddColumn or InsertColumn and are deleted by RemoveColumn or together with the set;
 * ReplaceColumn joins a removal and an addition. The lookups scan the list from the front and give
 * null when nothing matches. The X column is not stored but searched for by its role each time, so
 * a role change needs no further bookkeeping.
 */
#include "plot/data_set.h"

#include "plot/data_column.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/pointer_check.h"
#include "plot/unique_name.h"

#include <QDataStream>
#include <QWidget>

#include <algorithm>

namespace {

constexpr quint32 kDataSetTag = 0xE1E1E106;
constexpr qint32 kDataSetVersion = 101;

}  // namespace

DataSet::DataSet(VGLGraphWidget* owner, const QString& text, const QString& fileName)
    : DataSetBase(owner, text, fileName)
{
    // The base constructor has already registered the set, so a refreshed list can find it.
    if (owner != nullptr) {
        owner->RefreshDataSetsDialog();
    }
}

DataSet::~DataSet()
{
    // Its table window shows its columns, and would be left empty: it goes
    // with them, once whatever called here has returned.
    if (tableView_ != nullptr) {
        tableView_->hide();
        tableView_->deleteLater();
    }
    qDeleteAll(columns_);
}

void DataSet::AddColumn(DataColumn* column)
{
    if (!PLOT_POINTER_OK(column)) {
        return;
    }
    // Made unique before the append: once in the list, the column would find its own name taken.
    column->SetName(MakeUniqueColumnName(column->GetName()));
    columns_.append(column);
}

void DataSet::InsertColumn(int index, DataColumn* column)
{
    if (PLOT_POINTER_OK(column)) {
        // Index -3 inserts at the front; index 10 in a list of 4 becomes 4, an append.
        columns_.insert(std::clamp<qsizetype>(index, 0, columns_.size()), column);
    }
}

DataColumn* DataSet::GetColumn(int columnId) const
{
    DataColumn* column = FindColumnById(columnId);
    PLOT_POINTER_OK(column);
    return column;
}

bool DataSet::ReplaceColumn(DataColumn* oldColumn, DataColumn* newColumn)
{
    // The old column goes first, which frees its name for the new one. On failure newColumn is not
    // taken over and stays the caller's.
    if (!RemoveColumn(oldColumn)) {
        return false;
    }
    AddColumn(newColumn);
    return true;
}

bool DataSet::RemoveColumn(DataColumn* column)
{
    if (column == nullptr || !columns_.removeOne(column)) {
        ShowPlotMessage(QStringLiteral("Error removing dataColumn."), GetOwner());
        return false;
    }
    delete column;
    return true;
}

VPlotData* DataSet::MakeLinePlot(int yColumnId, VGLGraphWidget* graph)
{
    DataColumn* y = FindColumnById(yColumnId);
    DataColumn* x = GetXColumn();
    if (x == nullptr || y == nullptr) {
        ShowPlotMessage(QStringLiteral("No data for plot."), graph);
        return nullptr;
    }
    return new VPlotData(this, x, y, graph);
}

void DataSet::ResizeColumns(int rows, ResizeHint hint)
{
    for (DataColumn* column : columns_) {
        // The handle shares the column's storage, so resizing it resizes the column without a
        // SetValues.
        DoubleArray values = column->Values();
        values.resize(rows);
        if (hint == ResizeHint::Memory) {
            values.squeeze();
        }
    }
}

void DataSet::SetColumnRole(DataColumn* column, int role)
{
    if (!PLOT_POINTER_OK(column) || !columns_.contains(column)) {
        return;
    }
    // The previous X column is looked up before the new role is set; afterwards the search could
    // stop at the new column and leave two with role 0. Choosing the third of roles 0, 1, 1 gives
    // 1, 1, 0.
    if (role == 0) {
        DataColumn* previous = GetXColumn();
        if (previous != nullptr && previous != column) {
            previous->SetRole(1);
        }
    }
    column->SetRole(role);
}

void DataSet::RenameColumn(DataColumn* column, const QString& name)
{
    if (PLOT_POINTER_OK(column)) {
        column->SetName(MakeUniqueColumnName(name));
    }
}

void DataSet::SetTableView(QWidget* view)
{
    tableView_ = view;
}

void DataSet::Write(QDataStream& stream, bool headerOnly, int number,
                    const QMap<int, int>& widgetNumbers) const
{
    stream << kDataSetTag << kDataSetVersion;
    DataSetBase::Write(stream, headerOnly, number, widgetNumbers);
    // Written with headerOnly too; each column then adds just its tag and version.
    stream << qint32(columns_.size());
    for (const DataColumn* column : columns_) {
        column->Write(stream, headerOnly);
    }
}

qint64 DataSet::GetDataSize() const
{
    qint64 size = 0;
    for (const DataColumn* column : columns_) {
        // Three columns of 4000 values come to 96000 bytes.
        size += qint64(column->size()) * qint64(sizeof(double));
    }
    return size;
}

QString DataSet::MakeUniqueColumnName(const QString& name) const
{
    if (name.isEmpty()) {
        // A set that holds two columns gives "col3".
        return QStringLiteral("col") + QString::number(columns_.size() + 1);
    }
    return MakeUniqueName(name, [this](const QString& candidate) { return FindColumnByName(candidate) != nullptr; });
}

DataColumn* DataSet::FindColumnById(int columnId) const
{
    for (DataColumn* column : columns_) {
        if (column->GetId() == columnId) {
            return column;
        }
    }
    return nullptr;
}

DataColumn* DataSet::FindColumnByName(const QString& name) const
{
    for (DataColumn* column : columns_) {
        if (column->GetName() == name) {
            return column;
        }
    }
    return nullptr;
}

DataColumn* DataSet::GetXColumn() const
{
    const int index = GetXColumnIndex();
    return index < 0 ? nullptr : columns_[index];
}

int DataSet::GetXColumnIndex() const
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->GetRole() == 0) {
            return i;
        }
    }
    return -1;
}
