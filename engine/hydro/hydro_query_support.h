#pragma once
// Steps shared by the simulation-file query entries.

#include <cstdint>

// Status 1 and the entry's warning: `leading_text`, " datafile_name =  "
// and the file's path, through report_hydro_file_error.
void report_query_failure(const char* leading_text, std::int32_t& status);

// After a reader: true when it succeeded, else the failure reported as above;
// false without a report when a stop ended the polled reading it was part of.
bool query_reader_succeeded(const char* leading_text, std::int32_t& status);
