#pragma once

// What a view of the viewer holds of the user's work, which deleting the
// view would lose: a line-out window open on an image of its graphs, a
// table window open on a data set of its graphs, and a data set of its
// graphs changed in such a window (a value typed, Set data, Sort, a cut, a
// paste, rows or columns inserted or deleted), whose values reading the
// file again would not give back. The window keeps a view that holds such
// work however many views it keeps otherwise (viewer/recent_views.h), and
// asks the user before it lets a changed data set go with its views.

#include <QStringList>

#include <vector>

class QWidget;

// Whether deleting the view would close a window of the user's or lose a
// changed data set.
bool HoldsUsersWork(const QWidget* view);

// The names of the changed data sets that the views' graphs show, each once.
QStringList ChangedDataSetNames(const std::vector<const QWidget*>& views);

// True when deleting the views loses no changed data set, or when the user,
// asked through the plotting library's blocking calls (plot/blocking_calls.h)
// with `parent` the question's parent, lets the changes go.
bool MayLetChangedDataGo(QWidget* parent, const std::vector<const QWidget*>& views);
