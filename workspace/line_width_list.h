#pragma once

// Overrides of the widths of selected spectral lines: each record picks a
// line (element, ion, levels, transition type) and replaces its width by a
// constant or scales it. Only applied records reach the engine.

#include "workspace/linked_list.h"

#include <iosfwd>

class WorkspaceRunParams;
struct EngineInputRecord;

class LineWidthRecord {
public:
    LineWidthRecord() = default;
    LineWidthRecord(const LineWidthRecord&) = delete;
    // Every field but the list links.
    LineWidthRecord& operator=(const LineWidthRecord& other);
    void CopyFrom(const LineWidthRecord& other) { *this = other; }

    void Write(std::ostream& out) const;
    // 0, or 1 when the stream failed.
    int Read(std::istream& in);
    // Writes record index m of the record's line-width group.
    void LoadRunParamsToStruct(EngineInputRecord& record, int m) const;

    bool apply = true;
    int atomicNumber = -1;
    int upperLevel = -1;
    int numElectrons = -1;
    int lowerLevel = -1;
    int transitionType = -1;
    bool useMultiplier = false;
    double multiplier = 1.0;
    bool useConstant = false;
    double constant = 1.0;

    LineWidthRecord* next = nullptr;
    LineWidthRecord* prev = nullptr;
};

class LineWidthList {
public:
    explicit LineWidthList(WorkspaceRunParams* owner) : owner(owner) {}
    LineWidthList(const LineWidthList&) = delete;
    // The units and a copy of every record; the owner stays.
    LineWidthList& operator=(const LineWidthList& other);

    void Write(std::ostream& out) const;
    // 0, or 1 when the record count is unreadable or negative or a record
    // cannot be read. Appends to the records already held.
    int Read(std::istream& in);
    int NumAppliedRecords() const;
    // 1 with a warning when more records are applied than the record holds.
    int CheckRecordLimits() const;
    // 0, or 1 (nothing written) when more records are applied than fit.
    int LoadRunParamsToStruct(EngineInputRecord& record) const;

    WorkspaceRunParams* owner = nullptr;
    int lineWidthUnits = 0;
    LinkedList<LineWidthRecord> records;
};
