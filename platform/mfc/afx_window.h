#pragma once

// Window objects of the dialog library: message maps, CWnd, CDialog, the control classes
// and data exchange. Included by platform/mfc/afxwin.h (read its usage note first).

#include "platform/mfc/afx_gdi.h"
#include "platform/mfc/afxstr.h"
#include "platform/win/dialogs.h"

#define afx_msg

class CCmdTarget;
class CWnd;
class CScrollBar;
class CDataExchange;
struct CCreateContext;
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW CREATESTRUCT;

// ---------------------------------------------------------------------------------------
// Message maps: a table of entries per class, searched from the most derived class to its
// bases. Each entry names the message (and for WM_COMMAND / WM_NOTIFY the notification code
// and control id), how the handler is called, and the handler.

enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_v,            // void ()                              commands and control notifications
    AfxSig_b_HELPINFO,   // BOOL (HELPINFO*)                     WM_HELP
    AfxSig_v_u_u_SCROLL, // void (UINT code, UINT pos, CScrollBar*)  WM_HSCROLL, WM_VSCROLL
    AfxSig_NOTIFY,       // void (NMHDR*, LRESULT*)              WM_NOTIFY
    AfxSig_v_i_DRAW,     // void (int id, LPDRAWITEMSTRUCT)      WM_DRAWITEM
    AfxSig_v_i_MEASURE,  // void (int id, LPMEASUREITEMSTRUCT)   WM_MEASUREITEM
};

union AFX_MESSAGE_FUNCTION {
    void (CCmdTarget::*pfn)();
    BOOL (CWnd::*pfn_b_HELPINFO)(HELPINFO*);
    void (CWnd::*pfn_v_u_u_SCROLL)(UINT, UINT, CScrollBar*);
    void (CCmdTarget::*pfn_NOTIFY)(NMHDR*, LRESULT*);
    void (CWnd::*pfn_v_i_DRAW)(int, LPDRAWITEMSTRUCT);
    void (CWnd::*pfn_v_i_MEASURE)(int, LPMEASUREITEMSTRUCT);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY), else 0
    UINT nID;      // control id (WM_COMMAND, WM_NOTIFY), else 0
    UINT nLastID;
    UINT_PTR nSig;
    AFX_MESSAGE_FUNCTION pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                       \
protected:                                          \
    static const AFX_MSGMAP* GetThisMessageMap();   \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
        using ThisClass [[maybe_unused]] = theClass;                             \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                  \
    {0, 0, 0, 0, AfxSig_end, {nullptr}}};                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                    \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, static_cast<WORD>(id), static_cast<WORD>(id), AfxSig_v, {.pfn = static_cast<void (CCmdTarget::*)()>(memberFxn)}},
#define ON_CONTROL(code, id, memberFxn)                                   \
    {WM_COMMAND, static_cast<WORD>(code), static_cast<WORD>(id), static_cast<WORD>(id), AfxSig_v, \
     {.pfn = static_cast<void (CCmdTarget::*)()>(memberFxn)}},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn)                                              \
    {WM_NOTIFY, static_cast<WORD>(code), static_cast<WORD>(id), static_cast<WORD>(id), AfxSig_NOTIFY, \
     {.pfn_NOTIFY = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn)}},
#define ON_WM_HELPINFO() \
    {WM_HELP, 0, 0, 0, AfxSig_b_HELPINFO, {.pfn_b_HELPINFO = static_cast<BOOL (CWnd::*)(HELPINFO*)>(&ThisClass::OnHelpInfo)}},
#define ON_WM_HSCROLL()                            \
    {WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u_SCROLL,    \
     {.pfn_v_u_u_SCROLL = static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnHScroll)}},
#define ON_WM_VSCROLL()                            \
    {WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u_SCROLL,    \
     {.pfn_v_u_u_SCROLL = static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnVScroll)}},
#define ON_WM_DRAWITEM()                     \
    {WM_DRAWITEM, 0, 0, 0, AfxSig_v_i_DRAW, \
     {.pfn_v_i_DRAW = static_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(&ThisClass::OnDrawItem)}},
#define ON_WM_MEASUREITEM()                        \
    {WM_MEASUREITEM, 0, 0, 0, AfxSig_v_i_MEASURE, \
     {.pfn_v_i_MEASURE = static_cast<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(&ThisClass::OnMeasureItem)}},

// ---------------------------------------------------------------------------------------

class AFX_API CObject {
public:
    virtual ~CObject() = default;
};

// The exceptions of the data exchange: CUserException when a check failed and the user was
// told, CNotSupportedException when a control is missing.
class AFX_API CException {
public:
    virtual ~CException() = default;
};
class AFX_API CUserException : public CException {};
class AFX_API CNotSupportedException : public CException {};

class AFX_API CCmdTarget : public CObject {
public:
    // Calls the handler of the message map entry for a command or a notification: `code` is
    // the notification code of WM_COMMAND, or for WM_NOTIFY the code in the low word and
    // WM_NOTIFY in the high word (`extra` then points at the NMHDR* and LRESULT* to pass).
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry of the class's maps (most derived first) for the message, code and id.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

class AFX_API CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object bound to a window: the permanent one, or a temporary object of this library
    // (kept until the window is gone); null for null.
    static CWnd* FromHandle(HWND window);
    // The object bound to the window with Attach or SubclassWindow; null when none is.
    static CWnd* FromHandlePermanent(HWND window);
    BOOL Attach(HWND window);
    HWND Detach();
    // Binds the object to a window and routes the window's messages through it (WindowProc),
    // so that e.g. owner-drawn items reach DrawItem. False when the window is not a window or
    // another object holds it.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    virtual BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTW& create);
    virtual BOOL DestroyWindow();

    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    CWnd* SetFocus();
    void SetWindowTextW(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void SetWindowText(LPCWSTR text) { SetWindowTextW(text); }
    int GetWindowTextW(LPWSTR buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
    void GetWindowTextW(CString& text) const;
    void GetWindowText(CString& text) const { GetWindowTextW(text); }
    int GetWindowTextLengthW() const { return ::GetWindowTextLengthW(m_hWnd); }
    int GetWindowTextLength() const { return GetWindowTextLengthW(); }
    void SetDlgItemTextW(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    void SetDlgItemText(int id, LPCWSTR text) { SetDlgItemTextW(id, text); }
    int GetDlgItemTextW(int id, CString& text) const;
    int GetDlgItemText(int id, CString& text) const { return GetDlgItemTextW(id, text); }
    LRESULT SendMessageW(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return ::SendMessageW(m_hWnd, message, wparam, lparam);
    }
    LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return SendMessageW(message, wparam, lparam);
    }
    LRESULT SendDlgItemMessageW(int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wparam, lparam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return SendDlgItemMessageW(id, message, wparam, lparam);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first_id, int last_id, int check_id) {
        ::CheckRadioButton(m_hWnd, first_id, last_id, check_id);
    }
    // A message box owned by this window; titled with the application's name when `caption`
    // is null.
    int MessageBoxW(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) { return MessageBoxW(text, caption, type); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    // A device context for drawing into the window (a picture of it in memory), given back
    // with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Moves data between the controls and the members: TRUE reads the controls, FALSE loads
    // them. False when a check failed (the user was told) or a control is missing.
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    virtual void DoDataExchange(CDataExchange* exchange);

    // The message dispatch: the message map, and for WM_DRAWITEM / WM_MEASUREITEM the
    // control's own object first. Answers whether a handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
    virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
    // A message the parent passes back to the control it is about (owner-drawn items).
    virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual void PostNcDestroy() {}

    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);

    DECLARE_MESSAGE_MAP()

protected:
    WNDPROC m_pfnSuper = nullptr;  // the procedure SubclassWindow replaced
    friend LRESULT afx_window_procedure(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR afx_dialog_procedure(HWND, UINT, WPARAM, LPARAM);
};

// The window procedure of subclassed windows and the dialog procedure of CDialog.
LRESULT afx_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR afx_dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class AFX_API CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR template_name, CWnd* parent = nullptr);

    // Runs the dialog modally (DialogBoxParamW with the user-action source); answers the
    // value given to EndDialog, or -1 when the template cannot be found.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless; false when the template cannot be found.
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCWSTR template_name, CWnd* parent = nullptr);
    using CWnd::Create;

    // Loads the controls (UpdateData(FALSE)); TRUE gives the focus to the first control.
    virtual BOOL OnInitDialog();
    // Reads the controls (UpdateData(TRUE)) and ends the dialog with IDOK; stays open when
    // that fails.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();
    void EndDialog(int result);

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    friend INT_PTR afx_dialog_procedure(HWND, UINT, WPARAM, LPARAM);
    BOOL HandleInitDialog();
};

class AFX_API CStatic : public CWnd {};

class AFX_API CScrollBar : public CWnd {};

class AFX_API CButton : public CWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessageW(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessageW(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class AFX_API CComboBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessageW(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessageW(CB_GETCURSEL)); }
    int SetCurSel(int row) { return static_cast<int>(SendMessageW(CB_SETCURSEL, static_cast<WPARAM>(row))); }
    DWORD_PTR GetItemData(int row) const {
        return static_cast<DWORD_PTR>(SendMessageW(CB_GETITEMDATA, static_cast<WPARAM>(row)));
    }
    int SetItemData(int row, DWORD_PTR data) {
        return static_cast<int>(SendMessageW(CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(data)));
    }
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessageW(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int row, LPCWSTR text) {
        return static_cast<int>(SendMessageW(CB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT row) { return static_cast<int>(SendMessageW(CB_DELETESTRING, row)); }
    void ResetContent() { SendMessageW(CB_RESETCONTENT); }
    int GetLBTextLen(int row) const { return static_cast<int>(SendMessageW(CB_GETLBTEXTLEN, static_cast<WPARAM>(row))); }
    int GetLBText(int row, LPWSTR buffer) const {
        return static_cast<int>(SendMessageW(CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int row, CString& text) const;
    int FindStringExact(int start, LPCWSTR text) const {
        return static_cast<int>(SendMessageW(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCWSTR text) {
        return static_cast<int>(SendMessageW(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }

    // Owner-drawn combo boxes: the owner passes its WM_DRAWITEM and WM_MEASUREITEM on to the
    // combo box's object.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
};

class AFX_API CEdit : public CWnd {
public:
    void LimitText(int count = 0) { SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessageW(EM_GETLIMITTEXT)); }
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCWSTR text, BOOL can_undo = FALSE) {
        SendMessageW(EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
    }
};

class AFX_API CSliderCtrl : public CWnd {
public:
    int GetPos() const { return static_cast<int>(SendMessageW(TBM_GETPOS)); }
    void SetPos(int position) { SendMessageW(TBM_SETPOS, TRUE, position); }
    // The minimum without redrawing, then the maximum with `redraw`.
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetRangeMin(int minimum, BOOL redraw = FALSE) { SendMessageW(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minimum); }
    void SetRangeMax(int maximum, BOOL redraw = FALSE) { SendMessageW(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum); }
    int GetRangeMin() const { return static_cast<int>(SendMessageW(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessageW(TBM_GETRANGEMAX)); }
    void GetRange(int& minimum, int& maximum) const {
        minimum = GetRangeMin();
        maximum = GetRangeMax();
    }
    BOOL SetTicFreq(int frequency) {
        SendMessageW(TBM_SETTICFREQ, static_cast<WPARAM>(frequency));
        return TRUE;
    }
    int SetPageSize(int size) { return static_cast<int>(SendMessageW(TBM_SETPAGESIZE, 0, size)); }
    int GetPageSize() const { return static_cast<int>(SendMessageW(TBM_GETPAGESIZE)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessageW(TBM_SETLINESIZE, 0, size)); }
    int GetLineSize() const { return static_cast<int>(SendMessageW(TBM_GETLINESIZE)); }
};

// ---------------------------------------------------------------------------------------
// Data exchange.

class AFX_API CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate) : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control with that id (remembered as the last one); throws CNotSupportedException
    // when the dialog has none.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // A check failed: the focus goes back to the last control (an edit's text all selected)
    // and CUserException ends the exchange.
    [[noreturn]] void Fail();
};

AFX_API void DDX_Check(CDataExchange* exchange, int id, int& value);
// The group of radio buttons that starts with `id`: the index of the checked one (-1 none).
AFX_API void DDX_Radio(CDataExchange* exchange, int id, int& value);
AFX_API void DDX_Text(CDataExchange* exchange, int id, CString& value);
AFX_API void DDX_Text(CDataExchange* exchange, int id, int& value);
// A combo box's text: reading takes the shown text; loading selects the first row that
// starts with the text, or sets the edit field's text when no row does.
AFX_API void DDX_CBString(CDataExchange* exchange, int id, CString& value);
AFX_API void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
// Binds `control` to the dialog's control on the first exchange (SubclassWindow).
AFX_API void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// Reading: a text longer than `count` characters shows the library's message ("Enter no more
// than <count> characters.") and fails; otherwise, after an edit, sets the edit's limit.
AFX_API void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
AFX_API void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);

// Sets a window's text only when it differs, as the data exchange does.
AFX_API void AfxSetWindowText(HWND window, LPCWSTR text);
