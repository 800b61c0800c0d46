#pragma once

// A table data set: named columns of doubles in insertion order, owned by
// the set. At most one column has role 0 (the X column); line plots draw a
// Y column of a set against its X column.

#include "plot/data_set_base.h"

#include <QList>
#include <QPointer>

class DataColumn;
class QWidget;
class VPlotData;

class DataSet : public DataSetBase {
public:
    // What ResizeColumns does with spare storage: keep it for further growth
    // (Speed) or give it back (Memory).
    enum class ResizeHint { Speed, Memory };

    // Also refreshes the owner's data-set list dialog when it is shown.
    DataSet(VGLGraphWidget* owner, const QString& text, const QString& fileName);
    // Deletes the columns.
    ~DataSet() override;

    // Takes ownership; the column's name is made unique first.
    virtual void AddColumn(DataColumn* column);
    // Takes ownership and puts the column at that position (clamped to the
    // list), keeping its name as it is.
    virtual void InsertColumn(int index, DataColumn* column);
    // FindColumnById, with a null-pointer warning when there is no such column.
    virtual DataColumn* GetColumn(int columnId) const;
    // Removes (and deletes) oldColumn, then adds newColumn at the end; when
    // oldColumn is not in the set, nothing is added. True when removed.
    virtual bool ReplaceColumn(DataColumn* oldColumn, DataColumn* newColumn);
    // Removes and deletes the column; a column not in the set is refused
    // with "Error removing dataColumn." and false.
    virtual bool RemoveColumn(DataColumn* column);
    // A new line plot of the Y column against the X column, registered with
    // the graph widget; null after "No data for plot." when either column is
    // missing.
    virtual VPlotData* MakeLinePlot(int yColumnId, VGLGraphWidget* graph);
    // Every column gets rows values; new values are 0 for the caller to fill.
    virtual void ResizeColumns(int rows, ResizeHint hint);
    // Role 0 makes the column the X column and demotes a previous one to
    // role 1. Columns outside the set are left alone.
    virtual void SetColumnRole(DataColumn* column, int role);
    // The column takes MakeUniqueColumnName(name).
    virtual void RenameColumn(DataColumn* column, const QString& name);
    // The table window open on this set (not owned; forgotten when closed),
    // which goes with the set.
    virtual void SetTableView(QWidget* view);
    QWidget* GetTableView() const { return tableView_; }
    // The set was changed in its table window: its values are the user's
    // work, no longer those of the file or curve it was made of, and
    // whoever would let it go asks first.
    void MarkChanged() { changed_ = true; }
    bool IsChanged() const { return changed_; }
    // Every value of every column was written to a file the user chose:
    // the changes are kept there.
    void MarkSaved() { changed_ = false; }

    // Stream form: tag 0xE1E1E106, version 101, the base block, the number
    // of columns and each column's block.
    void Write(QDataStream& stream, bool headerOnly, int number,
               const QMap<int, int>& widgetNumbers) const override;
    // 8 bytes per value.
    qint64 GetDataSize() const override;

    // An empty name becomes "col" + (number of columns + 1), unchecked;
    // another is made unique among the current column names.
    QString MakeUniqueColumnName(const QString& name) const;
    DataColumn* FindColumnById(int columnId) const;
    DataColumn* FindColumnByName(const QString& name) const;
    // The first column of role 0, or null; its position, or -1.
    DataColumn* GetXColumn() const;
    int GetXColumnIndex() const;

    const QList<DataColumn*>& GetColumns() const { return columns_; }

private:
    QList<DataColumn*> columns_;
    QPointer<QWidget> tableView_;
    bool changed_ = false;
};
