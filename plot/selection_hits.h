#pragma once

// The winner among the hit records of a GL_SELECT pass.
//
// A record is: name count n, minimum depth, maximum depth, n names. The
// first name says what was hit: 2 axis, 3 line plot, 4 contour plot; the
// highest first name wins. Among records with equal first names the later
// one wins in 2-D and the nearer one (smaller minimum depth) in 3-D, except
// that a complete line-point pick (3, plot id, point index) is kept against
// records that do not have exactly three names, so a point of a line beats
// a later hit on the line between points.
//
// The walk stays within the hit count and the buffer: a record with no
// names, more than five, or names running past the end of the buffer ends
// it.

#include <QList>

struct SelectionPick {
    // The winner's names, first name first; empty when nothing was taken.
    QList<int> names;
    // The walk ended at a record it could not read before any record was
    // taken.
    bool endedBeforeAnyPick = false;
};

inline constexpr int kMaxSelectionNames = 5;

SelectionPick RankSelectionHits(const unsigned* buffer, int bufferSize, int hits, bool threeD);

// The names of every record that has names, in buffer order, each cut to
// its first kMaxSelectionNames. Records without names are skipped; the walk
// stops at a record whose names would run past the buffer. A negative hit
// count (an overflowed buffer) reads nothing.
QList<QList<int>> ReadSelectionHitNames(const unsigned* buffer, int bufferSize, int hits);
