/*
 * Gives the buffer table its object name and hides it.
 */
#include "setup/table_copy_buffer.h"

TableCopyBuffer::TableCopyBuffer()
{
    setObjectName(QStringLiteral("table copy buffer"));
    hide();
}
