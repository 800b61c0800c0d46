#pragma once

// A region: one piece of a contour data set, a two-dimensional set of cells
// with values. It is given coordinates in one of five model kinds, builds the
// node tables and connectivity that drawing needs, derives node values from
// cell values or the other way round, keeps value ranges and answers queries
// about single cells.
//
// Model kinds: 1 grid (one x and one y array), 2 columns (column boundaries
// and one y array per column), 3 strips (one x array per strip and the strip
// boundaries), 4 mesh (node coordinates, corner counts, connectivity),
// 5 polar (a profile swept round the centre). Kind 0 marks a region whose
// construction failed; its creator discards it. A "strip" is the unit of the
// per-strip tables: one for kinds 1, 4 and 5, one per column or row strip for
// kinds 2 and 3.
//
// Value location: 1 cell values, 2 node values, 3 both given, 0 unusable.
// Arrays handed in are shared with the caller, not copied.

#include "plot/double_array.h"
#include "plot/vector3d.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class QDataStream;
class SelectedItem;

class RegionData {
public:
    using Arrays = std::vector<DoubleArray>;

    enum Kind { Unusable = 0, Grid = 1, Columns = 2, Strips = 3, Mesh = 4, Polar = 5 };
    enum Location { NoValues = 0, CellValues = 1, NodeValues = 2, BothValues = 3 };

    // Kinds 1 to 3, with cell and node values both given.
    RegionData(const Arrays& xArrays, const Arrays& yArrays, const Arrays& cellValues, const Arrays& nodeValues,
               int tag);
    // A mesh: coordinates are x, y, z per node; values are cell values when
    // their number is the cell count, else node values when it is the node
    // count, else the region is unusable. An empty connectivity takes the
    // nodes in order. Bad connectivity or counts leave kind 0.
    RegionData(const DoubleArray& coordinates, const std::vector<int>& cornerCounts, const DoubleArray& values,
               const std::vector<int>& connectivity, bool sharedNodes, int tag);
    // A mesh with both value sets, each of which must fit its count.
    RegionData(const DoubleArray& coordinates, const std::vector<int>& cornerCounts, const DoubleArray& cellValues,
               const DoubleArray& nodeValues, const std::vector<int>& connectivity, int tag);
    // A one-dimensional profile swept round the centre (sectors 2: a
    // mirrored grid). startAngle is in radians.
    RegionData(const DoubleArray& positions, const DoubleArray& values, int sectors, double startAngle, int tag);

    RegionData(const RegionData&) = delete;
    RegionData& operator=(const RegionData&) = delete;
    virtual ~RegionData() = default;

    // Strips of the per-strip tables: 1 for kinds 1, 4 and 5.
    int GetStripCount() const { return static_cast<int>(nodeTables_.size()); }
    int GetStripNodeCount(int strip) const;
    int GetStripCellCount(int strip) const;
    int GetCellsPerRow(int strip) const;
    int GetCellsPerColumn(int strip) const;
    int GetRowCount() const;
    int GetColumnCount() const;

    // The centre and value of the cell an item names (b, c for kinds 1 to 3;
    // b for kinds 4 and 5). False when the item names no cell of this region.
    bool GetCell(const SelectedItem& item, double& x, double& y, double& value) const;
    bool GetCellBounds(const SelectedItem& item, double& x0, double& x1, double& y0, double& y1,
                       double& value) const;
    // Mesh cells only: the first n corners of a cell.
    bool GetCellPolygon(int cell, int n, double* xs, double* ys) const;
    // Mesh cells only: whether a corner lies inside or on the polygon.
    bool CellTouchesPolygon(const double* xs, const double* ys, int n, int cell) const;
    // Estimated size in bytes, used as cache cost.
    qint64 GetDataSize() const;

    void Write(QDataStream& stream, bool headerOnly) const;
    void WriteHeader(QDataStream& stream) const;

    // Kinds 1 to 3: replace the x, y or value arrays; each new array must have
    // the length of the one it replaces. Refused with a message otherwise.
    void SetXValues(const Arrays& arrays);
    void SetYValues(const Arrays& arrays);
    void SetValues(const Arrays& arrays);

    // Four floats per node or cell, one array per strip. Colours set are
    // never changed in place: whoever holds those before (an image made off
    // the window's thread) reads them undisturbed.
    void SetNodeColors(std::vector<std::vector<float>> colours);
    void SetCellColors(std::vector<std::vector<float>> colours);
    void SetName(const QString& name) { name_ = name; }
    void SetTag(int tag) { tag_ = tag; }

    int GetRegionId() const { return regionId_; }
    const Arrays& GetXArrays() const { return xArrays_; }
    const Arrays& GetYArrays() const { return yArrays_; }
    const Arrays& GetValueArrays() const { return valueArrays_; }
    int GetModelKind() const { return modelKind_; }
    int GetValueLocation() const { return valueLocation_; }
    const QString& GetName() const { return name_; }
    int GetSectorSpec() const { return sectorSpec_; }
    int GetSectorCount() const { return sectorCount_; }
    int GetTag() const { return tag_; }
    int GetNumNodes() const { return nodeCount_; }
    int GetNumCells() const { return cellCount_; }
    bool HasSharedNodes() const { return sharedNodes_; }
    const std::vector<std::vector<double>>& GetNodeTables() const { return nodeTables_; }
    const std::vector<std::vector<unsigned>>& GetConnectivity() const { return connectivity_; }
    const Arrays& GetNodeValues() const { return nodeValues_; }
    const Arrays& GetCellValues() const { return cellValues_; }
    const std::vector<std::vector<float>>& GetNodeColors() const { return *nodeColors_; }
    const std::vector<std::vector<float>>& GetCellColors() const { return *cellColors_; }
    // The same, held for whoever reads them while new ones may be set.
    std::shared_ptr<const std::vector<std::vector<float>>> SharedNodeColors() const { return nodeColors_; }
    std::shared_ptr<const std::vector<std::vector<float>>> SharedCellColors() const { return cellColors_; }
    const std::vector<unsigned>& GetCornerCounts() const { return cornerCounts_; }
    int GetConnectivityLength() const { return connectivityLength_; }
    const std::vector<unsigned>& GetCellStarts() const { return cellStarts_; }
    // The cells that use a node (kinds 4 and 5), in cell order.
    std::span<const int> GetNodeCells(int node) const;

    void GetCellValueRange(double& min, double& max) const
    {
        min = cellValueMin_;
        max = cellValueMax_;
    }
    // Per component x, y and node value: smallest, smallest above 0, largest.
    VVector3D GetMinimum() const { return VVector3D(minimum_[0], minimum_[1], minimum_[2]); }
    VVector3D GetPositiveMinimum() const
    {
        return VVector3D(positiveMinimum_[0], positiveMinimum_[1], positiveMinimum_[2]);
    }
    VVector3D GetMaximum() const { return VVector3D(maximum_[0], maximum_[1], maximum_[2]); }

private:
    void Reset();
    int StripCount() const;
    bool HasConsistentStripShapes() const;
    bool IsMeshLike() const { return modelKind_ == Mesh || modelKind_ == Polar; }

    // Tables of kinds 1 to 3.
    void BuildStripTables(bool withConnectivity);
    void BuildStripTable(int strip, bool withConnectivity);
    // Tables and values of kinds 4 and 5.
    bool TakeMeshCoordinates(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                             const std::vector<int>& connectivity);
    void BuildCellIndex();
    void BuildProfileMesh(const DoubleArray& positions, const DoubleArray& values, int sectors, double startAngle);
    bool BuildMirroredGrid(const DoubleArray& positions, const DoubleArray& values);
    std::vector<double> ExpandProfileValues(const DoubleArray& values, int positionCount, int sectors,
                                            bool cellValues) const;

    // Derivation of the missing values (region_values.cpp).
    void DeriveValues();
    void DeriveGridValues();
    void DeriveMeshValues();
    std::vector<double> MeshNodeMeansFromSharedCells(const std::vector<double>& cells) const;
    std::vector<double> MeshNodeMeansFromCoincidentNodes(const std::vector<double>& cells) const;

    // The value location the counts of these value arrays give, or 0 with a
    // message.
    int CheckValueCount(const Arrays& values) const;
    bool ReplaceCoordinates(Arrays& target, const Arrays& arrays, const QString& inconsistentMessage);
    void ComputeRanges();

    // Cell (b, c) of kinds 1 to 3 as strip and cell number, or false.
    bool StripCellOf(const SelectedItem& item, int& strip, int& cell) const;
    // The boundaries of a cell of kinds 1 to 3, in array order.
    void StripCellBounds(int b, int c, double& x0, double& x1, double& y0, double& y1) const;
    bool IsMeshCell(int cell) const { return IsMeshLike() && cell >= 0 && cell < cellCount_; }

    int regionId_ = 0;
    Arrays xArrays_, yArrays_, valueArrays_, nodeValueArrays_;
    QString name_;
    double minimum_[3] = {};
    double positiveMinimum_[3] = {};
    double maximum_[3] = {};
    int modelKind_ = Unusable;
    int valueLocation_ = NoValues;
    bool sharedNodes_ = false;
    int tag_ = 0;
    int sectorSpec_ = 0;
    int sectorCount_ = 30;
    std::vector<std::vector<double>> nodeTables_;
    std::vector<std::vector<unsigned>> connectivity_;
    int connectivityLength_ = 0;
    Arrays nodeValues_, cellValues_;
    std::shared_ptr<const std::vector<std::vector<float>>> nodeColors_ =
        std::make_shared<const std::vector<std::vector<float>>>();
    std::shared_ptr<const std::vector<std::vector<float>>> cellColors_ =
        std::make_shared<const std::vector<std::vector<float>>>();
    std::vector<unsigned> cornerCounts_;
    std::vector<unsigned> cellStarts_;
    int cellCount_ = 0;
    int nodeCount_ = 0;
    // The cells that use each node number 0 .. maxNodeIndex: those of node n
    // are nodeCells_[nodeCellStarts_[n] .. nodeCellStarts_[n + 1]).
    std::vector<int> nodeCellStarts_;
    std::vector<int> nodeCells_;
    int maxNodeIndex_ = 0;
    double cellValueMin_ = 0.0;
    double cellValueMax_ = 0.0;
};
