/*
 * Copies a configuration text into a fixed-width field in one pass, counting brace depth and
 * writing characters only at depth zero. The destination is blanked first, so the unwritten tail
 * is already padded and a text left open still delivers its kept part before the error is raised.
 */
#include "engine/atomic/config_string.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t config_message_length = 200;

void report_unclosed_group(std::string_view source_field)
{
    std::string message = "Unable to parse configuration string: ";
    message += without_padding(source_field);
    // Pads a short message with blanks or cuts a long one to 200 characters.
    message.resize(config_message_length, ' ');
    raise_engine_error(engine_error_code_phase, message);
}

}  // namespace

void parse_config_string(const int& srclen, const int& dstlen, const int& n, const char* src,
                         char* dst)
{
    const int dst_length = std::max(dstlen, 0);
    // With srclen 14, n = 50 walks 14 characters and n = -1 walks none.
    const int walked = std::clamp(n, 0, std::max(srclen, 0));
    std::memset(dst, ' ', static_cast<std::size_t>(dst_length));

    int depth = 0;
    int kept = 0;
    for (int p = 0; p < walked; ++p) {
        const char c = src[p];
        if (c == '{') {
            ++depth;
        } else if (depth > 0) {
            if (c == '}') --depth;
        } else if (kept < dst_length) {
            dst[kept++] = c;
        }
    }
    if (depth > 0)
        report_unclosed_group(std::string_view(src, static_cast<std::size_t>(std::max(srclen, 0))));
}
