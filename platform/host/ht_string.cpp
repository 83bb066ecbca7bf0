#include "platform/host/ht_string.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {
constexpr std::size_t max_formatted_length = 1u << 20;

bool is_length_modifier(wchar_t c) {
    return c == L'h' || c == L'l' || c == L'L' || c == L'q' || c == L'j' || c == L'z' || c == L't' ||
           c == L'I';
}

// The host's wide formatting reads %s/%c as wide and %S/%C as narrow; the C library's
// wide printf reads %s/%c as narrow. Rewrites a host format into a C library format.
std::wstring to_c_library_format(const wchar_t* format) {
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%') {
            out += *p;
            continue;
        }
        while (*p && std::wcschr(L"-+ #0123456789.*'", *p))
            out += *p++;
        bool has_length = false;
        while (*p && is_length_modifier(*p)) {
            has_length = true;
            out += *p++;
        }
        if (!*p)
            break;
        if (!has_length && (*p == L's' || *p == L'c'))
            out += L'l';
        if (!has_length && (*p == L'S' || *p == L'C'))
            out += static_cast<wchar_t>(*p == L'S' ? L's' : L'c');
        else
            out += *p;
    }
    return out;
}
}  // namespace

HT_String::HT_String(const wchar_t* text) { copy(text); }

void HT_String::copy(const wchar_t* text) { m_text = text ? text : L""; }

void HT_String::concatenate(const wchar_t* text) {
    if (text)
        m_text += text;
}

void HT_String::Format(const wchar_t* format, ...) {
    m_text.clear();
    if (!format)
        return;
    const std::wstring c_format = to_c_library_format(format);
    std::vector<wchar_t> buffer(256);
    while (buffer.size() <= max_formatted_length) {
        va_list arguments;
        va_start(arguments, format);
        int written = std::vswprintf(buffer.data(), buffer.size(), c_format.c_str(), arguments);
        va_end(arguments);
        if (written >= 0) {
            m_text.assign(buffer.data(), static_cast<std::size_t>(written));
            return;
        }
        // -1 is both "too small" and "encoding error"; grow until the limit decides.
        buffer.resize(buffer.size() * 4);
    }
}
