#pragma once
// Failures of the grid walk that come with a report for `veds.errors`.
//
// The ray-geometry classes throw their failure texts (const char*). A few
// failures also describe the line and the element where the walk stopped;
// they throw a ReportedGridFailure instead, which carries the report
// beside the text. The walk itself never writes a file: whoever raises the
// failure to the engine writes the report (WriteGridErrorReport), so that
// queries from several threads never share the file.

#include <string>
#include <string_view>

class Line;
class VolumeElement;

struct ReportedGridFailure {
    const char* text;
    std::string report;
};

// A report: the heading line, an empty line, the line block and, when an
// element is given, the element block.
std::string MakeGridErrorReport(std::string_view heading, const Line& line, const VolumeElement* element);

// Replaces `veds.errors` in the current directory with the report; a file
// that cannot be opened is left unwritten.
void WriteGridErrorReport(const std::string& report);
