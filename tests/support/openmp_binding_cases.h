#pragma once
// The OpenMP runtime's binding variables as batch systems' job templates
// set them, alone and together: the environments under which the tests
// start a program on CPUs of their choice (process_cpus.h).

#include "tests/support/process_cpus.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace didevod::test {

// Variables a case sets, NAME and value.
using variable_settings = std::vector<std::pair<QString, QString>>;

// Every case on a machine whose CPUs, as the test sees them, are `every_cpu`:
// GOMP_CPU_AFFINITY names them all.
inline std::vector<variable_settings> openmp_binding_cases(const cpu_list& every_cpu)
{
    const QString all = QString::fromStdString(cpu_text(every_cpu));
    return {
        {{"OMP_PROC_BIND", "true"}},
        {{"OMP_PLACES", "threads"}},
        {{"GOMP_CPU_AFFINITY", all}},
        {{"OMP_PROC_BIND", "true"}, {"OMP_PLACES", "threads"}, {"GOMP_CPU_AFFINITY", all}},
    };
}

// The entries a case puts in the environment, NAME=value.
inline std::vector<std::string> environment_entries(const variable_settings& set)
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : set) entries.push_back((name + "=" + value).toStdString());
    return entries;
}

// The entries of a case on one line, for a test's trace.
inline std::string settings_text(const variable_settings& set)
{
    std::string text;
    for (const std::string& entry : environment_entries(set)) text += (text.empty() ? "" : " ") + entry;
    return text;
}

}  // namespace didevod::test
