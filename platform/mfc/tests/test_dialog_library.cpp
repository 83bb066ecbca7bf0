// The dialog library's dialogs: message maps, data exchange and the modal loop, driven
// through the user-action source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/afxdlgs.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/user_actions.h"

namespace {

// Resource id of the template both test dialogs open; 999 further down is an id with no template.
constexpr UINT CONTROLS_DIALOG = 300;
// Control ids in the template; the radio group starts at RADIO_FIRST, and SLIDER's id 17 is what
// shows up in the "released 17" entry.
constexpr int CHECK = 10, RADIO_FIRST = 11, ASK = 13, LIST = 14, EDIT = 16, SLIDER = 17;

using win::User_Action;

// Each handler records its event in calls, so the tests compare the order of initialisation,
// notifications and closing against a list.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* parent = nullptr) : CDialog(CONTROLS_DIALOG, parent) {}

    // Loaded checked, so the first click in a test unchecks the box and records "check 0".
    int m_bCheck = 1;
    // Index within the radio group counted from RADIO_FIRST; no test clicks a radio, so it reads
    // back as 1.
    int m_nRadio = 1;
    // Two characters against a limit of 3, so one more typed character fits.
    CString m_strEdit = L"ab";
    // Selects "Beta" when loaded, which only works because OnInitDialog adds the rows first.
    CString m_strList = L"Beta";
    // Bound by DDX_Control, so these are the controls' permanent objects while the dialog is open
    // and are let go when it closes.
    CComboBox m_list;
    CSliderCtrl m_slider;

    std::vector<std::string> calls;
    // Counts only EN_UPDATE notifications that reached the handler; those raised while UpdateData
    // runs are not dispatched.
    int edit_updates = 0;
    // What OnHelpInfo answers for WM_HELPINFO.
    BOOL help_answer = TRUE;

protected:
    // Runs both ways: on opening it loads members into controls and DDV_MaxChars caps typing at 3;
    // on OK it reads them back and DDV_MaxChars fails for a longer text, showing the library's
    // message.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Check(pDX, CHECK, m_bCheck);
        DDX_Radio(pDX, RADIO_FIRST, m_nRadio);
        // DDX_Control binds m_list and m_slider for the handlers and for SetRange in OnInitDialog.
        DDX_Control(pDX, LIST, m_list);
        DDX_CBString(pDX, LIST, m_strList);
        DDX_Control(pDX, SLIDER, m_slider);
        DDX_Text(pDX, EDIT, m_strEdit);
        DDV_MaxChars(pDX, m_strEdit, 3);
    }

    // Rows are added before the base runs data exchange so DDX_CBString can find "Beta"; the
    // slider range is set after, once m_slider is bound.
    BOOL OnInitDialog() override {
        calls.push_back("init");
        // The controls are filled before the base loads them from the members.
        for (const wchar_t* row : {L"Alpha", L"Beta", L"Gamma"})
            SendDlgItemMessageW(LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        CDialog::OnInitDialog();
        m_slider.SetRange(-5, 5, TRUE);
        return TRUE;
    }
    // Records "ok" before the base validates, so a press whose data exchange fails still appears
    // while the dialog stays open.
    void OnOK() override {
        calls.push_back("ok");
        CDialog::OnOK();
    }
    // Reached by the Cancel key, Escape and a script that runs out; records before the dialog
    // closes.
    void OnCancel() override {
        calls.push_back("cancel");
        CDialog::OnCancel();
    }
    // The state is read after the click has already toggled it.
    afx_msg void OnBnClickedCheck() { calls.push_back("check " + std::to_string(IsDlgButtonChecked(CHECK))); }
    // One click checks three things: an UpdateData round trip keeps the caret, a message box
    // answer comes back, and only a direct text change reaches OnEnUpdateEdit.
    afx_msg void OnBnClickedAsk() {
        // Loading a text the edit already holds leaves the edit (and its caret) alone.
        UpdateData(TRUE);
        UpdateData(FALSE);
        DWORD caret = 0;
        // EM_GETSEL stores the selection start through wParam: after "c" is typed at the end of
        // "ab" it is 3, and the reload leaves it at 3.
        SendDlgItemMessageW(EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        calls.push_back("caret " + std::to_string(caret));
        // Owned by the dialog's window; IDCANCEL is 2, giving "asked 2".
        const int answer = MessageBoxW(L"Go on?", L"Question", MB_OKCANCEL);
        calls.push_back("asked " + std::to_string(answer));
        // Loading the controls runs no control handler; setting a text directly does.
        m_strEdit = L"xy";
        // The EN_UPDATE raised by loading "xy" arrives while notifications are locked out, so
        // edit_updates stays 1.
        UpdateData(FALSE);
        calls.push_back("updates after loading " + std::to_string(edit_updates));
        // Outside UpdateData the notification is dispatched, taking edit_updates to 2.
        SetDlgItemTextW(EDIT, L"z");
        calls.push_back("updates after setting " + std::to_string(edit_updates));
    }
    // GetCurSel gives the new row's index, 2 for "Gamma".
    afx_msg void OnCbnSelchangeList() { calls.push_back("selchange " + std::to_string(m_list.GetCurSel())); }
    afx_msg void OnEnUpdateEdit() { ++edit_updates; }
    afx_msg BOOL OnHelpInfo(HELPINFO* info) {
        // iCtrlId is the control that had focus when help was asked for: CHECK (10) after its
        // click.
        calls.push_back("help " + std::to_string(info->iCtrlId));
        return help_answer;
    }
    afx_msg void OnNMReleasedcaptureSlider(NMHDR* header, LRESULT* result) {
        // idFrom is the slider's id, and GetPos already holds the dragged position; the result
        // written here goes back through OnNotify.
        calls.push_back("released " + std::to_string(header->idFrom) + " at " + std::to_string(m_slider.GetPos()));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Each entry ties a notification from one control id to a handler; the map chains to CDialog's,
// and ON_WM_HELPINFO matches WM_HELPINFO with code and id 0.
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_BN_CLICKED(CHECK, &CTestDialog::OnBnClickedCheck)
    ON_BN_CLICKED(ASK, &CTestDialog::OnBnClickedAsk)
    ON_CBN_SELCHANGE(LIST, &CTestDialog::OnCbnSelchangeList)
    ON_EN_UPDATE(EDIT, &CTestDialog::OnEnUpdateEdit)
    ON_WM_HELPINFO()
    ON_NOTIFY(NM_RELEASEDCAPTURE, SLIDER, &CTestDialog::OnNMReleasedcaptureSlider)
END_MESSAGE_MAP()

class Dialog_Library : public ::testing::Test {
protected:
    // Each test starts with an empty action queue and nothing recorded.
    void SetUp() override { win::reset_user_actions(); }
    // Clears the queue again and forgets the windows the test left behind.
    void TearDown() override {
        win::reset_user_actions();
        win::forget_windows();
    }
};

// A full OK round: each action's handler in order, then the members read back from the controls.
TEST_F(Dialog_Library, OpeningLoadsTheMembersAndOkReadsTheControlsBack) {
    CTestDialog dialog;
    // The edit takes three characters: the "d" does not fit.
    win::queue_actions({User_Action::click(CHECK), User_Action::select_row(LIST, 2), User_Action::type_text(EDIT, L"cd", 0),
                        User_Action::drag_slider(SLIDER, 3), User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // check 0 because m_bCheck loaded 1; selchange 2 is the row index of "Gamma"; "released 17 at
    // 3" is SLIDER's id and the dragged position.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "check 0", "selchange 2", "released 17 at 3", "ok"}));
    EXPECT_EQ(dialog.m_bCheck, 0);
    EXPECT_EQ(dialog.m_nRadio, 1);
    EXPECT_EQ(dialog.m_strList, L"Gamma");
    // Typing "cd" at position 0 of "ab" under a 3-character limit keeps only "c", giving "cab".
    EXPECT_EQ(dialog.m_strEdit, L"cab");
    EXPECT_EQ(dialog.m_hWnd, nullptr);           // the window is gone and the object let go of it
    // The child object bound by DDX_Control is let go too.
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
    // No queued action failed.
    EXPECT_FALSE(win::script_failure());
}

TEST_F(Dialog_Library, ATextOverItsLimitShowsTheLibrarysMessageAndKeepsTheDialogOpen) {
    CTestDialog dialog;
    // The program may set a text past the typing limit; reading it back then fails.
    dialog.m_strEdit = L"abcd";
    // The first OK fails validation and raises the library's box, which is answered IDOK; a
    // backspace cuts "abcd" to "abc", and the second OK closes the dialog.
    win::queue_actions({User_Action::press(win::Dialog_Key::ok), User_Action::answer_message_box(IDOK),
                        User_Action::type_text(EDIT, L"\b"), User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto boxes = win::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The message names the limit given to DDV_MaxChars.
    EXPECT_EQ(boxes[0].text, L"Enter no more than 3 characters.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    // Both presses appear, though only the second closed the dialog, because OnOK records before
    // the base validates.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "ok", "ok"}));
    EXPECT_EQ(dialog.m_strEdit, L"abc");
}

TEST_F(Dialog_Library, NotificationsWhileTheControlsLoadAreNotDispatched) {
    CTestDialog dialog;
    win::queue_actions({User_Action::type_text(EDIT, L"c"), User_Action::click(ASK),
                        User_Action::answer_message_box(IDCANCEL), User_Action::press(win::Dialog_Key::cancel)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.edit_updates, 2);  // the typed key and the text set directly
    // caret 3 comes from "c" typed after "ab"; updates after loading stays 1 because loading
    // dispatches no notification.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "caret 3", "asked 2", "updates after loading 1",
                                                      "updates after setting 2", "cancel"}));
    const auto boxes = win::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Question");
    EXPECT_NE(boxes[0].owner, nullptr);  // owned by the dialog
}

TEST_F(Dialog_Library, HelpKeyReachesTheHelpHandlerAndEscapeTheCancelOverride) {
    CTestDialog dialog;
    win::queue_actions({User_Action::click(CHECK), User_Action::press(win::Dialog_Key::help),
                        User_Action::press(win::Dialog_Key::escape)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // help 10 because focus sits on CHECK after its click; Escape goes through the OnCancel
    // override.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "check 0", "help 10", "cancel"}));
    // Cancel reads nothing back.
    EXPECT_EQ(dialog.m_bCheck, 1);
}

// With no actions queued, the modal loop cancels as a user would and reports that the script ran
// out.
TEST_F(Dialog_Library, ActionsThatRunOutCancelThroughTheDialog) {
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "cancel"}));
    EXPECT_TRUE(win::script_ran_out());
}

TEST_F(Dialog_Library, ATemplateMissingFromTheResourceModuleComesFromTheModuleItself) {
    // A language module without dialogs is the resource module; the dialog still opens
    // from the module's own resources.
    HMODULE language = LoadLibraryW(win::from_utf8(PLAIN_MODULE_PATH).c_str());
    ASSERT_NE(language, nullptr);
    // The previous handle is put back before the module is freed, so later lookups never use a
    // freed module.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(language);
    // The language module lacks template 300, so the lookup falls back to the instance handle.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(CONTROLS_DIALOG), RT_DIALOG), AfxGetInstanceHandle());
    CTestDialog dialog;
    win::queue_actions({User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetResourceHandle(previous);
    FreeLibrary(language);
}

TEST_F(Dialog_Library, AMissingTemplateAnswersMinusOne) {
    // No template 999 exists, so DoModal answers -1 without running any handler.
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
}

// A dialog whose "Ask" button runs a file dialog, as Export and Import do.
class CFileChoosingDialog : public CDialog {
public:
    CFileChoosingDialog() : CDialog(CONTROLS_DIALOG) {}
    // FALSE makes the CFileDialog a save dialog.
    BOOL open = FALSE;
    // Together these make the value 6 checked below: OFN_OVERWRITEPROMPT is 0x2 and
    // OFN_HIDEREADONLY is 0x4.
    DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // What the file dialog's DoModal answered; the texts below capture its choice after it closes.
    INT_PTR answer = 0;
    CString path, name, extension, folder;

protected:
    afx_msg void OnBnClickedAsk() {
        // An open dialog starts from the pattern and a save dialog from the default name; the
        // filter pairs a description with a pattern separated by '|' and ends with "||".
        CFileDialog dialog(open, L"px_", open ? L"*.px_" : L"orvel4850.px_", flags,
                           L"Advanced Definitions (orvel4850.px_)|*.px_||");
        // Set on m_ofn after construction; the test reads them back from the dialog that was
        // shown.
        dialog.m_ofn.lpstrInitialDir = L"c:\\";
        dialog.m_ofn.lpstrTitle = L"Select Folder";
        answer = dialog.DoModal();
        path = dialog.GetPathName();
        name = dialog.GetFileName();
        extension = dialog.GetFileExt();
        folder = dialog.GetFolderPath();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFileChoosingDialog, CDialog)
    ON_BN_CLICKED(ASK, &CFileChoosingDialog::OnBnClickedAsk)
END_MESSAGE_MAP()

TEST_F(Dialog_Library, FileDialogHandsOverItsSettingsAndTheChosenPathOfAnyLength) {
    // 1500 characters is far past MAX_PATH (260), to show that the chosen path is not cut short.
    const std::wstring long_folder = L"/data/" + std::wstring(1500, L'd');
    for (const std::wstring& chosen : {std::wstring(L"/data/My.PX_"), long_folder + L"/settings.px_"}) {
        // Each pass needs a fresh queue and record so that shown_file_dialogs holds only this
        // pass's dialog.
        win::reset_user_actions();
        CFileChoosingDialog dialog;
        win::queue_actions({User_Action::click(ASK), User_Action::choose_file(chosen), User_Action::press(win::Dialog_Key::ok)});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.answer, IDOK);
        // The full path comes back unchanged, with the case of the extension kept.
        EXPECT_EQ(dialog.path, chosen.c_str());
        const auto shown = win::shown_file_dialogs();
        ASSERT_EQ(shown.size(), 1u);
        // open is FALSE, so the dialog shown is a save dialog.
        EXPECT_TRUE(shown[0].save);
        EXPECT_EQ(shown[0].struct_size, sizeof(OPENFILENAMEW));
        EXPECT_EQ(shown[0].default_extension, L"px_");
        EXPECT_EQ(shown[0].initial_name, L"orvel4850.px_");
        EXPECT_EQ(shown[0].flags, 6u);
        // The filter string split at '|', with the closing "||" adding no entries.
        EXPECT_EQ(shown[0].filter, (std::vector<std::wstring>{L"Advanced Definitions (orvel4850.px_)", L"*.px_"}));
        EXPECT_EQ(shown[0].initial_folder, L"c:\\");
        EXPECT_EQ(shown[0].title, L"Select Folder");
        // The file dialog is owned by the calling dialog's window.
        EXPECT_NE(shown[0].owner, nullptr);
    }
    CFileChoosingDialog dialog;
    win::reset_user_actions();
    win::queue_actions({User_Action::click(ASK), User_Action::choose_file(L"/data/My.PX_"), User_Action::press(win::Dialog_Key::ok)});
    dialog.DoModal();
    // GetFileName keeps the case, GetFileExt drops the dot, and GetFolderPath has no trailing
    // slash.
    EXPECT_EQ(dialog.name, L"My.PX_");
    EXPECT_EQ(dialog.extension, L"PX_");
    EXPECT_EQ(dialog.folder, L"/data");
}

TEST_F(Dialog_Library, AnOpenDialogForAFileThatMustExistRefusesAMissingOne) {
    CFileChoosingDialog dialog;
    dialog.open = TRUE;
    dialog.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    struct Case {
        std::wstring path;
        const wchar_t* reason;
    };
    // A NUL would cut the name short: "/tmp" exists, the name given does not.
    const Case cases[] = {{L"/no/such/folder/orvel4850.px_", L"the file must exist and does not"},
                          {std::wstring(L"/tmp") + L'\0' + L"/orvel4850.px_", L"a file name cannot hold the character NUL"}};
    // The same dialog object runs a new modal loop on each pass, after the actions are reset.
    for (const Case& c : cases) {
        win::reset_user_actions();
        win::queue_actions({User_Action::click(ASK), User_Action::choose_file(c.path), User_Action::press(win::Dialog_Key::ok)});
        // A refused choice is a script failure: the file dialog answers IDCANCEL, and so does the
        // outer dialog.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.answer, IDCANCEL);
        ASSERT_TRUE(win::script_failure());
        // The recorded reason tells the two refusals apart.
        EXPECT_EQ(win::script_failure()->reason, c.reason);
    }
    // Cancel answers nothing.
    win::reset_user_actions();
    // Cancelling the file dialog is no failure: the outer dialog still closes with OK, while
    // answer holds IDCANCEL.
    win::queue_actions({User_Action::click(ASK), User_Action::cancel_file_dialog(), User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.answer, IDCANCEL);
}

TEST(CString_Text, FormatTakesWideTextsAndBuffersTakeWrittenText) {
    CString text;
    // This Format takes wide arguments for %s and %c; 2.25 at width 5 with one decimal prints as "
    // 2.2".
    text.Format(L"%d %s %c|%5.1f|%%", -7, L"wide", L'w', 2.25);
    EXPECT_EQ(text, L"-7 wide w|  2.2|%");
    // GetBuffer(20) makes room for at least 20 characters; after wcscpy, ReleaseBuffer takes the
    // length from the NUL, so 5.
    LPWSTR buffer = text.GetBuffer(20);
    wcscpy(buffer, L"short");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 5);
    // CompareNoCase answers 0 for texts that differ only in case; Compare puts "a" before "b".
    EXPECT_EQ(CString(L"Orvel4850.PX_").CompareNoCase(L"orvel4850.px_"), 0);
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    EXPECT_EQ(CString(L"abcdef").Mid(2, 3), L"cde");
    EXPECT_EQ(_wcsicmp(L"C:\\Temp\\", L"c:\\temp\\"), 0);
    EXPECT_LT(_wcsicmp(L"abc", L"ABD"), 0);
    // _wcsicmp ignores case; "abcd" ranks above "ABC" because it shares the start and is longer.
    EXPECT_GT(_wcsicmp(L"abcd", L"ABC"), 0);
}

}  // namespace
