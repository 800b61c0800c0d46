/*
 * Reads the atomic-model file of one gas in a single forward pass and stores its contents in the
 * per-gas tables and the atomic module. The header gives the format, whose layout then directs the
 * reading of counts, levels and groups. Each step that fails raises an engine error and returns
 * false, which ends the read; values stored before that stay in the tables. The running line
 * number both steers the skips to fixed lines and appears in the error messages.
 */
#include "engine/atomic/atm_file_reader.h"

#include "engine/atomic/atm_file_layout.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_data_path.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/state/blank_padded_text.h"
#include "engine/atomic/config_string.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace {

namespace fio = didevod::fortran;

// The unit number is fixed, so only one reader can be at work at a time.
constexpr int atomic_data_unit = 4;
constexpr std::string_view routine_tag = "Exception thrown in -read_atomic_model_file-:  ";
// Equals the width of the file name columns, 17 to 336.
constexpr std::size_t path_length = 320;
constexpr std::size_t shown_open_path_length = 120;
constexpr std::size_t shown_data_name_length = 256;
constexpr std::int32_t max_ion_stages = 103;
// The three lengths below must agree with the column widths of the layouts: parsing and adjusting
// work on exactly so many characters.
constexpr int term_length = 10;
constexpr int config_length = 130;
constexpr int group_field_length = 120;

// The characters of `columns` in `record`, blank-padded when the record is
// shorter.
std::string field_text(std::string_view record, atm_columns columns)
{
    std::string text(static_cast<std::size_t>(columns.last - columns.first + 1), ' ');
    // Columns count from 1, string positions from 0.
    const std::size_t first = static_cast<std::size_t>(columns.first - 1);
    // Without this test substr would throw for a record that ends before the field. Columns 62 to
    // 71 of a 65-character record give four characters and six blanks.
    if (first < record.size()) {
        const std::string_view part = record.substr(first, text.size());
        text.replace(0, part.size(), part);
    }
    return text;
}

// Term symbols may be written right-adjusted; they are kept left-adjusted.
void left_adjust(char* text, int length)
{
    int blanks = 0;
    while (blanks < length && text[blanks] == ' ') ++blanks;
    // Text that already starts at the left, or is blank throughout, needs no move.
    if (blanks == 0 || blanks == length) return;
    // Source and target overlap, hence memmove. With length 10 and seven leading blanks, three
    // characters move to the front and the seven positions after them are blanked.
    std::memmove(text, text + blanks, static_cast<std::size_t>(length - blanks));
    std::memset(text + length - blanks, ' ', static_cast<std::size_t>(blanks));
}

// One reader serves one gas and one call of read. Its helpers share the current record and the
// line number, so they must be called in file order.
class AtmFileReader {
public:
    explicit AtmFileReader(int igas)
        : gas_(igas),
          tables_(atm_tables()),
          path_field_(atomic_module().atomic_model_filename(igas)),
          path_(without_padding(path_field_))
    {
    }
    // Closes the unit on every way out of read, early returns included. Copying is disabled
    // because a copy would close the unit a second time and its path_ would still point into the
    // first object.
    ~AtmFileReader() { fio::close_unit(atomic_data_unit); }
    AtmFileReader(const AtmFileReader&) = delete;
    AtmFileReader& operator=(const AtmFileReader&) = delete;

    // The order is fixed by the file and by the data: the format selects the layout, the level
    // count bounds the level loop, groups may be copied from the levels, and the last check needs
    // both levels and groups.
    void read()
    {
        if (!open()) return;
        int format = 0;
        if (!read_format(format)) return;
        const atm_layout& layout = atm_layout_of_format(format);
        if (!read_data_file_name() || !read_counts(layout)) return;
        const std::int32_t levels = tables_.atm_file_num_levels_level(gas_);
        if (!check_level_count(levels) || !read_levels(layout, levels)) return;
        if (!read_groups(layout, levels)) return;
        check_group_indices_of_selected_levels(levels);
    }

private:
    // --- lines and fields ---------------------------------------------------

    bool next_line()
    {
        const int status = fio::read_line(atomic_data_unit, record_);
        // Counted before the status is tested, so that an error names the line that could not be
        // read.
        ++line_;
        if (status == fio::io_status::ok) return true;
        // A negative status is the end of the file, a positive one a read error.
        fail(status < 0 ? "Unexpected end of file at line " : "Read error at line ");
        return false;
    }

    // A count of zero or less reads nothing and succeeds.
    bool skip_lines(int count)
    {
        for (int k = 0; k < count; ++k)
            if (!next_line()) return false;
        return true;
    }

    bool integer(atm_columns columns, std::int32_t& value)
    {
        if (fio::read_integer_field(record_, columns.first, columns.last, value) == fio::io_status::ok)
            return true;
        fail("Bad integer field at line ");
        return false;
    }

    // Reals are read with a scale factor of 1: without an exponent the
    // number written is divided by 10.
    bool real(atm_columns columns, double& value)
    {
        // With the scale factor, 12.5 is read as 1.25, whereas 12.5E+00 stays 12.5.
        if (fio::read_real_field(record_, columns.first, columns.last, value, 0, 1) == fio::io_status::ok)
            return true;
        fail("Bad real field at line ");
        return false;
    }

    // --- errors -------------------------------------------------------------

    void raise(std::string_view detail)
    {
        std::string message(routine_tag);
        message += detail;
        raise_engine_error(engine_error_code_phase, message);
    }

    // The line number is appended directly, so the text passed in has to end in "at line ".
    void fail(std::string_view what)
    {
        raise(std::string(what) + std::to_string(line_) + " of Atomic Model file:  " + std::string(path_));
    }

    // Used for level lines and for group lines alike, when the number written on a line is not its
    // position in the list.
    void index_mismatch()
    {
        std::string message = " ";
        message += routine_tag;
        message += "\\n";
        message += "  Level index matching problem for file:  ";
        message += path_field_;
        raise_engine_error(engine_error_code_phase, message);
    }

    void too_many(std::string_view what, std::int32_t count)
    {
        std::string message;
        // The atomic number is written three columns wide and the count six, so Z = 26 appears as
        // " 26".
        fio::write_formatted(message, "(A,I3,A,I6,A)",
                             {std::string("Exception  in -read_atomic_model_file-: number of ") +
                                  std::string(what) + " for element Z =",
                              tables_.atm_file_atomic_number(gas_), " is too big ( ", count, " )"});
        raise_engine_error(engine_error_code_phase, message);
    }

    // --- header -------------------------------------------------------------

    bool open()
    {
        fio::OpenOptions options;
        // The file must already exist; opening never creates an empty one.
        options.status = fio::OpenStatus::Old;
        options.action = fio::Action::Read;
        if (fio::open_unit(atomic_data_unit, std::string(path_), options) == fio::io_status::ok)
            return true;
        raise_engine_error(engine_error_code_phase,
                           std::string(" Cannot open Atomic Model file:  ") +
                               std::string(path_.substr(0, shown_open_path_length)) +
                               "   [Exception thrown in -read_atomic_model_file-]");
        return false;
    }

    bool read_format(int& format)
    {
        std::int32_t value = 0;
        if (!skip_lines(1) || !next_line() || !integer(atm_format_number_columns, value)) return false;
        // Stored before the checks, so a refused number remains in the table.
        tables_.atm_file_format(gas_) = value;
        // This range test is what allows the layout lookup in read, which indexes its table
        // directly.
        if (value < atm_lowest_format || value > atm_highest_format) {
            raise("Bad value for <atm_file_format>");
            return false;
        }
        if (value == 0 && nonlocal_calc_flag == 1) {
            raise("Non-local calculations require new ATM files");
            return false;
        }
        format = value;
        return true;
    }

    bool read_data_file_name()
    {
        if (!skip_lines(1) || !next_line()) return false;
        const std::size_t first = static_cast<std::size_t>(atm_data_file_columns.first - 1);
        // Takes everything to the end of the record, not just to column 336, so that a name that
        // is too long is refused and not cut short.
        const std::string_view written =
            first < record_.size() ? without_padding(std::string_view(record_).substr(first)) : std::string_view{};
        if (written.size() > path_length) {
            fail("Atomic data file name longer than 320 characters at line ");
            return false;
        }
        // A copy, since the view points into the record buffer, which the next line read
        // overwrites.
        const std::string name(written);
        auto& atomic = atomic_module();
        // The directory already stored for the gas is an input here and is replaced by the
        // resolved one below.
        const AtomicDataLocation location =
            resolve_atomic_data_file(path_, name, without_padding(atomic.atomic_data_dir(gas_)));
        if (location.data_file.size() > path_length || location.atomic_data_dir.size() > path_length) {
            fail("Resolved atomic data file path longer than 320 characters for the name at line ");
            return false;
        }
        // Both paths are stored before the file is looked for, so they stay set when it turns out
        // to be missing.
        atomic.atomic_data_dir.assign(gas_, location.atomic_data_dir);
        atomic.zozevu_filename.assign(gas_, location.data_file);

        // With an error code exists does not throw; a path that cannot be examined counts as
        // missing.
        std::error_code ignored;
        if (std::filesystem::exists(location.data_file, ignored)) return true;
        raise_engine_error(engine_error_code_phase,
                           std::string(" For atomic model file: <") + std::string(path_) +
                               ">,## the atomic database file <" +
                               name.substr(0, shown_data_name_length) + "> does not exist.");
        return false;
    }

    bool read_counts(const atm_layout& layout)
    {
        std::int32_t z = 0;
        if (!skip_lines(1) || !next_line() || !integer(atm_atomic_number_columns, z)) return false;
        tables_.atm_file_atomic_number(gas_) = z;
        if (!skip_lines(atm_first_count_line - 1 - line_)) return false;
        // Only the first num_count_lines targets may be used; the remaining pointers to members
        // are null.
        for (int c = 0; c < layout.num_count_lines; ++c) {
            std::int32_t count = 0;
            if (!next_line() || !integer(atm_count_columns, count)) return false;
            (tables_.*layout.count_targets[static_cast<std::size_t>(c)])(gas_) = count;
        }
        return true;
    }

    // Guards the level tables, which have room for atm_level_capacity rows per gas. Zero and
    // negative counts get the same message.
    bool check_level_count(std::int32_t levels)
    {
        if (levels < 1) {
            raise("Total # E Levels in file = 0");
            return false;
        }
        if (levels > atm_level_capacity) {
            too_many("levels", levels);
            return false;
        }
        return true;
    }

    // --- levels -------------------------------------------------------------

    bool read_levels(const atm_layout& layout, std::int32_t levels)
    {
        if (!skip_lines(layout.first_level_line - 1 - line_)) return false;
        for (std::int32_t i = 1; i <= levels; ++i)
            if (!next_line() || !read_level(layout, i)) return false;
        return true;
    }

    // Stores fields as they are read, so a line refused halfway leaves part of its row filled. The
    // level index is compared last.
    bool read_level(const atm_layout& layout, std::int32_t i)
    {
        double energy = 0.0;
        if (!real(layout.energy, energy)) return false;
        tables_.atm_file_energy_level(i, gas_) = energy;
        tables_.atm_file_term_sym_level.assign(i, gas_, field_text(record_, layout.term));

        const std::string config = field_text(record_, layout.config);
        // The parser is told the length without trailing blanks, while the field itself keeps its
        // full 130 characters.
        const int used = static_cast<int>(without_padding(config).size());
        parse_config_string(config_length, config_length, used, config.data(),
                            tables_.atm_file_config_level.element(i, gas_));

        // Both group numbers are read before either is stored. Where the layout lacks one, its
        // table is filled later by groups_from_levels.
        std::int32_t pop = 0, spec = 0;
        if (layout.pop_group.present() && !integer(layout.pop_group, pop)) return false;
        if (layout.spec_group.present() && !integer(layout.spec_group, spec)) return false;
        if (layout.pop_group.present()) tables_.atm_file_sc_index_pop(i, gas_) = pop;
        if (layout.spec_group.present()) tables_.atm_file_sc_index_spec(i, gas_) = spec;

        if (!read_stage_and_selection(layout, i)) return false;

        std::int32_t index = 0;
        if (!integer(layout.level_index, index)) return false;
        // Levels must be numbered 1, 2, 3 and so on without gaps, because the row is chosen by
        // position and not by the number written.
        if (index != i) {
            index_mismatch();
            return false;
        }
        left_adjust(tables_.atm_file_term_sym_level.element(i, gas_), term_length);
        return true;
    }

    // Both are kept as 16-bit values; the ion index also indexes the
    // per-stage arrays of the gas.
    bool read_stage_and_selection(const atm_layout& layout, std::int32_t i)
    {
        std::int32_t ion = 0, selection = 0;
        if (!integer(layout.ion_index, ion) || !integer(layout.selection, selection)) return false;
        // Tested before the narrowing below and before the value is used as an array index.
        if (ion < 1 || ion > max_ion_stages) {
            fail("Ion index outside 1 to 103 at line ");
            return false;
        }
        // Without this test the cast would change the value: 40000 would become -25536 and a
        // selected level would look unselected.
        if (selection < std::numeric_limits<std::int16_t>::min() ||
            selection > std::numeric_limits<std::int16_t>::max()) {
            fail("Selection flag outside the 16-bit range at line ");
            return false;
        }
        auto& atomic = atomic_module();
        atomic.ion_index_level(i, gas_) = static_cast<std::int16_t>(ion);
        atomic.level_selection_level(i, gas_) = static_cast<std::int16_t>(selection);
        return true;
    }

    // --- groups -------------------------------------------------------------

    bool read_groups(const atm_layout& layout, std::int32_t levels)
    {
        // Format 0 has no group sections, so both kinds of groups come from the levels. Format 1
        // has population groups only, and the spectral ones come from the levels. The other
        // formats have both sections, population first, and the second is read on from where the
        // first ended.
        if (layout.num_sections == 0) {
            groups_from_levels(levels, tables_.atm_file_num_levels_group_pop,
                               tables_.atm_file_config_group_pop, tables_.atm_file_sc_index_pop);
        } else if (!read_section(layout, layout.pop_count, "population groups",
                                 tables_.atm_file_num_levels_group_pop, tables_.atm_file_config_group_pop,
                                 tables_.atm_file_config_etdp, tables_.atm_file_split_index_pop)) {
            return false;
        }
        if (layout.num_sections < 2) {
            groups_from_levels(levels, tables_.atm_file_num_levels_group_spec,
                               tables_.atm_file_config_group_spec, tables_.atm_file_sc_index_spec);
            return true;
        }
        return read_section(layout, layout.spec_count, "spectral groups",
                            tables_.atm_file_num_levels_group_spec, tables_.atm_file_config_group_spec,
                            tables_.atm_file_config_etds, tables_.atm_file_split_index_spec);
    }

    // One group per level, each with the level's configuration.
    void groups_from_levels(std::int32_t levels, atm_gas_ints& count, atm_config_texts& config,
                            atm_level_ints& level_group)
    {
        // Requires the level configurations to be stored already. Setting each level's group to
        // its own number keeps it within the group count, as the final check demands.
        count(gas_) = levels;
        for (std::int32_t k = 1; k <= levels; ++k) {
            config.assign(k, gas_, tables_.atm_file_config_level(k, gas_));
            level_group(k, gas_) = k;
        }
    }

    // Works from the current position, which must be the last line before the section: two lines
    // are skipped, the count is read, four more are skipped, and then comes one line per group.
    bool read_section(const atm_layout& layout, atm_columns count_columns, std::string_view what,
                      atm_gas_ints& count_table, atm_config_texts& config, atm_config_texts& as_written,
                      atm_level_ints& split)
    {
        std::int32_t count = 0;
        if (!skip_lines(atm_lines_before_section_count) || !next_line() || !integer(count_columns, count))
            return false;
        // Zero is accepted here, but then any selected level fails the final check, since no group
        // number can be valid.
        if (count < 0) {
            fail("Negative number of groups at line ");
            return false;
        }
        // The group tables have the same capacity as the level tables.
        if (count > atm_level_capacity) {
            too_many(what, count);
            return false;
        }
        count_table(gas_) = count;
        if (!skip_lines(atm_lines_after_section_count)) return false;
        for (std::int32_t j = 1; j <= count; ++j)
            if (!next_line() || !read_group(layout, j, config, as_written, split)) return false;
        return true;
    }

    bool read_group(const atm_layout& layout, std::int32_t j, atm_config_texts& config,
                    atm_config_texts& as_written, atm_level_ints& split)
    {
        std::int32_t index = 0;
        if (!integer(layout.group_index, index)) return false;
        // As for levels, the number written must equal the position, which is also the row being
        // filled.
        if (index != j) {
            index_mismatch();
            return false;
        }
        const std::string field = field_text(record_, layout.group_text);
        const std::size_t blank = field.find(' ');
        // The text ends at the first blank, and that blank is included: a blank at position 3
        // gives 4 characters. A field without one is used in full, 120 characters.
        const int used = blank == std::string::npos ? group_field_length : static_cast<int>(blank) + 1;
        // Only formats with two sections keep the text as written; format 1 keeps just the parsed
        // configuration.
        if (layout.num_sections == 2) as_written.assign(j, gas_, std::string_view(field).substr(0, used));
        parse_config_string(group_field_length, config_length, used, field.data(), config.element(j, gas_));
        // Only format 5 has this column; for the others the split table is left untouched.
        if (layout.split_index.present()) {
            std::int32_t value = 0;
            if (!integer(layout.split_index, value)) return false;
            split(j, gas_) = value;
        }
        return true;
    }

    // The atomic-data reader later indexes the group tables with these.
    void check_group_indices_of_selected_levels(std::int32_t levels)
    {
        const std::int32_t pop_groups = tables_.atm_file_num_levels_group_pop(gas_);
        const std::int32_t spec_groups = tables_.atm_file_num_levels_group_spec(gas_);
        auto& atomic = atomic_module();
        for (std::int32_t i = 1; i <= levels; ++i) {
            // Levels with a selection flag of zero or less are passed over, so their group numbers
            // may be out of range.
            if (atomic.level_selection_level(i, gas_) <= 0) continue;
            const std::int32_t pop = tables_.atm_file_sc_index_pop(i, gas_);
            const std::int32_t spec = tables_.atm_file_sc_index_spec(i, gas_);
            // With 12 population groups, a level in group 0 or 13 is refused.
            if (pop < 1 || pop > pop_groups || spec < 1 || spec > spec_groups) {
                raise("Group index of level " + std::to_string(i) +
                      " outside its group section in Atomic Model file:  " + std::string(path_));
                // One error is enough: the first bad level is reported and the rest are not
                // examined.
                return;
            }
        }
    }

    const int gas_;
    atm_file_tables& tables_;
    const std::string path_field_;
    // A view into path_field_, which therefore has to be declared, and so initialized, before it.
    const std::string_view path_;
    std::string record_;
    int line_ = 0;
};

}  // namespace

// Returns nothing: a failure is known only through the engine error raised. The unit is closed
// when the local reader goes out of scope.
void read_atomic_model_file(const int& igas)
{
    AtmFileReader reader(igas);
    reader.read();
}
