/*
 * Converts between UTF-16 wide text and either UTF-8 or code page 1252, and compares wide strings
 * without regard to case. Both converters check their arguments, build the whole converted text in
 * memory, then pass it to copy_converted. That call either reports the size needed or copies the
 * text into the caller's buffer. CP_ACP is handled exactly like 1252, and any other code page
 * fails with ERROR_INVALID_PARAMETER.
 */
#include "platform/win/windows.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F; five of those bytes are unassigned.
constexpr char32_t CP1252_HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

// Bytes below 0x80 and from 0xA0 to 0xFF equal their code points, and anything else is looked up
// in the 0x80..0x9F table. So U+20AC gives 0x80, while U+0081 finds no entry and fails.
bool to_cp1252(char32_t c, unsigned char& out) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = static_cast<unsigned char>(c);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i) {
        if (CP1252_HIGH_CONTROLS[i] != 0 && CP1252_HIGH_CONTROLS[i] == c) {
            out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// An unassigned byte such as 0x81 falls through and becomes U+0081, like every byte outside
// 0x80..0x9F.
char32_t from_cp1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && CP1252_HIGH_CONTROLS[b - 0x80] != 0)
        return CP1252_HIGH_CONTROLS[b - 0x80];
    return b;
}

void append_utf8(std::string& out, char32_t c) {
    // Code points past U+10FFFF and surrogate values are written as U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; a malformed or cut one gives U+FFFD and consumes one byte.
char32_t next_utf8(const std::string& text, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the count of continuation bytes: 110xxxxx one, 1110xxxx two,
    // 11110xxx three. A stray continuation byte or a lead of 0xF8 and above gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return lead;
    }
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. For C3 A9 the value starts at 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded again as
        // a new lead.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

// Answers the converted length for an empty output, else copies the text into the output
// when it fits (a text that does not fit is an error, as the system treats it).
template <class Text, class Char>
int copy_converted(const Text& converted, Char* out, int out_size) {
    if (out_size == 0)
        return static_cast<int>(converted.size());
    if (converted.size() > static_cast<std::size_t>(out_size)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), out);
    return static_cast<int>(converted.size());
}

std::size_t wide_length(LPCWSTR text, int length) {
    // A negative length counts the terminator: L"ab" with -1 gives 3, so the null is converted and
    // included in the returned size.
    return length < 0 ? std::wcslen(text) + 1 : static_cast<std::size_t>(length);
}

std::size_t narrow_length(LPCSTR text, int length) {
    return length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
}

}  // namespace

namespace win {

std::string to_utf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        append_utf8(out, static_cast<char32_t>(c));
    return out;
}

std::wstring from_utf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out += static_cast<wchar_t>(next_utf8(text, i));
    return out;
}

}  // namespace win

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR out, int out_size, LPCSTR default_char,
                        BOOL* used_default) {
    if (!text || (out_size < 0) || (out_size > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t count = wide_length(text, length);
    std::string converted;
    // It is cleared first, so it reads FALSE when every character mapped and also when the code
    // page is rejected below.
    if (used_default)
        *used_default = FALSE;
    if (code_page == CP_UTF8) {
        converted = win::to_utf8(std::wstring(text, count));
    } else if (code_page == CP_ACP || code_page == CP_1252) {
        // Only the first character of default_char is used, and without one, unmappable characters
        // become '?'.
        const char replacement = default_char ? *default_char : '?';
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char b;
            if (to_cp1252(static_cast<char32_t>(text[i]), b)) {
                converted += static_cast<char>(b);
            } else {
                converted += replacement;
                if (used_default)
                    *used_default = TRUE;
            }
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return copy_converted(converted, out, out_size);
}

int MultiByteToWideChar(UINT code_page, DWORD, LPCSTR text, int length, LPWSTR out, int out_size) {
    if (!text || (out_size < 0) || (out_size > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t count = narrow_length(text, length);
    std::wstring converted;
    if (code_page == CP_UTF8) {
        converted = win::from_utf8(std::string(text, count));
    } else if (code_page == CP_ACP || code_page == CP_1252) {
        // Every byte maps to exactly one wide character, so this direction never substitutes.
        for (std::size_t i = 0; i < count; ++i)
            converted += static_cast<wchar_t>(from_cp1252(static_cast<unsigned char>(text[i])));
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return copy_converted(converted, out, out_size);
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        // Both sides are lowered before comparing. The loop ends at the first difference, or at a
        // shared terminator, since x == y there. For example, L"Abc" against L"abD" stops at c and
        // d and returns -1.
        const wint_t x = std::towlower(*a), y = std::towlower(*b);
        if (x != y || x == 0)
            return x < y ? -1 : x > y ? 1 : 0;
    }
}
