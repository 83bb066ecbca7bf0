/*
 * Locates elements of the zero-terminated definitions text by a byte search for their literal
 * tags; ExtractElement takes the offsets FindElement reports and copies the inner text out.
 */
#include "ui/definition_scanner.h"

#include <string.h>  // memmem

#include <climits>
#include <cstring>
#include <string_view>

namespace {

// The offset of the first occurrence of `tag` in `text` at or after `from`, or npos.
std::size_t FindTag(std::string_view text, const char* tag, std::size_t from)
{
    // Only the bytes from `from` onward are searched, without the terminating zero; callers keep
    // `from` below the text length.
    const void* found = memmem(text.data() + from, text.size() - from, tag, std::strlen(tag));
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

}  // namespace

int FindElement(const char* text, const char* open_tag, const char* close_tag, int start, int* begin, int* end)
{
    const std::string_view whole(text);
    // Offsets are ints; a text they cannot address holds no element we could report.
    if (start < 0 || whole.size() > static_cast<std::size_t>(INT_MAX))
        return -1;
    const auto from = static_cast<std::size_t>(start);
    if (from >= whole.size())
        return -1;

    const std::size_t open_at = FindTag(whole, open_tag, from);
    if (open_at == std::string_view::npos)
        return -1;
    const std::size_t inner = open_at + std::strlen(open_tag);
    if (inner >= whole.size())
        return -1;
    const std::size_t close_at = FindTag(whole, close_tag, inner);
    if (close_at == std::string_view::npos)
        return -1;

    *begin = static_cast<int>(inner);
    *end = static_cast<int>(close_at);
    // For "<a>12</a>" and the open tag "<a>", the open tag is at 0, the inner text starts at 3 and
    // the close tag is at 5, so begin is 3 and end is 5.
    return 0;
}

int ExtractElement(const char* text, const char* open_tag, const char* close_tag, int start, int* begin, int* end,
                   char* out, std::size_t out_size)
{
    int found_begin = 0;
    int found_end = 0;
    if (FindElement(text, open_tag, close_tag, start, &found_begin, &found_end) != 0)
        return -1;
    const auto length = static_cast<std::size_t>(found_end - found_begin);
    // The zero needs a byte too: an inner text of 99 bytes fits a 100-byte buffer, and one of 100
    // does not.
    if (length >= out_size)
        return -1;

    std::memcpy(out, text + found_begin, length);
    out[length] = '\0';
    *begin = found_begin;
    *end = found_end;
    return 0;
}
