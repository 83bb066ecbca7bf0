// The dialog library's drawing objects.

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/mfc/afxwin.h"

namespace {

// Guards both temporary maps. It is recursive, so a thread that already holds it can lock it
// again.
std::recursive_mutex temporaries_lock;

// Temporary objects for handles made elsewhere, one per handle (of the last kind asked).
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& temporary_objects() {
    // Allocated and never freed, so the map stays usable during static destruction.
    static auto* objects = new std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
    return *objects;
}

std::map<HDC, std::unique_ptr<CDC>>& temporary_dcs() {
    static auto* dcs = new std::map<HDC, std::unique_ptr<CDC>>;
    return *dcs;
}

// Keeps one slot per handle. An object that already casts to T is reused; otherwise the old
// wrapper is detached first, so its destructor does not delete the handle, and a new T takes its
// place. A CBrush slot therefore serves a later CGdiObject request, but not the other way round.
template <typename T>
T* temporary_of(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(temporaries_lock);
    auto& slot = temporary_objects()[handle];
    if (T* existing = dynamic_cast<T*>(slot.get()))
        return existing;
    if (slot)
        slot->Detach();
    auto object = std::make_unique<T>();
    object->Attach(handle);
    T* made = object.get();
    slot = std::move(object);
    return made;
}

}  // namespace

// Deletes whatever handle is still held; calling Detach first keeps the handle alive.
CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // Refuses a null handle, and refuses to replace a handle already held.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // If the system delete fails, the handle is kept.
    if (!::DeleteObject(m_hObject))
        return FALSE;
    m_hObject = nullptr;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return temporary_of<CGdiObject>(object); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return temporary_of<CBrush>(brush); }

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }

CPalette* CPalette::FromHandle(HPALETTE palette) { return temporary_of<CPalette>(palette); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* like, int width, int height) {
    return Attach(::CreateCompatibleBitmap(like ? like->m_hDC : nullptr, width, height));
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return temporary_of<CBitmap>(bitmap); }

CDC::~CDC() {
    // Deletes only device contexts this object created; ones attached through FromHandle are not
    // deleted.
    if (m_owns)
        DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    return TRUE;
}

// Clears ownership too, so the destructor never deletes a detached handle.
HDC CDC::Detach() {
    m_owns = false;
    return std::exchange(m_hDC, nullptr);
}

// Keeps one wrapper per HDC, which later calls reuse until ReleaseDC removes it.
CDC* CDC::FromHandle(HDC dc) {
    if (!dc)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(temporaries_lock);
    auto& slot = temporary_dcs()[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->Attach(dc);
    }
    return slot.get();
}

BOOL CDC::CreateCompatibleDC(CDC* like) {
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(like ? like->m_hDC : nullptr);
    m_owns = m_hDC != nullptr;
    return m_owns;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    const BOOL deleted = ::DeleteDC(m_hDC);
    // The handle is cleared even when the system delete fails.
    m_hDC = nullptr;
    m_owns = false;
    return deleted;
}

// Returns a temporary wrapper for the palette that was selected before.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL force_background) {
    if (!palette)
        return nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, *palette, force_background));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject))) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int which) { return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(which))); }

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return CSize(size);
}

// An opaque ExtTextOutW with no text fills the rectangle with the background color. The previous
// background color is then restored.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    const COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

// Returns the same client-area context as GetDC.
CDC* CWnd::GetWindowDC() { return GetDC(); }

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc)
        return 0;
    HDC handle = dc->m_hDC;
    const int released = ::ReleaseDC(m_hWnd, handle);
    std::lock_guard<std::recursive_mutex> guard(temporaries_lock);
    auto found = temporary_dcs().find(handle);
    // Only the wrapper stored for this handle is removed. It is detached first, so erasing it
    // leaves the released handle alone.
    if (found != temporary_dcs().end() && found->second.get() == dc) {
        dc->Detach();
        temporary_dcs().erase(found);
    }
    return released;
}
