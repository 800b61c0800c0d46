#pragma once

// The process-wide registry of data sets, in registration order. It never
// deletes on its own: a set leaves it through UnregisterDataSet (and its own
// destructor), and is deleted only when a caller asks.

#include <QList>

class DataSetBase;

// False, and nothing changes, when the set is null or already registered.
bool RegisterDataSet(DataSetBase* set);
// False when the set is not registered; otherwise removes it, deletes it
// when deleteSet is set, and returns true.
bool UnregisterDataSet(DataSetBase* set, bool deleteSet);
// The first registered set with that id, or null.
DataSetBase* FindDataSetById(int id);
// UnregisterDataSet of the set with that id (false when there is none).
bool DeleteDataSetById(int id, bool deleteSet);
// Unregisters and deletes every set whose ownerWidgetId is widgetId and that
// no plot of any graph widget uses; true when every removal succeeded.
bool DeleteUnusedDataSetsOfWidget(int widgetId);

const QList<DataSetBase*>& RegisteredDataSets();
