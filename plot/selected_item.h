#pragma once

// The record of what the user picked in a graph: a kind (0 nothing, 2 axis,
// 3 line plot, 4 contour cell) and four values a, b, c, d, -1 where there is
// none. For a line plot a is the plot id and b the point index (-1 when the
// line between points was hit); for an axis a is 0 x, 1 y, 2 z; for a
// contour cell a is the region and b and c the cell.
//
// Copies share one record without copy on write: a change through one copy
// is seen by all. CopyTo writes the values into another item's record.

#include <memory>

class SelectedItem {
public:
    // A new record, cleared.
    SelectedItem();
    virtual ~SelectedItem() = default;
    SelectedItem(const SelectedItem&) = default;
    SelectedItem& operator=(const SelectedItem&) = default;

    // Kind 0 and a, b, c, d = -1.
    virtual void Clear();
    virtual void CopyTo(SelectedItem& other) const;

    void Set(int kind, int a, int b = -1, int c = -1, int d = -1);
    int GetKind() const { return record_->kind; }
    int GetA() const { return record_->a; }
    int GetB() const { return record_->b; }
    int GetC() const { return record_->c; }
    int GetD() const { return record_->d; }

private:
    struct Record {
        int kind = 0;
        int a = -1;
        int b = -1;
        int c = -1;
        int d = -1;
    };
    std::shared_ptr<Record> record_;
};
