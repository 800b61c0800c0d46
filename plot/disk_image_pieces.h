#pragma once

// How a drawing cuts a disk image (plot/detector_image_layout.h) into the
// convex pieces it fills, at the resolution it shows the disk at.
//
// The circles between rings are the boundaries: boundary b lies at radius
// (b + 1/2) ring spacings, boundary 0 round the centre. Angles are counted
// on a lattice of points a whole turn, a whole number of them a sector,
// point 0 where the first sector starts. A band is the rings between two
// drawn boundaries; its pieces span a whole number of lattice steps each
// (the last of a turn ends at the turn) and never end inside a piece of the
// band within it. So a band's inner boundary holds only the band's own
// points and each piece is convex: a chord inside, the points of the
// boundary outside it along its arc.
//
// In full detail every ring is a band and every sector is cut into the
// pieces that keep its arcs round, at least 96 a turn. At a resolution,
// rings narrower than a pixel of the screen are drawn together in bands a
// pixel wide, the innermost with the centre, and sectors whose arcs are
// shorter than two pixels in groups, each piece standing for the pixels of
// its band in its sector or group; the lattice is made finer until no chord
// of a step departs from its arc by more than half a pixel; and only bands
// and pieces that reach into the window are drawn. A disk whose rings and
// sectors are all wider than that is drawn as in full detail wherever it is
// seen whole.

#include "plot/detector_image_layout.h"

#include <utility>
#include <vector>

struct DiskBand {
    int inner = 0;         // the boundary inside the band
    int outer = 0;         // the boundary outside it
    int firstRing = 1;     // the band stands for rings firstRing .. outer: inner + 1, or 0 with the centre
    int sectors = 1;       // sectors a piece spans; 1: a piece lies within one sector
    long long step = 1;    // lattice steps a piece spans
    long long perTurn = 1; // pieces a whole turn
};

struct DiskPlan {
    long long lattice = 0;         // lattice points a whole turn
    long long stepsPerSector = 0;  // lattice points a sector
    double firstAngle = 0.0;       // radians, anticlockwise from the x axis, of lattice point 0
    // The angles in view, as lattice positions viewFirst .. viewLast
    // (less than a turn apart, viewFirst in 0 .. lattice); every angle when
    // wholeTurn.
    bool wholeTurn = true;
    double viewFirst = 0.0;
    double viewLast = 0.0;
    bool centreInView = true;      // the central disc is drawn
    std::vector<DiskBand> bands;   // the bands in view, outwards
};

// The pieces of the disk (its grid's spacing that of its positions) as the
// view shows them; a view without a pixel length draws it in full detail.
DiskPlan PlanDiskPieces(const DetectorImageGrid& grid, const ImageView& view);

// The pieces of the band in view: first .. last - 1, counted on from piece
// 0 of the first turn, so that last may pass the turn's last piece.
std::pair<long long, long long> PiecesInView(const DiskPlan& plan, const DiskBand& band);

// The lattice position where piece `piece` of a band of that step starts,
// counted on as PiecesInView counts.
long long PieceStart(const DiskPlan& plan, long long step, long long piece);

// The pieces the plan draws, the central disc counted.
long long PieceCount(const DiskPlan& plan);

// The pieces of the disk in full detail, the central disc counted.
long long FullDetailPieceCount(const DetectorImageGrid& grid);
