#pragma once

// The dialog library's string: wide text that converts to LPCWSTR, with a buffer the system
// functions can write into (GetBuffer / ReleaseBuffer), printf-style formatting and loading
// from a module's string table.

#include <cstdarg>
#include <string>

#include "platform/win/windows.h"

#define AFX_API __attribute__((visibility("default")))

class AFX_API CString {
public:
    CString() = default;
    CString(LPCWSTR text) : m_text(text ? text : L"") {}
    CString(LPCWSTR text, int length) : m_text(text ? std::wstring(text, static_cast<std::size_t>(length)) : L"") {}
    CString(wchar_t c, int count = 1) : m_text(static_cast<std::size_t>(count > 0 ? count : 0), c) {}
    CString(const std::wstring& text) : m_text(text) {}

    operator LPCWSTR() const { return m_text.c_str(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    wchar_t GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, wchar_t c) { m_text.at(static_cast<std::size_t>(index)) = c; }
    wchar_t operator[](int index) const { return GetAt(index); }

    CString& operator=(LPCWSTR text) {
        m_text = text ? text : L"";
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(LPCWSTR text) {
        m_text += text ? text : L"";
        return *this;
    }
    CString& operator+=(wchar_t c) {
        m_text += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, LPCWSTR b) { return CString(a.m_text + (b ? b : L"")); }
    friend CString operator+(LPCWSTR a, const CString& b) { return CString((a ? a : L"") + b.m_text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCWSTR b) { return a.m_text == (b ? b : L""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }

    // Like wcscmp and _wcsicmp: below, equal to or above 0.
    int Compare(LPCWSTR text) const;
    int CompareNoCase(LPCWSTR text) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first, int count = -1) const;
    int Find(LPCWSTR text, int start = 0) const;
    int Find(wchar_t c, int start = 0) const;
    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();

    // Formats as swprintf does, except that %s and %c take wide texts and characters, as the
    // system's wide formatting does.
    void Format(LPCWSTR format, ...);
    void FormatV(LPCWSTR format, va_list arguments);

    // String `id` of the module whose resources are current (AfxGetResourceHandle); false,
    // with the string unchanged, when there is none.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE module, UINT id);

    // A buffer of at least `length` characters (and a terminating zero) to write into; the
    // written text is taken with ReleaseBuffer (-1: up to the first zero).
    LPWSTR GetBuffer(int length = 0);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int length = -1);

private:
    std::wstring m_text;
};

AFX_API CString AfxFormatString(LPCWSTR format, ...);
