#pragma once

#include <cstddef>
#include <string>

#include "platform/host/ht_api.h"

// The host's wide text. A plain value: copying an HT_String copies its text.
class HT_API HT_String {
public:
    HT_String() = default;
    // A null text gives the empty string.
    HT_String(const wchar_t* text);  // NOLINT: implicit like the host's own

    // Replaces the text; null empties it.
    void copy(const wchar_t* text);
    // Appends a text; null appends nothing.
    void concatenate(const wchar_t* text);
    // printf-style formatting with the wide conventions of the host's platform: %s and %c
    // take wide arguments, %S and %C narrow ones. A format that cannot be expanded (an
    // encoding error, or a result above 1 MiB characters) leaves the string empty.
    void Format(const wchar_t* format, ...);

    // The text, never null, zero-terminated; valid until the string changes.
    const wchar_t* text() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }

    bool operator==(const HT_String& other) const { return m_text == other.m_text; }
    bool operator==(const wchar_t* other) const { return m_text == (other ? other : L""); }

private:
    std::wstring m_text;
};
