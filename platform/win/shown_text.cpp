#include "platform/win/shown_text.h"

#include <cstdint>

namespace {

// What stands for a character between the quotes: the character itself, or its escape. The
// controls of both ranges (C0 with DEL, C1) and the Unicode line and paragraph separators
// would break a line or steer a terminal; code units that are no character at all are
// escaped as well.
std::wstring shown_character(wchar_t c)
{
    switch (c) {
    case L'"': return L"\\\"";
    case L'\\': return L"\\\\";
    case L'\b': return L"\\b";
    case L'\f': return L"\\f";
    case L'\n': return L"\\n";
    case L'\r': return L"\\r";
    case L'\t': return L"\\t";
    default: break;
    }
    const auto code = static_cast<std::uint32_t>(c);
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
    const bool no_character = (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
    if (!control && !no_character)
        return std::wstring(1, c);
    if (no_character && code > 0xFFFF)
        return L"\\uFFFD";
    constexpr wchar_t DIGITS[] = L"0123456789ABCDEF";
    std::wstring escape = L"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        escape += DIGITS[(code >> shift) & 0xF];
    return escape;
}

}  // namespace

namespace win {

std::wstring shown_text(std::wstring_view text)
{
    std::wstring shown = L"\"";
    std::size_t width = 0;
    for (const wchar_t c : text) {
        const std::wstring piece = shown_character(c);
        if (width + piece.size() > SHOWN_TEXT_MAX)
            return shown + L"...\" (" + std::to_wstring(text.size()) + L" characters)";
        shown += piece;
        width += piece.size();
    }
    return shown + L"\"";
}

std::string shown_utf8_text(std::string_view text)
{
    return to_utf8(shown_text(from_utf8(std::string(text))));
}

}  // namespace win
