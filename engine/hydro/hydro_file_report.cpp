#include "engine/hydro/hydro_file_queries.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_query_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"

namespace {

hydro_file_message_hook installed_hook = nullptr;

}  // namespace

hydro_file_info_type& hydro_file_info() {
    static hydro_file_info_type record;
    return record;
}

void clear_hydro_file_info() {
    static const hydro_file_info_type empty_record;
    hydro_file_info() = empty_record;
}

void set_hydro_file_message_hook(hydro_file_message_hook hook) { installed_hook = hook; }

void report_hydro_file_error(std::int32_t code, const std::string& message) {
    // Recorded without posting a step failure: the queries run outside runs.
    leave_engine_warning(code, message);
    engine_error_state.error_flag = true;
    const std::string shown = clean_name(engine_error_state.trimmed_message());
    if (installed_hook != nullptr) return installed_hook(code, shown.c_str());
    didevod::fortran::write_line(didevod::fortran::preconnected_output_unit, shown);
}

void report_query_failure(const char* leading_text, std::int32_t& status) {
    status = 1;
    report_hydro_file_error(1, free_format_message({leading_text, " datafile_name =  ",
                                                    clean_name(hydro_input_settings().datafile_name)},
                                                   1024));
}

bool query_reader_succeeded(const char* leading_text, std::int32_t& status) {
    // What a stop left half read is not read on from (the query's caller
    // asks its polled reading whether it was stopped), nor reported.
    if (reading_stopped()) return false;
    if (!engine_error_state.error_flag) return true;
    report_query_failure(leading_text, status);
    return false;
}
