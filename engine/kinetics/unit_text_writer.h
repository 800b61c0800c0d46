#pragma once
// Lines written to one unit of a result file, keeping the status of the
// first write that failed (io_status::ok while none has): the writer goes
// on, and the caller checks the status once, after the close.

#include "engine/state/fortran_io.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

struct unit_text_writer {
    std::int32_t unit = 0;
    int status = didevod::fortran::io_status::ok;

    void line(std::string_view text) { keep(didevod::fortran::write_line(unit, text)); }
    // Whole records, each ended by '\n', in one write.
    void records(std::string_view text) { keep(didevod::fortran::write_records(unit, text)); }
    void formatted(const didevod::fortran::Format& format, std::initializer_list<didevod::fortran::OutItem> items)
    {
        keep(didevod::fortran::write_formatted(unit, format, items));
    }
    void keep(int result)
    {
        if (status == didevod::fortran::io_status::ok) status = result;
    }
};
