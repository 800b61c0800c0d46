/*
 * Turns an eosopa_table_spec into the content of an equation-of-state and opacity table, as lines
 * of text or as binary records. eosopa_text and eosopa_records go through the spec in the same
 * order: header, element block, equation-of-state grid, opacity grid, ion fractions,
 * equation-of-state tables, group opacities. A change to the order or to a format condition in one
 * usually needs its counterpart in the other. The small helpers return finished lines that the
 * text side strings together, while the records class collects bytes for the other side. The spec
 * is not checked, so its vectors must have the lengths that its grids, groups and elements imply.
 */
#include "tests/support/eosopa_table_writer.h"

#include "tests/support/file_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace didevod::test {

namespace {

// The position in this list is the table's index in eos_tables and the number is_derivative tests,
// so the three must be changed together.
const char* const eos_names[12] = {"ztab",  "etotl", "ettotl", "enntab", "entab",  "eetab",
                                   "enttab", "eettab", "pntab", "petab", "pnttab", "pettab"};

// Picks the third and fourth of each run of four names above: indexes 2 and 3 (ettotl, enntab), 6
// and 7, 10 and 11.
bool is_derivative(int t) { return t == 2 || t == 3 || t == 6 || t == 7 || t == 10 || t == 11; }

std::string number(double v)
{
    char text[40];
    if (v == std::floor(v) && std::fabs(v) < 1e7)
        std::snprintf(text, sizeof text, "%.1f", v);
    else
        std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Puts the values on a single line, separated by blanks. With the default count the slice runs
// from `first` to the end of the vector; a given count must stay within it. An empty slice still
// yields a line end, so the number of lines does not change.
std::string list(const std::vector<double>& values, std::size_t first = 0, std::size_t count = std::string::npos)
{
    std::string line;
    const std::size_t end = count == std::string::npos ? values.size() : first + count;
    for (std::size_t i = first; i < end; ++i) line += (i == first ? "" : " ") + number(values[i]);
    return line + "\n";
}

// A line with `text` right-aligned to end in column `last`.
std::string field(int last, const std::string& text)
{
    // The text must not be longer than `last`, because the subtraction is unsigned and would wrap.
    // field(35, "1") gives 34 blanks and the digit in column 35.
    return std::string(static_cast<std::size_t>(last) - text.size(), ' ') + text + "\n";
}

// Right-aligns value e so that it ends in column first_end + step * e, counted from 1. With 35, 10
// and 8 the first value fills columns 28-35 and the second 38-45.
std::string int_fields(const std::vector<int>& values, int first_end, int step, int width)
{
    std::string line;
    for (std::size_t e = 0; e < values.size(); ++e) {
        const int end = first_end + step * static_cast<int>(e);
        char text[16];
        std::snprintf(text, sizeof text, "%*d", width, values[e]);
        // Pads with blanks up to the start of the field. Since resize also shortens, width must
        // not exceed step and a value must fit its width, or the end of the previous number would
        // be cut off.
        line.resize(static_cast<std::size_t>(end - width), ' ');
        line += text;
    }
    return line + "\n";
}

// Fractions take eight columns with four decimals: the first is in columns 24-31, the second in
// 34-41. A fraction such as 1/3 is therefore 0.3333 in the text, while the records keep it as a
// float.
std::string fraction_fields(const std::vector<double>& values)
{
    std::string line;
    for (std::size_t e = 0; e < values.size(); ++e) {
        char text[16];
        std::snprintf(text, sizeof text, "%8.4f", values[e]);
        line.resize(23 + 10 * e, ' ');
        line += text;
    }
    return line + "\n";
}

// Filler and heading lines both come from here. They matter by their number and place as much as
// by their words, so dropping one shifts what follows.
std::string free_line(const char* what) { return std::string(" ") + what + "\n"; }

// There is one boundary more than there are groups: the four default bounds make three groups.
// group_bounds must not be empty, or the unsigned result wraps.
std::size_t groups(const eosopa_table_spec& s) { return s.group_bounds.size() - 1; }
// An override changes just the count that is printed; the boundaries and opacities still follow
// the true number, which lets a test make a table whose count disagrees with its data. Zero is an
// override too, as only a negative value falls back to the true count.
int written_groups(const eosopa_table_spec& s)
{
    return s.written_groups >= 0 ? s.written_groups : static_cast<int>(groups(s));
}
int written_elements(const eosopa_table_spec& s)
{
    return s.written_elements >= 0 ? s.written_elements : static_cast<int>(s.atomic_numbers.size());
}

// The layout depends on the format. Formats 1 to 3 take seven lines, format 2 using two of them
// for atomic numbers and fractions. From format 4 on the counts come one to a line, and later
// formats add lines of their own.
std::string text_element_block(const eosopa_table_spec& s)
{
    std::string t;
    const int f = s.format;
    if (f == 2) {
        t += int_fields(s.atomic_numbers, 35, 10, 8) + fraction_fields(s.fractions);
        for (int i = 0; i < 5; ++i) t += free_line("element block");
        return t;
    }
    if (f < 4) {
        for (int i = 0; i < 7; ++i) t += free_line("no element block");
        return t;
    }
    if (f >= 6) t += free_line("opacity present") + field(35, std::to_string(s.opacity_present));
    for (int value : {written_elements(s), s.ion_fractions, 0, 0}) t += field(35, std::to_string(value));
    if (f >= 5) t += field(35, "0");
    t += free_line("ion stages");
    t += field(35, std::to_string(s.num_ion_stages));
    t += int_fields(s.lowest_stage, 35, 8, 6) + int_fields(s.highest_stage, 35, 8, 6);
    t += field(35, std::to_string(s.num_levels));
    t += free_line("atomic numbers and fractions");
    t += int_fields(s.atomic_numbers, 35, 10, 8);
    if (f >= 7) t += int_fields(s.aux_ids, 35, 10, 8);
    t += fraction_fields(s.fractions);
    if (f >= 5) t += free_line("unused");
    for (int i = 0; i < 5; ++i) t += free_line("end of element block");
    return t;
}

// Unformatted records, little-endian with 4-byte length markers.
class records {
public:
    // The length goes before and after the data, as Fortran's sequential unformatted files have
    // it. integer(6) thus takes twelve bytes: 4, 6, 4. Markers and data are copied as they lie in
    // memory, so the byte order is that of the machine running the test.
    void raw(const void* data, std::size_t size)
    {
        const auto length = static_cast<std::int32_t>(size);
        bytes_.append(reinterpret_cast<const char*>(&length), 4);
        bytes_.append(static_cast<const char*>(data), size);
        bytes_.append(reinterpret_cast<const char*>(&length), 4);
    }
    void integer(std::int32_t v) { raw(&v, 4); }
    void real(float v) { raw(&v, 4); }
    void dbl(double v) { raw(&v, 8); }
    // The whole slice becomes one record of singles, however many values it has; an empty slice
    // still writes its two zero markers.
    void reals(const std::vector<double>& values, std::size_t first = 0, std::size_t count = std::string::npos)
    {
        const std::size_t end = count == std::string::npos ? values.size() : first + count;
        std::vector<float> singles;
        for (std::size_t i = first; i < end; ++i) singles.push_back(static_cast<float>(values[i]));
        raw(singles.data(), singles.size() * 4);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace

eosopa_table_spec f6_table()
{
    eosopa_table_spec s;
    // Tables not set below stay zero but keep four values, one for each of the two temperatures at
    // each of the two densities.
    s.eos_tables.assign(12, std::vector<double>(4, 0.0));
    s.eos_tables[0] = {2.0, 4.0, 1.5, 3.5};
    s.eos_tables[1] = {1.0e11, 2.0e12, 1.5e11, 2.5e12};     // etotl
    s.eos_tables[4] = {3.0e10, 4.0e11, 2.5e10, 3.5e11};     // entab
    s.eos_tables[5] = {7.0e10, 1.6e12, 1.25e11, 2.15e12};   // eetab
    s.eos_tables[8] = {1.6e8, 1.6e9, 1.6e9, 1.6e10};        // pntab
    s.eos_tables[9] = {3.2e8, 6.4e9, 2.4e9, 5.6e10};        // petab
    // Density outside, temperature inside and groups innermost give the group-fastest order the
    // writers slice by. At n = 1e20 and T = 100 the scale is 0.1, so ross gets 0.5, 0.05, 0.005;
    // at n = 1e21 and T = 10 it is 10, giving 50, 5, 0.5.
    for (double n : s.dens_opc)
        for (double t : s.temp_opc) {
            const double scale = (n / 1.0e20) * (10.0 / t);
            for (double v : {5.0, 0.5, 0.05}) s.ross.push_back(v * scale);
            for (double v : {10.0, 1.0, 0.1}) s.planck_ems.push_back(v * scale);
            for (double v : {10.0, 1.0, 0.1}) s.planck_abs.push_back(v * scale);
        }
    return s;
}

std::string eosopa_text(const eosopa_table_spec& s)
{
    std::string t = s.first_line + "\n" + free_line("generated for the tests");
    // The text before the identifier is 17 characters long, which puts format_id in columns 18-19
    // as the header promises.
    t += s.format_id.empty() ? free_line("no format line") : "      FORMAT_ID  " + s.format_id + "\n";
    for (int i = 4; i <= 17; ++i) t += free_line("header");
    t += text_element_block(s);
    t += std::to_string(s.temp_eos.size()) + "\n" + list(s.temp_eos);
    t += std::to_string(s.dens_eos.size()) + "\n" + list(s.dens_eos);
    t += "0.0\n";
    const std::size_t ng = groups(s);
    if (s.opacity_present > 0) {
        for (int i = 0; i < 4; ++i) t += free_line("opacity grid");
        t += std::to_string(s.temp_opc.size()) + "\n" + list(s.temp_opc);
        t += std::to_string(s.dens_opc.size()) + "\n" + list(s.dens_opc);
        t += std::to_string(written_groups(s)) + "\n" + free_line("group boundaries (eV)") + list(s.group_bounds);
    }
    // The spec keeps the stages of the elements side by side at each grid point, but the text
    // lists one element at a time, so the values are regrouped. With stage counts 7 and 3
    // (num_ion_stages 10), the second element takes indexes 7-9 for the first point and 17-19 for
    // the next. The stage ranges must add up to num_ion_stages.
    if (s.ion_fractions == 1) {
        t += free_line("ion fractions");
        const std::size_t points = s.temp_eos.size() * s.dens_eos.size();
        std::size_t first_stage = 0;
        for (std::size_t e = 0; e < s.lowest_stage.size(); ++e) {
            const std::size_t n = static_cast<std::size_t>(s.highest_stage[e] - s.lowest_stage[e] + 1);
            t += free_line("element");
            std::vector<double> values;
            for (std::size_t p = 0; p < points; ++p)
                for (std::size_t j = 0; j < n; ++j)
                    values.push_back(s.ion_fraction_values[p * static_cast<std::size_t>(s.num_ion_stages) +
                                                           first_stage + j]);
            t += list(values);
            first_stage += n;
        }
    }
    for (int k = 0; k < 12; ++k) {
        // From format 6 on the six derivative tables are left out, heading and all.
        if (is_derivative(k) && s.format > 5) continue;
        t += free_line(eos_names[k]) + list(s.eos_tables[static_cast<std::size_t>(k)]);
        if (k == 0 && s.format == 2)
            for (const auto& table : s.frequency_integrated) t += free_line("frequency integrated") + list(table);
    }
    if (s.opacity_present <= 0) return t;
    // Format 1 writes each opacity as one list over all groups and points; the other formats go
    // point by point.
    if (s.format == 1) {
        t += free_line("Rosseland") + list(s.ross) + free_line("Planck emission") + list(s.planck_ems) +
             free_line("Planck absorption") + list(s.planck_abs);
        return t;
    }
    // Point p runs over temperature first, and its groups start at p * ng. With three groups, p =
    // 2 takes values 6-8, the first temperature at the second density.
    for (std::size_t p = 0; p < s.temp_opc.size() * s.dens_opc.size(); ++p) {
        t += free_line("Rosseland") + list(s.ross, p * ng, ng);
        t += free_line("Planck emission") + list(s.planck_ems, p * ng, ng);
        t += free_line("Planck absorption") + list(s.planck_abs, p * ng, ng);
    }
    return t;
}

std::string eosopa_records(const eosopa_table_spec& s)
{
    records r;
    r.integer(99);
    r.integer(2);
    for (const char* comment : {"Test table, unformatted", "generated for the tests"}) {
        // Comment records are always 80 characters, filled with blanks and without a terminating
        // null, so a comment may have at most 80.
        char line[80];
        std::memset(line, ' ', sizeof line);
        std::memcpy(line, comment, std::strlen(comment));
        r.raw(line, sizeof line);
    }
    r.integer(s.format);
    if (s.format >= 6) {
        r.integer(0);
        r.integer(s.opacity_present);
    }
    if (s.format >= 4) {
        for (int value : {written_elements(s), s.ion_fractions, 0, 0}) r.integer(value);
        if (s.format >= 5) r.integer(0);
        r.integer(s.num_ion_stages);
        // Lowest and highest stage alternate here, element by element, where the text has a line
        // for each. The atoms below are interleaved the same way, so format 7 needs an aux_ids
        // entry for every atomic number.
        for (std::size_t e = 0; e < s.lowest_stage.size(); ++e) {
            r.integer(s.lowest_stage[e]);
            r.integer(s.highest_stage[e]);
        }
        r.integer(s.num_levels);
        for (std::size_t e = 0; e < s.atomic_numbers.size(); ++e) {
            r.integer(s.atomic_numbers[e]);
            if (s.format >= 7) r.integer(s.aux_ids[e]);
            r.real(static_cast<float>(s.fractions[e]));
        }
        if (s.format >= 5) {
            const char ignored[20] = {};
            r.raw(ignored, sizeof ignored);
        }
    }
    r.integer(static_cast<std::int32_t>(s.temp_eos.size()));
    r.reals(s.temp_eos);
    r.integer(static_cast<std::int32_t>(s.dens_eos.size()));
    r.reals(s.dens_eos);
    const std::size_t ng = groups(s);
    if (s.opacity_present > 0) {
        r.integer(static_cast<std::int32_t>(s.temp_opc.size()));
        r.reals(s.temp_opc);
        r.integer(static_cast<std::int32_t>(s.dens_opc.size()));
        r.reals(s.dens_opc);
        r.integer(written_groups(s));
        // Each boundary is a record of its own in double precision, unlike the grids above, which
        // are one record of singles each.
        for (double b : s.group_bounds) r.dbl(b);
    }
    // The array goes out in the spec's own order, without the regrouping by element that the text
    // needs.
    if (s.ion_fractions == 1) r.reals(s.ion_fraction_values);
    for (int k = 0; k < 12; ++k)
        if (!is_derivative(k) || s.format <= 5) r.reals(s.eos_tables[static_cast<std::size_t>(k)]);
    if (s.opacity_present > 0)
        for (std::size_t p = 0; p < s.temp_opc.size() * s.dens_opc.size(); ++p) {
            r.reals(s.ross, p * ng, ng);
            r.reals(s.planck_ems, p * ng, ng);
            r.reals(s.planck_abs, p * ng, ng);
        }
    return r.bytes();
}

std::filesystem::path write_eosopa_text(const std::filesystem::path& path, const eosopa_table_spec& spec)
{
    WriteFileText(path, eosopa_text(spec));
    return path;
}

std::filesystem::path write_eosopa_records(const std::filesystem::path& path, const eosopa_table_spec& spec)
{
    WriteFileText(path, eosopa_records(spec));
    return path;
}

}  // namespace didevod::test
