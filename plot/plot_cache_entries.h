#pragma once

// What a layer's plot caches keep (graph_layer.h): a parked line plot with
// the data set it draws, and a parked contour data set. An entry owns what
// it parks and deletes it with itself, unless it is released first.

#include <memory>

class DataSetBase;
class VPlotData;

// A line plot and its data set, both out of every graph and out of the
// data-set registry while parked.
class LinePlotCache {
public:
    LinePlotCache(VPlotData* plot, DataSetBase* dataSet);
    ~LinePlotCache();

    LinePlotCache(const LinePlotCache&) = delete;
    LinePlotCache& operator=(const LinePlotCache&) = delete;

    VPlotData* GetPlot() const { return plot_.get(); }
    DataSetBase* GetDataSet() const { return dataSet_.get(); }
    // The entry gives up the plot and the set; the caller owns them.
    void Release();

private:
    std::unique_ptr<VPlotData> plot_;
    std::unique_ptr<DataSetBase> dataSet_;
};

// A contour data set parked by key. A set that no graph used any more was
// taken out of the registry and is owned by the entry; a set still used
// elsewhere stays registered, is not owned, and is found again by its id
// (so the entry never points at a set another owner deleted).
class ContourCacheEntry {
public:
    // Takes ownership of set unless it is registered.
    explicit ContourCacheEntry(DataSetBase* set);
    ~ContourCacheEntry();

    ContourCacheEntry(const ContourCacheEntry&) = delete;
    ContourCacheEntry& operator=(const ContourCacheEntry&) = delete;

    int GetDataSetId() const { return dataSetId_; }
    // The owned set, or the registered set of that id; null when that set
    // has gone.
    DataSetBase* GetDataSet() const;
    // The entry gives up an owned set; the caller owns it.
    DataSetBase* Release();

private:
    int dataSetId_;
    std::unique_ptr<DataSetBase> owned_;
};
