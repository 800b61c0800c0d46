#pragma once

// The data set behind a contour plot: regions, each with a name unique
// within its list. The main list feeds drawing, colouring and the dumps; the
// cell list carries the cell values of a plot in split mode (node values
// from the main regions, cell values from separate ones). The set owns its
// regions.

#include "plot/data_set_base.h"

#include <QList>

#include <memory>
#include <vector>

class RegionData;

class ContourDataSet : public DataSetBase {
public:
    ContourDataSet(VGLGraphWidget* owner, const QString& text, const QString& fileName);
    ~ContourDataSet() override;

    // The region's name is made unique within the list it joins; the set
    // takes ownership.
    virtual void AddRegion(RegionData* region);
    virtual void AddCellRegion(RegionData* region);
    // Makes the name unique within the main list and gives it to the region.
    virtual void RenameRegion(RegionData* region, const QString& name);
    // The region takes the place and the name of the main list's region at
    // index, which is deleted; refused (the region deleted) for an index
    // outside the list.
    virtual void ReplaceRegion(int index, RegionData* region);

    // Tag 0xE1E1E107, version 102, the base's form, the split flag and the
    // showing graph's numbers, then the regions of both lists.
    void Write(QDataStream& stream, bool headerOnly, int number,
               const QMap<int, int>& widgetNumbers) const override;
    // The main regions' sizes (cell regions are not counted).
    qint64 GetDataSize() const override;

    // Every region of both lists leaves the set, which is left empty.
    std::vector<std::unique_ptr<RegionData>> TakeRegions();

    const QList<RegionData*>& GetRegions() const { return regions_; }
    const QList<RegionData*>& GetCellRegions() const { return cellRegions_; }

private:
    QList<RegionData*> regions_;
    QList<RegionData*> cellRegions_;
};
