/*
 * Ownership of a parked contour set is settled once, in the constructor, by whether the registry
 * holds it; a registered set is looked up by id at each later call.
 */
#include "plot/plot_cache_entries.h"

#include "plot/data_set_base.h"
#include "plot/data_set_registry.h"
#include "plot/plot_data.h"

LinePlotCache::LinePlotCache(VPlotData* plot, DataSetBase* dataSet) : plot_(plot), dataSet_(dataSet) {}

LinePlotCache::~LinePlotCache() = default;

void LinePlotCache::Release()
{
    (void)plot_.release();
    (void)dataSet_.release();
}

ContourCacheEntry::ContourCacheEntry(DataSetBase* set) : dataSetId_(set->GetId())
{
    if (!RegisteredDataSets().contains(set)) {
        owned_.reset(set);
    }
}

ContourCacheEntry::~ContourCacheEntry() = default;

DataSetBase* ContourCacheEntry::GetDataSet() const
{
    return owned_ != nullptr ? owned_.get() : FindDataSetById(dataSetId_);
}

// Null for a set that was registered when it was parked.
DataSetBase* ContourCacheEntry::Release()
{
    return owned_.release();
}
