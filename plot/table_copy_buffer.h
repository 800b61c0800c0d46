#pragma once

// The copy-and-paste buffer that the data tables of one graph share: a
// hidden table with no parent, owned by the buffer, which the set-up
// pages' tables fill with items, and the block of cells a data table
// copied (BigDataTable), kept as its columns' doubles rather than as an
// item a cell.

#include "plot/column_cells.h"

#include <memory>
#include <utility>
#include <vector>

class QTableWidget;

class VTableCopyBuffer {
public:
    VTableCopyBuffer();
    ~VTableCopyBuffer();

    VTableCopyBuffer(const VTableCopyBuffer&) = delete;
    VTableCopyBuffer& operator=(const VTableCopyBuffer&) = delete;

    QTableWidget* GetTable() const { return table_.get(); }
    // Row count 0.
    void ClearRows();

    // The block a data table copied last: `rows` rows of each column.
    struct CopiedBlock {
        int rows = 0;
        std::vector<ColumnCells> columns;
    };
    const CopiedBlock& GetCopiedBlock() const { return copied_; }
    void SetCopiedBlock(CopiedBlock block) { copied_ = std::move(block); }

private:
    std::unique_ptr<QTableWidget> table_;
    CopiedBlock copied_;
};
