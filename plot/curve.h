#pragma once

// A named curve as it is read or made, before any plot holds it: its points
// in their order, x[i] with y[i].

#include <QString>

#include <vector>

struct Curve {
    QString name;
    std::vector<double> x;
    std::vector<double> y;
};
