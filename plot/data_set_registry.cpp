#include "plot/data_set_registry.h"

#include "plot/data_set_base.h"
#include "plot/graph_widget.h"
#include "plot/pointer_check.h"

namespace {

// Never destroyed, so that sets destroyed late at exit still find it.
QList<DataSetBase*>& Registry()
{
    static auto* registry = new QList<DataSetBase*>;
    return *registry;
}

}  // namespace

bool RegisterDataSet(DataSetBase* set)
{
    if (!PLOT_POINTER_OK(set) || Registry().contains(set)) {
        return false;
    }
    Registry().append(set);
    return true;
}

bool UnregisterDataSet(DataSetBase* set, bool deleteSet)
{
    if (set == nullptr || !Registry().removeOne(set)) {
        return false;
    }
    if (deleteSet) {
        delete set;
    }
    return true;
}

DataSetBase* FindDataSetById(int id)
{
    for (DataSetBase* set : Registry()) {
        if (set->GetId() == id) {
            return set;
        }
    }
    return nullptr;
}

bool DeleteDataSetById(int id, bool deleteSet)
{
    return UnregisterDataSet(FindDataSetById(id), deleteSet);
}

bool DeleteUnusedDataSetsOfWidget(int widgetId)
{
    bool allRemoved = true;
    const QList<DataSetBase*> snapshot = Registry();
    for (DataSetBase* set : snapshot) {
        if (set->GetOwnerWidgetId() == widgetId && VGLGraphWidget::CountDataSetUsers(set->GetId()) == 0) {
            allRemoved = UnregisterDataSet(set, true) && allRemoved;
        }
    }
    return allRemoved;
}

const QList<DataSetBase*>& RegisteredDataSets()
{
    return Registry();
}
