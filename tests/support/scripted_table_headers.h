#pragma once
// Scripted headers of the equation-of-state and opacity tables, for the
// tests of the store of the run input before the table reader exists:
// installed as the store's header reader (set_table_header_reader), it
// answers the header scripted for the file (trailing blanks removed) or a
// header without groups.

#include "engine/opacity/opacity_tables.h"
#include "engine/state/blank_padded_text.h"

#include <map>
#include <string>

namespace scripted {

inline std::map<std::string, eos_opacity_table_header>& table_headers()
{
    static std::map<std::string, eos_opacity_table_header> headers;
    return headers;
}

inline void table_header_reader(std::string_view file, const std::int32_t& /*table*/,
                                eos_opacity_table_header& header)
{
    const auto found = table_headers().find(std::string(without_trailing_blanks(file)));
    header = found == table_headers().end() ? eos_opacity_table_header{} : found->second;
}

// Installs the scripted reader, with no headers, for the life of the object.
struct table_headers_installed {
    table_headers_installed()
    {
        table_headers().clear();
        set_table_header_reader(&table_header_reader);
    }
    ~table_headers_installed()
    {
        set_table_header_reader(nullptr);
        table_headers().clear();
    }
    table_headers_installed(const table_headers_installed&) = delete;
    table_headers_installed& operator=(const table_headers_installed&) = delete;
};

}  // namespace scripted
