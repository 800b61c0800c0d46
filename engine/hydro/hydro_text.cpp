/*
 * Cleans, pads, joins and looks up names; the lookups clean both sides before comparing, so
 * padding does not matter.
 */
#include "engine/hydro/hydro_text.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_array.h"

std::string clean_name(std::string_view text) {
    return std::string(without_padding(text));
}

bool is_blank_name(std::string_view text) {
    // Only the first character counts: " K" is blank here, although clean_name would keep it.
    return text.empty() || text.front() == ' ' || text.front() == '\0';
}

std::string padded_text(std::string_view text, std::size_t length) {
    std::string padded(text.substr(0, length));
    padded.resize(length, ' ');
    return padded;
}

std::string free_format_message(std::initializer_list<std::string_view> pieces,
                                std::size_t buffer_length) {
    std::string message = " ";
    for (std::string_view piece : pieces) message += piece;
    // The leading blank counts towards the limit: 1030 characters of pieces in a 1024 buffer keep
    // 1023.
    if (message.size() > buffer_length) message.resize(buffer_length);
    return message;
}

std::vector<std::int32_t> find_names(const engine_text_array& table, std::int32_t entries,
                                     std::string_view wanted) {
    const std::string target = clean_name(wanted);
    std::vector<std::int32_t> found;
    // Bounded by the table's extent as well, so too large a count reads nothing beyond it.
    for (std::int32_t j = 1; j <= entries && j <= table.extent(); ++j) {
        if (clean_name(table(j)) == target) found.push_back(j);
    }
    return found;
}

std::int32_t find_name(const engine_text_array& table, std::int32_t entries,
                       std::string_view wanted) {
    const std::vector<std::int32_t> found = find_names(table, entries, wanted);
    // Matches at 2 and 5 give 5.
    return found.empty() ? 0 : found.back();
}
