/*
 * Builds the text that describes a failed grid walk and, as a separate step, puts it in
 * veds.errors, so that composing a report touches no file.
 */
#include "engine/los/grid_failure.h"

#include <fstream>
#include <sstream>

#include "engine/los/line.h"
#include "engine/los/volume_element.h"

std::string MakeGridErrorReport(std::string_view heading, const Line& line, const VolumeElement* element)
{
    std::ostringstream out;
    if (!heading.empty())
        out << heading << "\n\n";
    line.DumpParams(out);
    if (element != nullptr)
        element->DumpParams(out);
    return out.str();
}

void WriteGridErrorReport(const std::string& report)
{
    std::ofstream file("veds.errors", std::ios::out | std::ios::trunc);
    if (file)
        file << report;
}
