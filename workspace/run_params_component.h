#pragma once

// The protocol every run-parameter component of a parameter set follows: it
// resets, copies, writes and reads its workspace section, validates itself,
// checks its files and exports itself into the engine input record. Each
// component knows the set that holds it (its owner), through which it reaches
// its sibling components and the workspace directory.

#include <QString>

#include <iosfwd>

class WorkspaceRunParams;
struct EngineInputRecord;

class RunParamsComponent {
public:
    virtual ~RunParamsComponent() = default;

    WorkspaceRunParams* owner() const { return owner_; }
    // Components whose items keep an owner of their own re-point them too.
    virtual void SetOwner(WorkspaceRunParams* owner) { owner_ = owner; }

    // The section's name in the workspace file ("Simulation Type" is written
    // as "[Simulation Type Data]:") and the format ID this code writes.
    virtual const char* SectionName() const = 0;
    virtual int FormatId() const = 0;

    virtual void SetDefaults(WorkspaceRunParams* owner) = 0;
    // The section's lines, ending with the component's closing "#" line. In a
    // run copy relative file paths are written absolute.
    virtual void Write(std::ostream& out, int formatId, bool runCopy) const = 0;
    // The section's lines before the closing "#"; 0, or an error code > 0.
    virtual int Read(std::istream& in, int formatId) = 0;
    // The warning for the first count or size of the component that lies
    // outside the range in which the set-up pages let it be entered
    // (count_limits.h), among those the run or a display window uses with
    // the set's other settings; empty when all lie within. A workspace is
    // refused on it when all its sections are read, and Validate refuses it
    // too.
    virtual QString CountOutOfRange() const { return {}; }
    // Number of errors found; each was shown to the user.
    virtual int Validate() = 0;
    // Number of files that are missing (after the user was offered to
    // replace them when the mode allows it).
    virtual int CheckFiles(int mode) = 0;
    // Writes the component's fields of the record: 0, or non-zero after a
    // message when a value does not fit the record.
    virtual int LoadRunParamsToStruct(EngineInputRecord& record) = 0;

protected:
    RunParamsComponent() = default;
    RunParamsComponent(const RunParamsComponent&) = default;
    RunParamsComponent& operator=(const RunParamsComponent&) = default;

private:
    WorkspaceRunParams* owner_ = nullptr;
};
