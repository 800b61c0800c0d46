#pragma once

// Three ints, zero by default; the key under which the plot preferences
// register a template.

#include <QString>

class VInteger3D {
public:
    VInteger3D() = default;
    VInteger3D(int x, int y, int z) : x_(x), y_(y), z_(z) {}

    int x() const { return x_; }
    int y() const { return y_; }
    int z() const { return z_; }

    // The three numbers in decimal joined by "_": (1, 0, 2) gives "1_0_2".
    QString ToString() const
    {
        return QStringLiteral("%1_%2_%3").arg(x_).arg(y_).arg(z_);
    }

private:
    int x_ = 0;
    int y_ = 0;
    int z_ = 0;
};
