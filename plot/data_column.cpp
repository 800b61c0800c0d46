/*
 * Numbers columns from one process-wide counter and writes a column to a stream as tag and
 * version, then name, count and values.
 */
#include "plot/data_column.h"

#include "plot/stream_helpers.h"

namespace {

int NextColumnId()
{
    static int lastId = 0;
    return ++lastId;
}

constexpr quint32 kColumnTag = 0xDAACDAAC;
constexpr qint32 kColumnVersion = 100;

}  // namespace

DataColumn::DataColumn() : id_(NextColumnId()) {}

DataColumn::DataColumn(const DoubleArray& values, const QString& name)
    : values_(values), name_(name), id_(NextColumnId())
{
}

void DataColumn::Write(QDataStream& stream, bool headerOnly) const
{
    stream << kColumnTag << kColumnVersion;
    if (headerOnly) {
        return;
    }
    // The count goes before the values, so a reader knows how many doubles follow.
    stream << name_ << qint32(values_.size());
    for (double value : values_.Values()) {
        WriteDouble64(stream, value);
    }
}
