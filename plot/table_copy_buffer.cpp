/*
 * Makes and destroys the hidden table where QTableWidget is a complete type, as unique_ptr needs.
 */
#include "plot/table_copy_buffer.h"

#include <QTableWidget>

VTableCopyBuffer::VTableCopyBuffer() : table_(std::make_unique<QTableWidget>())
{
    table_->hide();
}

VTableCopyBuffer::~VTableCopyBuffer() = default;

void VTableCopyBuffer::ClearRows()
{
    table_->setRowCount(0);
}
