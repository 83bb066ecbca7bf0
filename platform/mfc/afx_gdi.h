#pragma once

// The dialog library's drawing objects over the GDI of platform/win/gdi.h: CDC (a device
// context), CGdiObject with CBrush, CPalette and CBitmap, and the geometry helpers CRect,
// CPoint and CSize. Included by platform/mfc/afxwin.h.
//
// FromHandle answers a temporary object for a handle made elsewhere (the device context of
// an owner-draw request, say); a temporary object never deletes its handle. An object that
// made its handle (CreateSolidBrush, CreatePalette, CreateCompatibleDC) deletes it when it
// is destroyed, unless it was detached.

#include "platform/mfc/afxstr.h"
#include "platform/win/gdi.h"

class CObject;

class AFX_API CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
};

class AFX_API CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
    CSize(const SIZE& size) : SIZE(size) {}
};

class AFX_API CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void DeflateRect(int x, int y) { left += x, top += y, right -= x, bottom -= y; }
    void InflateRect(int x, int y) { DeflateRect(-x, -y); }
    void OffsetRect(int x, int y) { left += x, right += x, top += y, bottom += y; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class AFX_API CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    // Deletes the handle (DeleteObject) and lets go of it; false when there is none or GDI
    // refuses (the object is still selected into a device context).
    BOOL DeleteObject();
    // A temporary object for a handle; null for null.
    static CGdiObject* FromHandle(HGDIOBJ object);
};

class AFX_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};

class AFX_API CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    int GetEntryCount() const { return static_cast<int>(::GetPaletteEntries(*this, 0, 0, nullptr)); }
    UINT GetPaletteEntries(UINT first, UINT count, LPPALETTEENTRY entries) const {
        return ::GetPaletteEntries(*this, first, count, entries);
    }
    static CPalette* FromHandle(HPALETTE palette);
};

class CDC;

class AFX_API CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* like, int width, int height);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap);
};

class AFX_API CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    // A temporary object for a device context made elsewhere; null for null.
    static CDC* FromHandle(HDC dc);

    // A memory device context like `like` (the screen for null); deleted with DeleteDC or
    // when the object is destroyed.
    BOOL CreateCompatibleDC(CDC* like);
    BOOL DeleteDC();

    // Answer the object selected before, as a (temporary) object.
    CPalette* SelectPalette(CPalette* palette, BOOL force_background);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int which);

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, LPINT widths = nullptr) {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, widths);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT widths = nullptr) {
        return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), widths);
    }
    BOOL ExtTextOutW(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, LPINT widths = nullptr) {
        return ExtTextOut(x, y, options, rect, text, count, widths);
    }
    BOOL TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

private:
    bool m_owns = false;  // made by CreateCompatibleDC
};
