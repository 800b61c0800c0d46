#pragma once

// The library's one rule for making a name unique among others (data-set
// names in the registry, column names in a set, plot names in a graph): while
// the candidate is taken, the first clash appends "_1" and clash k (k >= 2)
// replaces what follows the candidate's last "_" by k. So "a" beside "a" and
// "a_1" becomes "a_2", and "B" beside itself becomes "B_1".

#include <QString>

#include <functional>

QString MakeUniqueName(const QString& name, const std::function<bool(const QString&)>& isTaken);
