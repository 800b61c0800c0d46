#pragma once

// Probes of drawn images: pixels are looked at in regions, not compared
// with golden images, since fonts and antialiasing differ between machines.

#include <QImage>
#include <QRect>

namespace didevod::test {

inline bool IsBackground(QRgb pixel)
{
    return qGray(pixel) > 250;
}

// Pixels inside box (clipped to the image) that are not background.
inline int InkInside(const QImage& image, const QRect& box)
{
    int ink = 0;
    const QRect inside = box.intersected(image.rect());
    for (int row = inside.top(); row <= inside.bottom(); ++row) {
        for (int column = inside.left(); column <= inside.right(); ++column) {
            ink += IsBackground(image.pixel(column, row)) ? 0 : 1;
        }
    }
    return ink;
}

// Whether every pixel of the row from column first to last passes the test.
template <typename Test>
bool WholeRow(const QImage& image, int row, int first, int last, Test test)
{
    for (int column = first; column <= last; ++column) {
        if (!test(image.pixel(column, row))) {
            return false;
        }
    }
    return true;
}

// Whether every pixel of the column from row first to last passes the test.
template <typename Test>
bool WholeColumn(const QImage& image, int column, int first, int last, Test test)
{
    for (int row = first; row <= last; ++row) {
        if (!test(image.pixel(column, row))) {
            return false;
        }
    }
    return true;
}

}  // namespace didevod::test
