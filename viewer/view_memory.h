#pragma once

// The memory a view of the viewer holds: the bytes of the data arrays it
// keeps, by which the window decides how many views it keeps
// (viewer/recent_views.h). A graph's line plots are counted as they are,
// each point twice (its data set's columns, and the curve its drawing is
// cut from); data a view keeps elsewhere (an image's pixels as the file
// gives them and the cells drawn of them, a text's characters) is told by
// whoever makes the widget that keeps it.

#include <cstddef>
#include <vector>

class QWidget;

// Adds to what the widget is told to keep.
void AddHeldBytes(QWidget* widget, std::size_t bytes);

// What the view, and the widgets in it, keep.
std::size_t HeldBytes(const QWidget* view);

template <typename T>
std::size_t BytesOf(const std::vector<T>& values)
{
    return values.capacity() * sizeof(T);
}
