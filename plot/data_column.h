#pragma once

// A named column of a table data set. Its values are a DoubleArray shared
// with whoever handed it in, so a change through either is seen by both.
// Every column takes an id from a process-wide counter (the first column
// made gets 1; ids are never reused). The role says what the column is in
// its set: 0 the X column, 1 a Y column (2 a Z column).

#include "plot/double_array.h"

#include <QString>

class QDataStream;

class DataColumn {
public:
    // An empty column with an empty name, role 1.
    DataColumn();
    // Shares values; role 1.
    DataColumn(const DoubleArray& values, const QString& name);

    DataColumn(const DataColumn&) = delete;
    DataColumn& operator=(const DataColumn&) = delete;

    // A handle sharing the column's values.
    DoubleArray Values() const { return values_; }
    // The column shares the given array from now on.
    void SetValues(const DoubleArray& values) { values_ = values; }
    int size() const { return values_.size(); }

    QString GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    int GetId() const { return id_; }
    int GetRole() const { return role_; }
    void SetRole(int role) { role_ = role; }

    // Block 0xDAACDAAC, version 100; unless headerOnly the name, the number
    // of values and the values as 64-bit doubles.
    void Write(QDataStream& stream, bool headerOnly) const;

private:
    DoubleArray values_;
    QString name_;
    int id_;
    int role_ = 1;
};
