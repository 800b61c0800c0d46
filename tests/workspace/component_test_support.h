#pragma once

// Small helpers for the tests of the run-parameter components: a parameter
// set on the heap, a component's section as text, and a section read back.

#include "workspace/run_params_component.h"
#include "workspace/workspace_run_params.h"

#include <QString>

#include <memory>
#include <sstream>
#include <string>

namespace didevod::test {

inline std::unique_ptr<WorkspaceRunParams> NewSet()
{
    return std::make_unique<WorkspaceRunParams>();
}

inline std::string SectionText(const RunParamsComponent& component, bool runCopy = false)
{
    std::ostringstream out;
    component.Write(out, component.FormatId(), runCopy);
    return out.str();
}

// The warning of a value outside its allowed range, as validation shows it.
inline QString OutOfRangeWarning(const char* label, const char* range)
{
    return QStringLiteral("Value out of range.\n\nAt Label:  %1\n\nAllowable range =  %2")
        .arg(QLatin1String(label), QLatin1String(range));
}

// Reads the lines of a section (without its frame) with the given format ID.
inline int ReadSection(RunParamsComponent& component, const std::string& text, int formatId)
{
    std::istringstream in(text);
    return component.Read(in, formatId);
}

// Appends a backlighter time step with the given time, file and choice of
// the file's energies; the caller sets the step's other values.
inline BacklighterTimeRecord* AddStep(BacklighterRunParams& backlighter, double time, const char* file,
                                      int includeFileEnergies = 0)
{
    BacklighterTimeRecord* step = backlighter.timeSteps.AddNewItem();
    step->time = time;
    step->filePath = QString::fromLatin1(file);
    step->includeFileEnergies = includeFileEnergies;
    return step;
}

}  // namespace didevod::test
