#pragma once

// Copies between Qt value lists and fixed-size arrays, used by the graph
// widgets. Nothing is copied when the sizes differ.

#include <QList>

// 0 when copied; 1 (array unchanged) when the sizes differ.
int CopyDoubleListToArray(QList<double>& array, const QList<double>& list);
int CopyUIntListToArray(QList<unsigned int>& array, const QList<unsigned int>& list);
