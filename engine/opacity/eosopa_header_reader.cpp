// The header of a table file, through its element block: ion-stage
// ranges, atomic numbers, identifiers and fractions of the elements.

#include "engine/opacity/eosopa_file.h"

#include "engine/opacity/eosopa_format.h"
#include "engine/opacity/eosopa_stream.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view routine = "read_eosopa_header";
constexpr int leading_text_lines = 17;
constexpr int trailing_text_lines = 5;

// Each method takes the next lines or records from the shared stream, so the calls must follow the
// file's order. A false return ends the reading.
struct header_reader {
    eosopa_stream& in;
    std::int32_t echo_unit;
    bool echo;
    const eosopa_table_layout& layout;
    const eosopa_elements& elements;

    bool echoed(std::string& record)
    {
        // The line is echoed before its fields are parsed, so a line with a bad field still
        // appears in the echo.
        if (!in.line(record)) return false;
        if (echo) didevod::fortran::write_line(echo_unit, record);
        return true;
    }

    // One text line of per-element integer fields of the given width, the
    // field of element e starting at column(e).
    template <class Column>
    bool integer_line(std::span<std::int32_t> out, Column column, int width)
    {
        std::string record;
        if (!echoed(record)) return false;
        // Columns count from 1 and the last one is included: with stage_column and width 6,
        // element 2 is read from columns 38 to 43.
        for (std::int32_t e = 1; e <= layout.num_elements; ++e)
            if (!in.integer_field(record, column(e), column(e) + width - 1, out[e - 1])) return false;
        return true;
    }

    bool fraction_line()
    {
        std::string record;
        if (!echoed(record)) return false;
        // Each field is 8 columns wide, so element 1 is in columns 24 to 31 and element 2 in 34 to
        // 41.
        for (std::int32_t e = 1; e <= layout.num_elements; ++e)
            if (!in.real_field(record, fraction_column(e), fraction_column(e) + 7, 2, elements.fraction[e - 1]))
                return false;
        return true;
    }

    bool leading_block()
    {
        if (!in.unformatted()) return in.echo_lines(leading_text_lines, echo_unit, echo);
        // value only receives the integers before and after the comments, to step over them. The
        // comment count between them tells how many records to skip, and a negative one is
        // refused.
        std::int32_t value = 0;
        std::int32_t comments = 0;
        if (!in.integer(value) || !in.integer(comments) || !in.check(comments >= 0, "comment count")) return false;
        for (std::int32_t c = 0; c < comments; ++c)
            if (!in.skip_record_of(comment_record_bytes)) return false;
        return in.integer(value);
    }

    bool text_element_block()
    {
        const std::int32_t format = layout.format;
        // Format 2 gives atomic numbers and fractions but no stage ranges, which stay at 0.
        // Formats 1 and 3 have no element fields to read, so their two lines are only echoed.
        if (format == 2) return integer_line(elements.atomic_number, number_column, 8) && fraction_line();
        if (!has_element_block(format)) return in.echo_lines(2, echo_unit, echo);
        // The lines before the stage ranges number 6 for format 4, 7 for format 5 and 9 for
        // formats 6 and 7.
        const int lines = has_opacity_flag(format) ? 9 : has_ignored_header_lines(format) ? 7 : 6;
        if (!in.echo_lines(lines, echo_unit, echo) || !integer_line(elements.lowest_stage, stage_column, 6) ||
            !integer_line(elements.highest_stage, stage_column, 6) || !in.echo_lines(2, echo_unit, echo) ||
            !integer_line(elements.atomic_number, number_column, 8))
            return false;
        if (has_aux_ids(format) && !integer_line(elements.aux_id, number_column, 8)) return false;
        return fraction_line() && (!has_ignored_header_lines(format) || in.echo_lines(1, echo_unit, echo));
    }

    bool record_element_block(std::int32_t& num_ion_stages)
    {
        const std::int32_t format = layout.format;
        if (!has_element_block(format)) return true;
        // This gives 4 records for format 4, 5 for format 5 and 7 for formats 6 and 7. A wrong
        // count would make a later record be read as the number of ion stages.
        const int skipped = 4 + (has_opacity_flag(format) ? 2 : 0) + (has_ignored_header_lines(format) ? 1 : 0);
        for (int r = 0; r < skipped; ++r)
            if (!in.skip_record_of(4)) return false;
        if (!in.integer(num_ion_stages)) return false;
        for (std::int32_t e = 0; e < layout.num_elements; ++e)
            if (!in.integer(elements.lowest_stage[e]) || !in.integer(elements.highest_stage[e])) return false;
        if (!in.skip_record_of(4)) return false;
        // Here the values are grouped by element: number, identifier (format 7 only), then
        // fraction. Text files have one line per quantity instead.
        for (std::int32_t e = 0; e < layout.num_elements; ++e) {
            if (!in.integer(elements.atomic_number[e])) return false;
            if (has_aux_ids(format) && !in.integer(elements.aux_id[e])) return false;
            if (!in.values(elements.fraction.subspan(e, 1), "element fraction")) return false;
        }
        return !has_ignored_header_lines(format) || in.skip_record_of(ignored_record_bytes);
    }

    // The body reader takes highest - lowest + 1 as a count, so a reversed range must not get
    // through. Equal ends mean one stage, and the 0 to 0 of formats without ranges passes.
    bool stage_ranges_valid()
    {
        for (std::int32_t e = 0; e < layout.num_elements; ++e)
            if (!in.check(elements.lowest_stage[e] <= elements.highest_stage[e], "ion stages")) return false;
        return true;
    }
};

}  // namespace

void read_eosopa_header(const std::int32_t& table, std::string_view file, const std::int32_t& unit,
                        const std::int32_t& echo_unit, const bool& echo, const std::int32_t& unformatted,
                        const eosopa_table_layout& layout, const eosopa_elements& elements,
                        std::int32_t& num_ion_stages)
{
    // These defaults remain for whatever the format does not supply; fraction is not reset here.
    std::ranges::fill(elements.lowest_stage, 0);
    std::ranges::fill(elements.highest_stage, 0);
    std::ranges::fill(elements.atomic_number, 0);
    std::ranges::fill(elements.aux_id, -1);
    if (!format_is_known(layout.format)) return raise_unknown_format(table);
    eosopa_stream in(unit, unformatted == eosopa_unformatted, file, routine);
    // The readers index all five arrays by element without further checks, so the smallest array
    // sets the limit.
    const auto room = static_cast<std::int32_t>(std::min({elements.lowest_stage.size(), elements.highest_stage.size(),
                                                          elements.atomic_number.size(), elements.aux_id.size(),
                                                          elements.fraction.size()}));
    if (!in.check(layout.num_elements >= 0 && layout.num_elements <= room, "number of elements")) return;
    header_reader reader{in, echo_unit, echo, layout, elements};
    if (!reader.leading_block()) return;
    // num_ion_stages is written only for unformatted files of format 4 and above; otherwise the
    // caller's value stands.
    if (in.unformatted() ? !reader.record_element_block(num_ion_stages) : !reader.text_element_block()) return;
    if (!reader.stage_ranges_valid()) return;
    // Moves a text file past the rest of its header, to where read_eosopa_file starts with the
    // grids.
    if (!in.unformatted()) in.echo_lines(trailing_text_lines, echo_unit, echo);
}
