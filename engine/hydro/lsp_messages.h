#pragma once
// Failures of the particle-in-cell readers: engine error 9999 with the
// file's path cut after its last non-blank character and to 120
// characters, in a 1024-character message. None once a stop has ended the
// polled reading (abort_polled_reads.h) the failure came in.

#include <cstdint>
#include <string>
#include <string_view>

std::string lsp_message_path(const std::string& path);

void raise_lsp_cannot_open(const std::string& path);
void raise_lsp_wrong_format(const std::string& path);
// "File <path> holds a NUL character at line <n>" (n from 1).
void raise_lsp_nul_character(const std::string& path, std::int64_t line);
void raise_lsp_bad_zone_number(const std::string& path);
// "Bad data in file <path> at zone <zone>", the zone in an I4 field.
void raise_lsp_bad_data(const std::string& path, std::int32_t zone);
void raise_lsp_no_data_set(const std::string& path, std::int32_t index);
void raise_lsp_too_many_materials(const std::string& path, std::int32_t species,
                                  std::int32_t materials);
void raise_lsp_few_velocity_groups(const std::string& path);
// "Hot-electron density outside 0 to 3.4028235e+38 in <kind> file:
// filepath:  <path>,  line <line>:  <value>", the line counted from 1.
void raise_lsp_bad_hot_density(const std::string& path, std::string_view kind, std::int64_t line, double value);
// The same for the sum of a bin over the hot species of a zone, named by
// the line whose value it was reached with: "Hot-electron density of the
// species together outside ...".
void raise_lsp_bad_hot_density_sum(const std::string& path, std::int64_t line, double sum);
// "Ion density outside 0 to <largest> cm^-3 in <kind> file:  filepath:
// <path>,  line <line>:  <value>", and "Temperature above <largest> ..."
// for a zone temperature.
void raise_lsp_bad_ion_density(const std::string& path, std::string_view kind, std::int64_t line, double value);
void raise_lsp_bad_temperature(const std::string& path, std::string_view kind, std::int64_t line, double value);
// "Hot-electron bin centre outside 0 to <largest> in LSP-2 file:  filepath:
// <path>,  line <line>:  <value>".
void raise_lsp2_bad_bin_centre(const std::string& path, std::int64_t line, double value);
