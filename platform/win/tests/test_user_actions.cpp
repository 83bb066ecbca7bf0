// Modal dialogs driven by the user-action source, and the controls' own behaviour.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/file_dialogs.h"
#include "platform/win/user_actions.h"
#include "platform/win/windows.h"

namespace {

// The module that holds dialog 300 and its controls; each fixture test loads it in SetUp and frees
// it in TearDown.
const std::wstring DIALOG_MODULE = win::from_utf8(DIALOG_TEST_MODULE_PATH);
constexpr UINT CONTROLS_DIALOG = 300;
// Control ids of dialog 300; the scripts also click -1, which the dialog gives to its group box.
constexpr int CHECK = 10, RADIO_FIRST = 11, RADIO_SECOND = 12, ASK = 13, LIST = 14, EDIT_COMBO = 15, EDIT = 16,
              SLIDER = 17, LABEL = 18;

// What the dialog procedure saw, as short texts: "command 14 1" (id, code), "scroll 5 30"
// (code, position), "notify 17 -16" (id, code), "help 16".
std::vector<std::string> seen;
// Extra behaviour of a test, run for every message before the recording procedure answers.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> behaviour;
// When false, the procedure leaves OK and Cancel to the behaviour, so a test can see how the
// dialog ends when nobody answers Cancel.
bool ends_on_ok_and_cancel = true;

// Records WM_COMMAND, WM_HSCROLL, WM_NOTIFY and WM_HELP in seen, then lets the test's behaviour
// answer first. Otherwise OK and Cancel end the dialog with their own id, and only WM_INITDIALOG
// is answered TRUE.
INT_PTR test_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        seen.push_back("command " + std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
        break;
    case WM_HSCROLL:
        // The position is the high word read as signed, so a slider at -20 records -20 and not
        // 65516.
        seen.push_back("scroll " + std::to_string(LOWORD(wparam)) + " " + std::to_string(static_cast<short>(HIWORD(wparam))));
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        // The code is cast to int so that notification codes below zero, such as -16, read as
        // negative numbers.
        seen.push_back("notify " + std::to_string(header->idFrom) + " " + std::to_string(static_cast<int>(header->code)));
        break;
    }
    case WM_HELP:
        seen.push_back("help " + std::to_string(reinterpret_cast<HELPINFO*>(lparam)->iCtrlId));
        break;
    default:
        break;
    }
    // A behaviour that answers 0 falls through to the default handling, so it can watch messages
    // without taking them.
    if (behaviour)
        if (INT_PTR answer = behaviour(dialog, message, wparam, lparam))
            return answer;
    if (message == WM_COMMAND && ends_on_ok_and_cancel && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// The lines of seen that begin with the prefix, in the order they were recorded; rfind from
// position 0 only tests the start.
std::vector<std::string> seen_starting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : seen)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

class Modal_Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with no recorded lines, no behaviour, OK and Cancel ending the dialog,
        // an empty script and the closing hook in place.
        module = LoadLibraryW(DIALOG_MODULE.c_str());
        ASSERT_NE(module, nullptr);
        seen.clear();
        behaviour = nullptr;
        ends_on_ok_and_cancel = true;
        win::reset_user_actions();
        // The hook runs while the dialog is closing and its children still exist, so their states
        // can be read.
        win::set_dialog_closing_hook([this](HWND dialog) { closing(dialog); });
    }
    void TearDown() override {
        // The hook is cleared first because it captures this fixture.
        win::set_dialog_closing_hook(nullptr);
        win::reset_user_actions();
        win::forget_windows();
        behaviour = nullptr;
        FreeLibrary(module);
    }

    INT_PTR run(const std::vector<win::User_Action>& actions) {
        win::queue_actions(actions);
        // Queues the script, then runs dialog 300 modally with no owner; the answer is the value
        // passed to EndDialog, including the IDCANCEL the action layer gives on failure or when
        // the script runs out.
        return DialogBoxParamW(module, MAKEINTRESOURCEW(CONTROLS_DIALOG), nullptr, test_procedure, 0);
    }

    // Keeps the controls' states as the dialog closes (the loop then destroys it).
    void closing(HWND dialog) {
        closed.clear();
        for (int id : {CHECK, RADIO_FIRST, RADIO_SECOND, LIST, EDIT_COMBO, EDIT, SLIDER})
            closed[id] = *win::child_state(dialog, id);
    }

    HMODULE module = nullptr;
    std::map<int, win::Window_State> closed;
};

using win::User_Action;

// Rows are added at WM_INITDIALOG; the behaviour notes the selection at each LIST notification.
TEST_F(Modal_Dialogs, ClicksAndRowSelectionsArriveAsTheirNotificationsInOrder) {
    std::vector<int> selection_at_notification;
    behaviour = [&](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            for (const wchar_t* row : {L"Alpha", L"Beta", L"Gamma"})
                SendDlgItemMessageW(dialog, LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        if (message == WM_COMMAND && LOWORD(wparam) == LIST)
            selection_at_notification.push_back(static_cast<int>(SendDlgItemMessageW(dialog, LIST, CB_GETCURSEL, 0, 0)));
        return 0;
    };
    const INT_PTR result = run({User_Action::click(CHECK), User_Action::click(RADIO_SECOND),
                                User_Action::click(RADIO_FIRST), User_Action::select_row(LIST, 2),
                                User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(result, IDOK);
    // Selecting row 2 sends CBN_DROPDOWN (7), CBN_SELCHANGE (1), CBN_SELENDOK (9) and CBN_CLOSEUP
    // (8) in that order; the last line, "command 1 0", is the OK button.
    EXPECT_EQ(seen_starting("command"),
              (std::vector<std::string>{"command 10 0", "command 12 0", "command 11 0", "command 14 7", "command 14 1",
                                        "command 14 9", "command 14 8", "command 1 0"}));
    // The list opens on the old selection; the new one is there from CBN_SELCHANGE on.
    EXPECT_EQ(selection_at_notification, (std::vector<int>{-1, 2, 2, 2}));
    EXPECT_EQ(closed[CHECK].check, BST_CHECKED);
    EXPECT_EQ(closed[RADIO_FIRST].check, BST_CHECKED);
    EXPECT_EQ(closed[RADIO_SECOND].check, BST_UNCHECKED);
    EXPECT_EQ(closed[LIST].selection, 2);
    EXPECT_EQ(closed[LIST].text, L"Gamma");
    // All five actions were taken, none was left over and none was refused.
    EXPECT_FALSE(win::script_ran_out());
    EXPECT_FALSE(win::script_failure());
    EXPECT_EQ(win::actions_taken(), 5u);
    EXPECT_TRUE(win::dialog_windows().empty());  // the loop destroyed its dialog
}

// Whether or not the procedure ends the dialog on Cancel, a script that runs out sends Cancel
// ("command 2 0") and the dialog ends as IDCANCEL; the run counts as run out, not failed, and the
// event log names the waiting dialog.
TEST_F(Modal_Dialogs, ActionsThatRunOutEndTheDialogAsEscapeWould) {
    struct Case {
        const char* name;
        bool procedure_ends_on_cancel;
    };
    for (const Case& c : {Case{"the procedure ends it", true}, Case{"the procedure ignores Cancel", false}}) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Resets the script state between the two cases, so each one is judged only on its own
        // run.
        win::reset_user_actions();
        ends_on_ok_and_cancel = c.procedure_ends_on_cancel;
        EXPECT_EQ(run({User_Action::click(CHECK)}), IDCANCEL);
        EXPECT_EQ(seen_starting("command"), (std::vector<std::string>{"command 10 0", "command 2 0"}));
        EXPECT_TRUE(win::script_ran_out());
        EXPECT_FALSE(win::script_failure());
        const auto log = win::event_log();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(std::find(log.begin(), log.end(), L"the actions ran out while dialog 300 waited"), log.end());
    }
}

// The second action of each case cannot be carried out: the run stops at index 1, counted from 0,
// with its reason. The later click and Enter are never taken, and the dialog ends as IDCANCEL.
TEST_F(Modal_Dialogs, AnActionThatDoesNotFitStopsTheRunWithItsIndexAndChangesNothing) {
    struct Case {
        const char* name;
        User_Action action;
        std::wstring reason;
    };
    const Case cases[] = {
        {"unknown control", User_Action::click(99), L"dialog 300 has no control 99"},
        {"disabled control", User_Action::click(RADIO_SECOND), L"control 12 is disabled"},
        {"hidden control", User_Action::click(ASK), L"control 13 is hidden"},
        {"disabled OK button", User_Action::press(win::Dialog_Key::ok), L"dialog 300 has no usable OK button"},
        {"not a button", User_Action::click(LIST), L"control 14 is not a button"},
        {"group box", User_Action::click(-1), L"control -1 is not a button"},
        {"missing row", User_Action::select_row(LIST, 3), L"combo box 14 has no row 3 (it has 3)"},
        {"typing into a list", User_Action::type_text(LIST, L"x"), L"control 14 takes no typing"},
        {"slider past its range", User_Action::drag_slider(SLIDER, 101), L"slider 17 cannot go to 101 (range 0 to 100)"},
        {"message box answer", User_Action::answer_message_box(IDOK), L"no message box is open"},
        {"file answer", User_Action::choose_file(L"/tmp/x"), L"no file dialog is open"},
        {"colour answer", User_Action::pick_color(3), L"the colour picker is not open"},
        {"opening it again", User_Action::open_again(L"the dialog"), L"dialog 300 is still open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        win::reset_user_actions();
        // OK and the second radio button are disabled and ASK is hidden, so three of the cases
        // fail because of this setup.
        behaviour = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                for (const wchar_t* row : {L"Alpha", L"Beta", L"Gamma"})
                    SendDlgItemMessageW(dialog, LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
                EnableWindow(GetDlgItem(dialog, RADIO_SECOND), FALSE);
                ShowWindow(GetDlgItem(dialog, ASK), SW_HIDE);
                EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            }
            return 0;
        };
        EXPECT_EQ(run({User_Action::click(CHECK), c.action, User_Action::click(CHECK),
                       User_Action::press(win::Dialog_Key::enter)}),
                  IDCANCEL);
        auto failure = win::script_failure();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->index, 1u);
        EXPECT_EQ(failure->reason, c.reason);
        // Only the first click happened; the dialog ended without its procedure hearing Cancel.
        EXPECT_EQ(seen_starting("command"), (std::vector<std::string>{"command 10 0"}));
        EXPECT_EQ(closed[CHECK].check, BST_CHECKED);
        // Nothing of the failed action took effect: no row is selected and the slider is still at
        // 0.
        EXPECT_EQ(closed[LIST].selection, -1);
        EXPECT_EQ(closed[SLIDER].position, 0);
        EXPECT_FALSE(win::script_ran_out());
    }
}

// A host opens its dialog again between two openings when the next action asks for it; an
// action left when it opens no more is the run's failure, with its index, as in a dialog.
TEST_F(Modal_Dialogs, TheHostOpensTheDialogAgainOnlyWhenTheNextActionAsksAndRefusesTheRest) {
    // Seven actions over two openings. The first opening ends on OK; the open_again at index 2
    // lets the host open the dialog again, and that opening ends on Cancel. The click at index 5
    // and the open_again after it are left over when the host opens no more.
    win::queue_actions({User_Action::click(CHECK), User_Action::press(win::Dialog_Key::ok),
                        User_Action::open_again(L"the test dialog"), User_Action::click(CHECK),
                        User_Action::press(win::Dialog_Key::cancel), User_Action::click(CHECK),
                        User_Action::open_again(L"the test dialog")});
    // take_open_again answers true only when the next action is an open_again, and then takes it
    // from the script.
    EXPECT_FALSE(win::take_open_again()) << "taken before the dialog ran";
    EXPECT_EQ(run({}), IDOK);
    ASSERT_TRUE(win::take_open_again());
    EXPECT_EQ(run({}), IDCANCEL);
    EXPECT_FALSE(win::take_open_again()) << "a click is not an opening";
    EXPECT_FALSE(win::script_failure());
    // Refuses what is left: the first remaining action, "click 10" at index 5, becomes the failure
    // with this reason, and nothing stays pending afterwards.
    win::refuse_actions_left(L"the dialog had already closed");
    const auto failure = win::script_failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->index, 5u);
    EXPECT_EQ(failure->action, L"click 10");
    EXPECT_EQ(failure->reason, L"the dialog had already closed");
    EXPECT_EQ(win::pending_actions(), 0u);
    const auto log = win::event_log();
    EXPECT_NE(std::find(log.begin(), log.end(), L"action 2: open the test dialog again"), log.end());
    EXPECT_EQ(seen_starting("command"),
              (std::vector<std::string>{"command 10 0", "command 1 0", "command 10 0", "command 2 0"}));

    // Nothing left: nothing refused.
    win::reset_user_actions();
    EXPECT_EQ(run({User_Action::press(win::Dialog_Key::ok)}), IDOK);
    win::refuse_actions_left(L"the dialog had already closed");
    EXPECT_FALSE(win::script_failure());
}

// Clicking ASK opens a message box from inside the procedure; the next action answers that box,
// and the recorded box keeps its owner, text, caption, type and answer.
TEST_F(Modal_Dialogs, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
    int answer = 0;
    HWND dialog_window = nullptr;
    behaviour = [&](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == ASK) {
            dialog_window = dialog;
            answer = MessageBoxW(dialog, L"Replace it?", L"Question", MB_YESNO | MB_ICONQUESTION);
        }
        return 0;
    };
    EXPECT_EQ(run({User_Action::click(ASK), User_Action::answer_message_box(IDNO), User_Action::press(win::Dialog_Key::ok)}),
              IDOK);
    EXPECT_EQ(answer, IDNO);
    auto boxes = win::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, dialog_window);
    EXPECT_EQ(boxes[0].text, L"Replace it?");
    EXPECT_EQ(boxes[0].caption, L"Question");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].answer, IDNO);

    // A button the box does not have, or a dialog action while the box is open, does not fit:
    // the box closes with its "no" button and the dialog as Cancel.
    for (const User_Action& wrong : {User_Action::answer_message_box(IDOK), User_Action::click(CHECK)}) {
        win::reset_user_actions();
        answer = 0;
        // For both wrong actions the box answers IDNO and the failure is recorded at index 1.
        EXPECT_EQ(run({User_Action::click(ASK), wrong, User_Action::press(win::Dialog_Key::ok)}), IDCANCEL);
        EXPECT_EQ(answer, IDNO);
        ASSERT_TRUE(win::script_failure());
        EXPECT_EQ(win::script_failure()->index, 1u);
    }
}

TEST_F(Modal_Dialogs, HelpKeySendsTheHelpMessageNamingTheFocusedControl) {
    // Typing an empty text changes nothing but puts the focus on EDIT, so the help key names
    // control 16; Escape then ends the dialog through Cancel.
    EXPECT_EQ(run({User_Action::type_text(EDIT, L""), User_Action::press(win::Dialog_Key::help),
                   User_Action::press(win::Dialog_Key::escape)}),
              IDCANCEL);
    EXPECT_EQ(seen_starting("help"), (std::vector<std::string>{"help 16"}));
    EXPECT_EQ(seen_starting("command").back(), "command 2 0");
}

TEST_F(Modal_Dialogs, TypingRespectsTheLimitAndReportsEveryChange) {
    // The limit of 3 is set at WM_INITDIALOG. "12" fits, "x" at position 1 makes "1x2", and "9"
    // would be a fourth character, so it is refused with EN_MAXTEXT; the backspace at position 2
    // removes the "x", leaving "12".
    behaviour = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            SendDlgItemMessageW(dialog, EDIT, EM_LIMITTEXT, 3, 0);
        return 0;
    };
    EXPECT_EQ(run({User_Action::type_text(EDIT, L"12"), User_Action::type_text(EDIT, L"x", 1),
                   User_Action::type_text(EDIT, L"9"), User_Action::type_text(EDIT, L"\b", 2),
                   User_Action::press(win::Dialog_Key::ok)}),
              IDOK);
    EXPECT_EQ(closed[EDIT].text, L"12");
    EXPECT_EQ(closed[EDIT].text_limit, 3);
    // Each key: EN_UPDATE (0x400) then EN_CHANGE (0x300); the fourth character does not fit
    // and sends EN_MAXTEXT (0x501) instead.
    std::vector<std::string> expected;
    for (int key = 0; key < 3; ++key)
        expected.insert(expected.end(), {"command 16 1024", "command 16 768"});
    expected.push_back("command 16 1281");
    expected.insert(expected.end(), {"command 16 1024", "command 16 768", "command 1 0"});
    EXPECT_EQ(seen_starting("command"), expected);
}

TEST_F(Modal_Dialogs, AnEditFilterRunsInsideItsOwnUpdateAndUnboundedReentryIsCut) {
    // A filter that drops letters: setting the text inside EN_UPDATE runs EN_UPDATE again.
    int depth = 0, deepest = 0;
    // Tracks how deeply EN_UPDATE nests, since the filter's SetDlgItemTextW sends EN_UPDATE again;
    // answering TRUE keeps the recording procedure from acting any further.
    behaviour = [&](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message != WM_COMMAND || LOWORD(wparam) != EDIT || HIWORD(wparam) != EN_UPDATE)
            return 0;
        ++depth;
        deepest = std::max(deepest, depth);
        wchar_t text[64];
        GetDlgItemTextW(dialog, EDIT, text, 64);
        std::wstring digits;
        for (const wchar_t* p = text; *p; ++p)
            if (*p >= L'0' && *p <= L'9')
                digits += *p;
        if (digits != text)
            SetDlgItemTextW(dialog, EDIT, digits.c_str());
        --depth;
        return TRUE;
    };
    // "4" passes; "4a" is set back to "4" inside its own update, which is the second level of
    // nesting and leaves the caret at 0; the "2" then lands before the "4", giving "24".
    EXPECT_EQ(run({User_Action::type_text(EDIT, L"4a2"), User_Action::press(win::Dialog_Key::ok)}), IDOK);
    // Setting the text puts the caret at its start, so the "2" typed next lands there.
    EXPECT_EQ(closed[EDIT].text, L"24");
    EXPECT_EQ(deepest, 2);
    EXPECT_TRUE(win::dispatch_faults().empty());

    // A handler that always changes the text again would never end: the nesting is cut.
    win::reset_user_actions();
    // Every update appends '+', and each append raises another update, so only the layer's limit
    // on nesting ends the chain.
    behaviour = [](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == EDIT && HIWORD(wparam) == EN_UPDATE) {
            wchar_t text[256];
            GetDlgItemTextW(dialog, EDIT, text, 256);
            SetDlgItemTextW(dialog, EDIT, (std::wstring(text) + L"+").c_str());
        }
        return 0;
    };
    EXPECT_EQ(run({User_Action::type_text(EDIT, L"1"), User_Action::press(win::Dialog_Key::ok)}), IDOK);
    // The one typed character, plus one '+' for each nested update the limit lets through.
    EXPECT_EQ(closed[EDIT].text.size(), 1u + win::MAX_NESTED_NOTIFICATIONS);
    ASSERT_FALSE(win::dispatch_faults().empty());
    // The cut is reported as a dispatch fault that names control 16.
    EXPECT_NE(win::dispatch_faults()[0].find(L"control 16"), std::wstring::npos);
}

TEST_F(Modal_Dialogs, ASliderReportsADragAndKeyMovesAsARealOneDoes) {
    behaviour = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // Range -50 to 50 and page size 10, so the positions traced below stay in range.
        if (message == WM_INITDIALOG) {
            SendDlgItemMessageW(dialog, SLIDER, TBM_SETRANGE, TRUE, MAKELONG(-50, 50));
            SendDlgItemMessageW(dialog, SLIDER, TBM_SETPAGESIZE, 0, 10);
        }
        return 0;
    };
    EXPECT_EQ(run({User_Action::drag_slider(SLIDER, -20), User_Action::press_slider_key(SLIDER, win::Slider_Key::right, 2),
                   User_Action::press_slider_key(SLIDER, win::Slider_Key::page_up),
                   User_Action::press_slider_key(SLIDER, win::Slider_Key::home),
                   User_Action::press_slider_key(SLIDER, win::Slider_Key::left),
                   User_Action::drag_slider(SLIDER, -50), User_Action::press(win::Dialog_Key::ok)}),
              IDOK);
    const int released = static_cast<int>(NM_RELEASEDCAPTURE), custom_draw = static_cast<int>(NM_CUSTOMDRAW);
    const std::string drawn = "notify 17 " + std::to_string(custom_draw);
    const std::string released_capture = "notify 17 " + std::to_string(released);
    std::vector<std::string> slider_messages;
    for (const std::string& line : seen)
        if (line.rfind("scroll", 0) == 0 || line.rfind("notify", 0) == 0)
            slider_messages.push_back(line);
    // Thumb messages carry the position, while key moves report 0 and are followed by TB_ENDTRACK
    // (8). The position goes to -20 on the drag, -18 after Right twice, -28 after Page Up and -50
    // after Home; Left cannot go lower, and the final drag to -50 changes nothing, so neither
    // sends a redraw.
    EXPECT_EQ(slider_messages,
              (std::vector<std::string>{
                  drawn,                                                // shown
                  "scroll 5 -20", drawn, "scroll 4 -20", "scroll 8 0", released_capture,  // drag
                  "scroll 1 0", drawn, "scroll 8 0", "scroll 1 0", drawn, "scroll 8 0",  // Right twice
                  "scroll 2 0", drawn, "scroll 8 0",                                     // Page Up
                  "scroll 6 0", drawn, "scroll 8 0",                                     // Home
                  "scroll 8 0",                           // Left at the minimum: only the release
                  "scroll 4 -50", "scroll 8 0", released_capture,  // a click on the thumb where it is
              }));
    EXPECT_EQ(closed[SLIDER].position, -50);
    EXPECT_EQ(closed[SLIDER].range_min, -50);
    EXPECT_EQ(closed[SLIDER].range_max, 50);
}

// Three saves started from ASK: the first answer fits and gets the default extension, the second
// is too long for the 32-character buffer, and the third is cancelled; every opening is recorded
// with its settings.
TEST_F(Modal_Dialogs, FileDialogsRecordTheirSettingsAndTakeTheScriptsAnswer) {
    wchar_t path[32] = L"orvel4850.px_";
    BOOL chosen = FALSE;
    OPENFILENAMEW settings{};
    behaviour = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == ASK) {
            settings.lStructSize = sizeof settings;
            settings.lpstrFilter = L"Definitions (x.px_)\0*.px_\0\0";
            settings.lpstrFile = path;
            settings.nMaxFile = 32;
            settings.lpstrDefExt = L"px_";
            settings.lpstrInitialDir = L"c:\\";
            settings.lpstrTitle = L"Select Folder";
            settings.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
            chosen = GetSaveFileNameW(&settings);
        }
        return 0;
    };
    EXPECT_EQ(run({User_Action::click(ASK), User_Action::choose_file(L"/data/settings"), User_Action::click(ASK),
                   User_Action::choose_file(L"/data/a-name-longer-than-the-buffer.px_"), User_Action::click(ASK),
                   User_Action::cancel_file_dialog(), User_Action::press(win::Dialog_Key::ok)}),
              IDOK);
    auto shown = win::shown_file_dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].save);
    // The double-zero-ended filter is split into its description and pattern.
    EXPECT_EQ(shown[0].filter, (std::vector<std::wstring>{L"Definitions (x.px_)", L"*.px_"}));
    EXPECT_EQ(shown[0].default_extension, L"px_");
    EXPECT_EQ(shown[0].initial_name, L"orvel4850.px_");
    // 6 is OFN_HIDEREADONLY (4) plus OFN_OVERWRITEPROMPT (2), as set in the settings.
    EXPECT_EQ(shown[0].flags, 6u);
    EXPECT_EQ(shown[0].initial_folder, L"c:\\");
    EXPECT_EQ(shown[0].title, L"Select Folder");
    EXPECT_EQ(shown[0].answer, std::optional<std::wstring>(L"/data/settings"));
    // The last answer was Cancel; the one before did not fit the 32-character buffer, which
    // keeps the first answer, with the default extension added, untouched behind its zero.
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(shown[2].answer);
    // The second answer is 39 characters, 40 with its zero, against 32 places; the first answer,
    // 18 characters with ".px_" added, stays in the buffer.
    EXPECT_EQ(std::wstring(path), L"/data/settings.px_");
}

TEST(Buttons, ChecksRadioGroupsAndEnabledStatesFollowTheCalls) {
    HMODULE module = LoadLibraryW(DIALOG_MODULE.c_str());
    // A modeless dialog with no procedure, so the controls are driven by direct calls and no
    // script is involved.
    HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(CONTROLS_DIALOG), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // CheckRadioButton checks the last id given and clears the others from the first id to the
    // last.
    EXPECT_TRUE(CheckRadioButton(dialog, RADIO_FIRST, RADIO_SECOND, RADIO_SECOND));
    EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_SECOND), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_FIRST), BST_UNCHECKED);
    // A click on the other radio button of the group moves the check.
    SendDlgItemMessageW(dialog, RADIO_FIRST, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_FIRST), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_SECOND), BST_UNCHECKED);
    // A two-state check box takes "indeterminate" as checked; a push button has no check.
    CheckDlgButton(dialog, CHECK, BST_INDETERMINATE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, CHECK), BST_CHECKED);
    CheckDlgButton(dialog, ASK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ASK), BST_UNCHECKED);
    // EnableWindow answers whether the window was disabled; a disabled dialog's controls
    // are disabled too, and take no click.
    HWND check = GetDlgItem(dialog, CHECK);
    EXPECT_FALSE(EnableWindow(check, FALSE));
    EXPECT_TRUE(EnableWindow(check, FALSE));
    EXPECT_FALSE(IsWindowEnabled(check));
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, CHECK), BST_CHECKED);
    EXPECT_TRUE(EnableWindow(check, TRUE));
    EnableWindow(dialog, FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, EDIT)));
    EXPECT_TRUE(win::child_state(dialog, EDIT)->enabled);  // its own state is unchanged
    DestroyWindow(dialog);
    FreeLibrary(module);
}

// Rows are driven by direct messages on the LIST combo box; the expected indexes follow the rows
// White, Red, Blue and Black, and then Yellow inserted at row 1.
TEST(Combo_Box_Rows, RowsSelectionAndItemDataFollowTheMessages) {
    HMODULE module = LoadLibraryW(DIALOG_MODULE.c_str());
    HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(CONTROLS_DIALOG), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, LIST);
    auto send = [&](UINT message, WPARAM wparam, LPARAM lparam) { return SendMessageW(list, message, wparam, lparam); };
    auto text = [](const wchar_t* t) { return reinterpret_cast<LPARAM>(t); };

    EXPECT_EQ(send(CB_ADDSTRING, 0, text(L"Red")), 0);
    EXPECT_EQ(send(CB_ADDSTRING, 0, text(L"Blue")), 1);
    EXPECT_EQ(send(CB_INSERTSTRING, 0, text(L"White")), 0);
    // With three rows, index 3 would append, but 4 lies past the end, so CB_ERR is answered.
    EXPECT_EQ(send(CB_INSERTSTRING, 4, text(L"Nowhere")), CB_ERR);
    // -1 appends, so Black goes to row 3.
    EXPECT_EQ(send(CB_INSERTSTRING, static_cast<WPARAM>(-1), text(L"Black")), 3);
    EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 4);

    // Row 2 is Blue; selecting a row also sets the box's text.
    EXPECT_EQ(send(CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(win::window_state(list)->text, L"Blue");
    // A row inserted before the selection moves it along with its row.
    send(CB_INSERTSTRING, 1, text(L"Yellow"));
    EXPECT_EQ(send(CB_GETCURSEL, 0, 0), 3);

    // Row 4 is Black; row 5 does not exist among five rows, so both getting and setting its data
    // answer CB_ERR.
    EXPECT_EQ(send(CB_SETITEMDATA, 4, 0xFFFFFF), 0);
    EXPECT_EQ(send(CB_GETITEMDATA, 4, 0), 0xFFFFFF);
    EXPECT_EQ(send(CB_GETITEMDATA, 5, 0), CB_ERR);
    EXPECT_EQ(send(CB_SETITEMDATA, 5, 1), CB_ERR);

    wchar_t row[16] = L"unchanged";
    // "Yellow" is 6 characters; lengths do not count the zero.
    EXPECT_EQ(send(CB_GETLBTEXTLEN, 1, 0), 6);
    EXPECT_EQ(send(CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(row)), 6);
    EXPECT_EQ(std::wstring(row), L"Yellow");
    EXPECT_EQ(send(CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(row)), CB_ERR);
    // An exact match ignores case but needs the whole text, so "Blu" and the empty text find
    // nothing.
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text(L"bLUE")), 3);
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text(L"Blu")), CB_ERR);
    EXPECT_EQ(send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text(L"")), CB_ERR);
    // CB_SELECTSTRING matches a prefix regardless of case and selects the row; Blue, at row 3,
    // comes before Black, at row 4.
    EXPECT_EQ(send(CB_SELECTSTRING, static_cast<WPARAM>(-1), text(L"bl")), 3);  // the first row after the start

    // A row that does not exist clears the selection and answers CB_ERR.
    EXPECT_EQ(send(CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(win::window_state(list)->text, L"");
    // Emptying the box answers 0 and leaves no rows.
    EXPECT_EQ(send(CB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(win::window_state(list)->rows.empty());

    DestroyWindow(dialog);
    FreeLibrary(module);
}

}  // namespace
