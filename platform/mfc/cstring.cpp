/*
 * Wraps a std::wstring as a CString whose comparisons, substrings, searches, case changes and
 * trimming clamp out-of-range arguments instead of failing. Format and FormatV rewrite the format
 * so %s and %c read wide arguments, then retry vswprintf in a buffer that grows fourfold.
 * LoadString reads a string resource as UTF-8 and stores the converted text. GetBuffer,
 * GetBufferSetLength and ReleaseBuffer expose the storage for direct writes, and must be called in
 * that order: get, write, then release.
 */
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "platform/mfc/afxwin.h"

namespace {

// Collapses wcscmp's result to -1, 0 or 1, so callers can compare against exact values.
int sign_of(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// The system's wide formatting reads %s and %c as wide; the C library's as narrow.
std::wstring wide_conversions(LPCWSTR format) {
    std::wstring converted;
    for (const wchar_t* p = format; *p; ++p) {
        converted += *p;
        if (*p != L'%')
            continue;
        // A doubled %% is copied whole, so its second % is not taken as the start of a new
        // conversion.
        if (p[1] == L'%') {
            converted += *++p;
            continue;
        }
        // Flags, width, precision: copied as they are.
        while (p[1] && std::wcschr(L"-+ #0123456789.*", p[1]))
            converted += *++p;
        // For example "%-5s" becomes "%-5ls". A length letter between the width and the conversion
        // stops the scan, so that conversion is left as it is.
        if (p[1] == L's' || p[1] == L'c')
            converted += L'l';
    }
    return converted;
}

}  // namespace

// A null text compares as empty. For example "b" against "a" gives 1.
int CString::Compare(LPCWSTR text) const { return sign_of(std::wcscmp(m_text.c_str(), text ? text : L"")); }

int CString::CompareNoCase(LPCWSTR text) const {
    const wchar_t* a = m_text.c_str();
    const wchar_t* b = text ? text : L"";
    // Stops at the first pair that still differs after lowering, or at a shared terminator. For
    // example "abc" against "ABD" stops at c and d and returns -1.
    for (;; ++a, ++b) {
        const wint_t x = std::towlower(*a), y = std::towlower(*b);
        if (x != y || !x)
            return x < y ? -1 : x > y ? 1 : 0;
    }
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, static_cast<std::size_t>(std::clamp(count, 0, GetLength()))));
}

CString CString::Right(int count) const {
    const int n = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<std::size_t>(n)));
}

// The start is clamped into the string and a negative count means to the end. For example
// "abcdef".Mid(4, 5) gives first 4, rest 2, n 2, so "ef".
CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    const int rest = GetLength() - first;
    const int n = count < 0 ? rest : std::min(count, rest);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
}

int CString::Find(LPCWSTR text, int start) const {
    // A start equal to the length is allowed, so searching for an empty text there returns the
    // length.
    if (!text || start < 0 || start > GetLength())
        return -1;
    const std::size_t at = m_text.find(text, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(wchar_t c, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    const std::size_t at = m_text.find(c, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
    for (wchar_t& c : m_text)
        c = static_cast<wchar_t>(std::towupper(c));
    return *this;
}

CString& CString::MakeLower() {
    for (wchar_t& c : m_text)
        c = static_cast<wchar_t>(std::towlower(c));
    return *this;
}

// Trailing blanks are removed first, then every leading blank is erased in one call.
CString& CString::Trim() {
    const auto blank = [](wchar_t c) { return std::iswspace(c) != 0; };
    while (!m_text.empty() && blank(m_text.back()))
        m_text.pop_back();
    std::size_t first = 0;
    while (first < m_text.size() && blank(m_text[first]))
        ++first;
    m_text.erase(0, first);
    return *this;
}

void CString::Format(LPCWSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(LPCWSTR format, va_list arguments) {
    // A null format yields an empty string rather than an error.
    if (!format) {
        m_text.clear();
        return;
    }
    const std::wstring converted = wide_conversions(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        // vswprintf consumes the list, so each attempt formats from a fresh copy and the caller's
        // list stays usable.
        va_copy(copy, arguments);
        const int written = std::vswprintf(buffer.data(), buffer.size(), converted.c_str(), copy);
        va_end(copy);
        // vswprintf returns a negative count when the output does not fit. The buffer then grows
        // 256, 1024, 4096 and so on, and the text is cleared once an attempt at 1048576 characters
        // still fails.
        if (written >= 0) {
            m_text.assign(buffer.data(), static_cast<std::size_t>(written));
            return;
        }
        if (buffer.size() >= (1u << 20)) {  // a format that never fits (or fails): nothing
            m_text.clear();
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CString::LoadString(UINT id) { return LoadString(AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_STRING), id); }

BOOL CString::LoadString(HINSTANCE module, UINT id) {
    win::Resource resource = win::find_resource(module, RT_STRING, id);
    // A missing resource returns FALSE and leaves the current text unchanged.
    if (!resource.data)
        return FALSE;
    m_text = win::from_utf8(std::string(reinterpret_cast<const char*>(resource.data), resource.size));
    return TRUE;
}

// Grows the storage but never shrinks it. The returned pointer stays valid only until the string
// next changes length.
LPWSTR CString::GetBuffer(int length) {
    if (length > GetLength())
        m_text.resize(static_cast<std::size_t>(length));
    return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

// A negative length cuts at the first null the caller wrote. Otherwise the string is cut to that
// length, capped at its current length.
void CString::ReleaseBuffer(int length) {
    if (length < 0)
        m_text.resize(std::wcslen(m_text.c_str()));
    else
        m_text.resize(static_cast<std::size_t>(std::min(length, GetLength())));
}

// Works like Format, but returns a new string instead of changing one.
CString AfxFormatString(LPCWSTR format, ...) {
    CString text;
    va_list arguments;
    va_start(arguments, format);
    text.FormatV(format, arguments);
    va_end(arguments);
    return text;
}
