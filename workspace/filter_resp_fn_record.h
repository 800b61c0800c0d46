#pragma once

// One filter response file of the detector (an X-ray diode's or a framing
// camera's). The workspace directory against which a relative path is
// resolved comes from the detector that holds it.

#include <QString>

#include <iosfwd>

class FilterRespFnRecord {
public:
    void SetDefaults() { filePath.clear(); }
    void CopyFrom(const FilterRespFnRecord& other) { filePath = other.filePath; }
    QString GetFilePath() const { return filePath; }

    void Write(std::ostream& out, const QString& workspaceDir, bool runCopy) const;
    // 0, or 1 when the stream failed.
    int Read(std::istream& in);

    QString filePath;

    FilterRespFnRecord* next = nullptr;
    FilterRespFnRecord* prev = nullptr;
};
