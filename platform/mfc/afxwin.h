#pragma once

// The dialog library as the driver uses it, on the Windows stand-in:
// - the application object of a module and the module state through which a module finds its
//   own instance and resources (AFX_MANAGE_STATE), the library's message box;
// - windows and dialogs: CWnd (a window object bound to a window handle), CDialog (DoModal
//   runs the dialog modally, fed by the user-action source of platform/win/user_actions.h;
//   Create makes it modeless), message maps, data exchange (UpdateData, DDX_* and DDV_*),
//   and the control classes CButton, CComboBox, CEdit, CSliderCtrl, CStatic;
// - CString (platform/mfc/afxstr.h), CFileDialog (platform/mfc/afxdlgs.h).
//
// A dialog class, as the driver writes one:
//
//   class CDlgExample : public CDialog {
//   public:
//       explicit CDlgExample(CWnd* parent = nullptr) : CDialog(IDD_EXAMPLE, parent) {}
//   protected:
//       void DoDataExchange(CDataExchange* pDX) override {
//           CDialog::DoDataExchange(pDX);
//           DDX_Check(pDX, IDC_APPLY, m_bApply);
//           DDX_Text(pDX, IDC_VALUE, m_strValue);
//           DDV_MaxChars(pDX, m_strValue, 3);
//       }
//       BOOL OnInitDialog() override;   // calls CDialog::OnInitDialog first
//       void OnOK() override;           // CDialog::OnOK reads the controls and ends with IDOK
//       afx_msg void OnBnClickedApply();
//       afx_msg void OnCbnSelchangeList();
//       afx_msg BOOL OnHelpInfo(HELPINFO* info);
//       afx_msg void OnNMCustomdrawSlider(NMHDR* header, LRESULT* result);
//       DECLARE_MESSAGE_MAP()
//       int m_bApply = 0;
//       CString m_strValue;
//   };
//
//   BEGIN_MESSAGE_MAP(CDlgExample, CDialog)
//       ON_BN_CLICKED(IDC_APPLY, &CDlgExample::OnBnClickedApply)
//       ON_CBN_SELCHANGE(IDC_LIST, &CDlgExample::OnCbnSelchangeList)
//       ON_WM_HELPINFO()
//       ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER, &CDlgExample::OnNMCustomdrawSlider)
//   END_MESSAGE_MAP()
//
// The dialog's template is looked up in the module whose resources are current
// (AfxGetResourceHandle), else in the module's own instance: a module that switched to its
// own state with AFX_MANAGE_STATE(AfxGetStaticModuleState()) shows its own dialogs.
//
// As in the real library, control notifications (WM_COMMAND from a control) that arrive
// while UpdateData runs on the dialog are not dispatched, and UpdateData(FALSE) sets a
// control's text only when it differs, so loading the controls does not run the edits'
// handlers again.

#include <string>

#include "platform/mfc/afxstr.h"
#include "platform/win/dialogs.h"
#include "platform/win/windows.h"

class CWinApp;

// What the dialog library knows of one module: its instance, where its resources come
// from, and its application object.
struct AFX_API AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The module state that is current on this thread: the one a module switched to with
// AFX_MANAGE_STATE, else the program's.
AFX_API AFX_MODULE_STATE* AfxGetModuleState();
// The state of the module that contains the address (made on first use).
AFX_API AFX_MODULE_STATE* AfxGetModuleStateOf(const void* address_in_module);
// The calling module's own state. Defined by the library's static part, which every module
// that has an application object links (platform_mfc_module), so that each module answers
// its own.
AFX_MODULE_STATE* AfxGetStaticModuleState();

AFX_API CWinApp* AfxGetApp();
AFX_API HINSTANCE AfxGetInstanceHandle();
AFX_API HINSTANCE AfxGetResourceHandle();
AFX_API void AfxSetResourceHandle(HINSTANCE module);
// The module that holds a resource: the current resource module when it has it, else the
// current module's own instance; the resource module when neither has it.
AFX_API HINSTANCE AfxFindResourceHandle(LPCWSTR name, UINT type);
// Loads a library as LoadLibraryW does.
AFX_API HINSTANCE AfxLoadLibrary(LPCWSTR name);

// Makes a module state current for the lifetime of the object and restores the previous one.
class AFX_API AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 _afx_managed_state(state)

// The application object of a module. Constructing it announces the module to the library;
// when the module is loaded the library calls InitInstance (a false answer makes the load
// fail) and, before it is unloaded, ExitInstance.
class AFX_API CWinApp {
public:
    explicit CWinApp(LPCWSTR app_name = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    // The title of the library's message boxes: the name given at construction, else the
    // module's file name without its extension.
    LPCWSTR m_pszAppName = nullptr;

private:
    static BOOL module_entry(HINSTANCE module, DWORD reason, void* context);
    std::wstring m_app_name;
};

// The library's message box: titled with the application's name, owned by the active window
// (the innermost running modal dialog).
AFX_API int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);
// The application's name as the message boxes show it.
AFX_API LPCWSTR AfxGetAppName();

#include "platform/mfc/afx_window.h"
