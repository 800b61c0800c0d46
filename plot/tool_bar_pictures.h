#pragma once

// The small pictures of the graph tool bars and the line-out window, and
// their two bitmap cursors, drawn in code.

#include <QCursor>
#include <QFont>
#include <QIcon>

enum class ToolPicture {
    CrossHairs,
    DataCrossHairs,
    XRange,
    Select,
    ZoomIn,
    ZoomOut,
    RescaleX,
    RescaleY,
    RescaleAll,
    AxesProperties,
    LineOut,
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
};

QIcon MakeToolIcon(ToolPicture picture);
// An 18 x 18 picture filled with the colour and showing the number centred.
QIcon MakeLayerNumberIcon(int number, const QFont& font, const QColor& fill);
// 32 x 32 bitmap cursors with the hot spot at the centre: a dashed square
// with a small cross (zoom), a cross-hair with a circle round its centre
// (data).
QCursor MakeZoomCursor();
QCursor MakeDataCursor();
