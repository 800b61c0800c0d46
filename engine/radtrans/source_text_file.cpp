// Reading helpers of the radiation sources' files.

#include "engine/radtrans/source_text_file.h"

bool source_text_file::open(const std::string& path)
{
    stream_.open(path, std::ios::in | std::ios::binary);
    return stream_.is_open();
}

bool source_text_file::next_line(std::string& line)
{
    if (!std::getline(stream_, line)) return false;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(record_columns, ' ');
    return true;
}

void source_text_file::rewind()
{
    stream_.clear();
    stream_.seekg(0);
    line_number_ = 0;
}

std::string path_for_message(std::string_view path, std::size_t limit)
{
    const std::size_t end = path.find_last_not_of(' ');
    const std::string_view trimmed = end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
    return std::string(trimmed.substr(0, limit));
}

int first_out_of_order_energy(const double* energies, int n)
{
    if (n < 2) return 0;
    const bool increasing = energies[1] > energies[0];
    for (int i = 1; i < n; ++i) {
        const bool continues = increasing ? energies[i] > energies[i - 1] : energies[i] < energies[i - 1];
        if (!continues) return i + 1;
    }
    return 0;
}
