/*
 * Gives a data set its id, its first name and its place in the process-wide registry. The
 * constructor names the set before registering it, and the destructor takes it out again. A unique
 * name is found by testing candidates against the sets registered at that moment.
 */
#include "plot/data_set_base.h"

#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/pointer_check.h"
#include "plot/unique_name.h"

#include <QDataStream>
#include <QFileInfo>

namespace {

int NextDataSetId()
{
    static int lastId = 0;
    return ++lastId;
}

constexpr quint32 kDataSetBaseTag = 0xDA11DA11;
constexpr qint32 kDataSetBaseVersion = 102;

}  // namespace

DataSetBase::DataSetBase(VGLGraphWidget* owner, const QString& text, const QString& fileName)
    : owner_(owner), text_(text), fileName_(fileName), id_(NextDataSetId())
{
    // Without a file name the id makes the name, as in "Dataset_3"; "run.a.txt" gives "run",
    // because baseName stops at the first dot.
    const QString initialName = fileName.isEmpty() ? QStringLiteral("Dataset_") + QString::number(id_)
                                                   : QFileInfo(fileName).baseName();
    // A virtual call made during construction runs this class's SetName, even when a derived class
    // overrides it.
    SetName(initialName, false);
    RegisterDataSet(this);
    if (PLOT_POINTER_OK(owner) && owner->GetDeleteUnusedDataSets()) {
        ownerWidgetId_ = owner->GetWidgetId();
    }
}

DataSetBase::~DataSetBase()
{
    UnregisterDataSet(this, false);
}

void DataSetBase::Write(QDataStream& stream, bool headerOnly, int number,
                        const QMap<int, int>& widgetNumbers) const
{
    WriteHeader(stream);
    if (headerOnly) {
        return;
    }
    stream << qint32(number) << qint32(widgetNumbers.value(ownerWidgetId_, 0));
    stream << name_ << fileName_ << text_;
}

void DataSetBase::WriteHeader(QDataStream& stream) const
{
    stream << kDataSetBaseTag << kDataSetBaseVersion;
}

qint64 DataSetBase::GetDataSize() const
{
    return 0;
}

void DataSetBase::SetName(const QString& name, bool makeUnique)
{
    if (!makeUnique) {
        name_ = name;
        return;
    }
    name_ = MakeUniqueName(name, [](const QString& candidate) {
        for (const DataSetBase* set : RegisteredDataSets()) {
            if (set->GetName() == candidate) {
                return true;
            }
        }
        return false;
    });
}
