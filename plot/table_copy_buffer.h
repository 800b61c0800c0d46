#pragma once

// The copy-and-paste buffer that the data tables of one graph share: a
// hidden table with no parent, owned by the buffer.

#include <memory>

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

private:
    std::unique_ptr<QTableWidget> table_;
};
