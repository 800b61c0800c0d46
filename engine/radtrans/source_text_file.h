#pragma once
// What the readers of the radiation sources' files share.
//
// source_text_file: a text file of a radiation source, read line by line: LF or CR LF line
// ends, lines of any length, of which the first record_columns characters
// are kept, blank-padded to that width. Opened read-only; never created.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

class source_text_file {
public:
    static constexpr std::size_t record_columns = 120;

    // False when the file cannot be opened for reading.
    bool open(const std::string& path);
    // The next record into line; false at the end of the file.
    bool next_line(std::string& line);
    void rewind();
    // The 1-based number of the line last read (0 before the first).
    std::int64_t line_number() const { return line_number_; }

private:
    std::ifstream stream_;
    std::int64_t line_number_ = 0;
};

// The path without trailing blanks, cut to at most limit characters, as
// messages show it.
std::string path_for_message(std::string_view path, std::size_t limit);

// The 1-based index of the first energy that breaks strict monotony (the
// direction is that of the first two; equal first two fail at 2), or 0 when
// the n energies are strictly increasing or decreasing.
int first_out_of_order_energy(const double* energies, int n);
