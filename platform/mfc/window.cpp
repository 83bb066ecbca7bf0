// CCmdTarget and CWnd: window objects bound to handles, and the message dispatch through
// the message maps.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mfc/afx_internal.h"
#include "platform/mfc/afxwin.h"

namespace {

// permanent points at objects bound by Attach and does not own them; temporary owns the objects
// FromHandle makes for handles with no bound object. The mutex is recursive because FromHandle
// holds it while calling FromHandlePermanent, which locks again.
struct Handle_Maps {
    std::recursive_mutex lock;
    std::map<HWND, CWnd*> permanent;
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    std::size_t sweep_at = 64;  // temporaries kept before those of gone windows are dropped
};

Handle_Maps& maps() {
    // Allocated once and never deleted, so it still exists when destructors of static window
    // objects call Detach.
    static Handle_Maps* instance = new Handle_Maps;
    return *instance;
}

// Temporary objects of windows that are gone are dropped once the temporaries have doubled
// since the last sweep: every window is looked at about once for each window made, not once
// for each handle asked for (data exchange asks for one for every control on every key).
void drop_stale_temporaries() {
    auto& temporary = maps().temporary;
    // Runs with the lock held, from FromHandle. Example: at 64 temporaries with 40 windows still
    // alive, the next sweep comes at 80; if only 10 survive, it falls back to 64.
    if (temporary.size() < maps().sweep_at)
        return;
    for (auto it = temporary.begin(); it != temporary.end();)
        it = IsWindow(it->first) ? std::next(it) : temporary.erase(it);
    maps().sweep_at = std::max<std::size_t>(64, 2 * temporary.size());
}

// A message map entry matches the message, the notification code and the control id.
bool entry_matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
    // The id range is inclusive; entries for plain messages carry code and id 0, which is what
    // OnWndMsg looks up.
    return entry.nMessage == message && entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CCmdTarget

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {nullptr}}};
    // The root of every chain: no base map and only the end marker.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    // Walks from this class's map to its bases, so an entry in a derived map wins over one in a
    // base; each entry list must end with AfxSig_end.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
            if (entry_matches(*entry, message, code, id))
                return entry;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra) {
    // OnNotify packs WM_NOTIFY into the high word of code, while WM_COMMAND codes come from
    // HIWORD(wparam) and so have a high word of 0. Only the low 16 bits of the notification and
    // the id are compared.
    const bool notify = HIWORD(static_cast<UINT>(code)) == WM_NOTIFY;
    const UINT message = notify ? WM_NOTIFY : WM_COMMAND;
    const UINT notification = LOWORD(static_cast<UINT>(code));
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, notification, LOWORD(id));
    if (!entry)
        return FALSE;
    if (notify && entry->nSig == AfxSig_NOTIFY) {
        auto* arguments = static_cast<afx_detail::Notify_Arguments*>(extra);
        (this->*entry->pfn.pfn_NOTIFY)(arguments->header, arguments->result);
        return TRUE;
    }
    if (!notify && entry->nSig == AfxSig_v) {
        (this->*entry->pfn.pfn)();
        return TRUE;
    }
    // An entry whose signature does not fit the message kind is not called and counts as
    // unhandled.
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// CWnd: handles

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {nullptr}}};
    // Chains to CCmdTarget, whose map ends the walk.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() {
    // The window itself survives: a subclassed one gets its earlier procedure back, and any other
    // is only dropped from the map.
    if (m_hWnd) {
        if (m_pfnSuper)
            UnsubclassWindow();
        else
            Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(maps().lock);
    auto found = maps().permanent.find(window);
    return found == maps().permanent.end() ? nullptr : found->second;
}

// Returns the bound object if there is one. Otherwise it returns a temporary owned by the map, the
// same object for the same handle until a sweep finds the window gone; callers must not delete it
// or keep it past the window's life.
CWnd* CWnd::FromHandle(HWND window) {
    if (!window)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(maps().lock);
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    drop_stale_temporaries();
    auto& slot = maps().temporary[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(maps().lock);
    // Fails for a null handle, for an object already bound, or for a handle bound to another
    // object. A temporary for the same handle remains, but FromHandle now finds the permanent
    // object first.
    if (!window || m_hWnd || FromHandlePermanent(window))
        return FALSE;
    m_hWnd = window;
    maps().permanent[window] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    std::lock_guard<std::recursive_mutex> guard(maps().lock);
    HWND window = m_hWnd;
    if (window) {
        auto found = maps().permanent.find(window);
        // The entry is removed only if it is this object's, so one object cannot unbind another
        // that holds the same handle.
        if (found != maps().permanent.end() && found->second == this)
            maps().permanent.erase(found);
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    // Attaching before the procedure is swapped means every message reaching afx_window_procedure
    // finds the object; a failed Attach leaves the procedure as it was.
    if (!IsWindow(window) || !Attach(window))
        return FALSE;
    // The earlier procedure is kept for DefWindowProc and for UnsubclassWindow.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&afx_window_procedure)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // A null parent or a missing id answers FALSE.
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // The procedure is put back only while the window exists; the object is unbound either way.
    if (m_pfnSuper && IsWindow(m_hWnd))
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext*) {
    CREATESTRUCTW create{};
    create.lpszClass = class_name;
    create.lpszName = window_name;
    create.style = static_cast<LONG>(style);
    create.x = rect.left, create.y = rect.top, create.cx = rect.right - rect.left, create.cy = rect.bottom - rect.top;
    create.hwndParent = parent ? parent->m_hWnd : nullptr;
    // For a child window, hMenu carries the control id.
    create.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
    create.hInstance = AfxGetInstanceHandle();
    // PreCreateWindow may change any field, including dwExStyle, which starts at 0.
    if (!PreCreateWindow(create))
        return FALSE;
    HWND window = CreateWindowExW(create.dwExStyle, create.lpszClass, create.lpszName, static_cast<DWORD>(create.style),
                                  create.x, create.y, create.cx, create.cy, create.hwndParent, create.hMenu,
                                  create.hInstance, nullptr);
    // Subclassing happens only after CreateWindowExW returns, so messages sent during creation go
    // to the class's procedure and never pass through this object.
    return window && SubclassWindow(window);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW&) { return TRUE; }

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND window = m_hWnd;
    // For a subclassed window, WM_NCDESTROY has already unbound the object through
    // afx_window_procedure, so m_hWnd no longer equals window afterwards.
    const BOOL destroyed = ::DestroyWindow(window);
    // A window whose messages did not come through this object is let go here.
    if (m_hWnd == window)
        Detach();
    return destroyed;
}

// ---------------------------------------------------------------------------------------
// CWnd: the window's functions

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

void CWnd::GetWindowTextW(CString& text) const {
    const int length = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemTextW(int id, CString& text) const {
    HWND control = ::GetDlgItem(m_hWnd, id);
    // A missing control gives an empty text and 0.
    if (!control) {
        text.Empty();
        return 0;
    }
    // FromHandle may make a temporary object for the control.
    FromHandle(control)->GetWindowTextW(text);
    return text.GetLength();
}

int CWnd::MessageBoxW(LPCWSTR text, LPCWSTR caption, UINT type) {
    // A null caption uses the application name, and the box is owned by this window.
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// ---------------------------------------------------------------------------------------
// CWnd: dispatch

BOOL CWnd::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    LRESULT answer = 0;
    BOOL handled = FALSE;
    switch (message) {
    case WM_COMMAND:
        handled = OnCommand(wparam, lparam);
        break;
    case WM_NOTIFY:
        handled = OnNotify(wparam, lparam, &answer);
        break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // The control's own object draws and measures its items.
        HWND control = message == WM_DRAWITEM ? (lparam ? reinterpret_cast<LPDRAWITEMSTRUCT>(lparam)->hwndItem : nullptr)
                                              : ::GetDlgItem(m_hWnd, static_cast<int>(wparam));
        if (CWnd* child = FromHandlePermanent(control); child && child->OnChildNotify(message, wparam, lparam, &answer)) {
            handled = TRUE;
            break;
        }
        [[fallthrough]];
    }
    default: {
        // Any other message is looked up with code and id 0.
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
        if (!entry)
            break;
        handled = TRUE;
        switch (entry->nSig) {
        case AfxSig_b_HELPINFO:
            // The handler's BOOL becomes the message's result.
            answer = (this->*entry->pfn.pfn_b_HELPINFO)(reinterpret_cast<HELPINFO*>(lparam));
            break;
        case AfxSig_v_u_u_SCROLL:
            (this->*entry->pfn.pfn_v_u_u_SCROLL)(LOWORD(wparam), HIWORD(wparam),
                                                dynamic_cast<CScrollBar*>(FromHandlePermanent(reinterpret_cast<HWND>(lparam))));
            break;
        case AfxSig_v_i_DRAW:
            (this->*entry->pfn.pfn_v_i_DRAW)(static_cast<int>(wparam), reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
            // TRUE tells the system the item was drawn; measuring answers the same way.
            answer = TRUE;
            break;
        case AfxSig_v_i_MEASURE:
            (this->*entry->pfn.pfn_v_i_MEASURE)(static_cast<int>(wparam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam));
            answer = TRUE;
            break;
        case AfxSig_v:
            (this->*entry->pfn.pfn)();
            break;
        default:
            // A signature this switch does not know leaves the message unhandled, so WindowProc
            // passes it on.
            handled = FALSE;
            break;
        }
    }
    }
    // The result is written even for an unhandled message, as 0.
    if (result)
        *result = answer;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
    const UINT id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    // A nonzero lparam marks a control's notification, unlike a menu or accelerator command.
    // Returning TRUE swallows it, so it reaches neither the map nor DefWindowProc; that is why
    // loading "xy" in the dialog test added no count.
    if (lparam != 0 && afx_detail::notifications_locked_out(m_hWnd))
        return TRUE;  // a control's notification while UpdateData runs: not dispatched
    return OnCmdMsg(id, code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lparam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lparam);
    if (!header)
        return FALSE;
    afx_detail::Notify_Arguments arguments{header, result};
    // The header and result travel through extra so that a matched notify handler can write its
    // answer into result.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY), &arguments);
}

// The default declines, so draw and measure messages fall back to the parent's own map.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wparam, lparam, &result))
        result = DefWindowProc(message, wparam, lparam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    // A subclassed window's unhandled messages go to the procedure it had before.
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wparam, lparam);
    return ::DefWindowProcW(m_hWnd, message, wparam, lparam);
}

// The base handlers do nothing; OnHelpInfo answers FALSE.
BOOL CWnd::OnHelpInfo(HELPINFO*) { return FALSE; }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {}

LRESULT afx_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    // A window with no bound object gets default processing.
    if (!object)
        return DefWindowProcW(window, message, wparam, lparam);
    const LRESULT result = object->WindowProc(message, wparam, lparam);
    // This runs only if the object is still bound to this window after its own handling.
    // m_pfnSuper is cleared without being restored, since the window is gone, and PostNcDestroy
    // runs last, after which the object is not touched.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        // The window is gone: the object lets go of it.
        object->m_pfnSuper = nullptr;
        object->Detach();
        object->PostNcDestroy();
    }
    return result;
}
