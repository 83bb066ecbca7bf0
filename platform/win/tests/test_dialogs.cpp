/*
 * Tests the dialog and window layer in win:: by making dialogs from templates in a test module and
 * reading back win::Window_State snapshots of the windows and their controls. Each test loads the
 * module in SetUp, and dialog procedures record what they receive in globals at namespace scope.
 * SetUp resets those globals so that no test sees another test's calls. TearDown removes the
 * window observer, forgets every window and only then frees the module. Tests cover template
 * parsing, the initial focus, progress bar messages, window creation rules, texts, control lookup
 * by id, EndDialog and the active window.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/user_actions.h"
#include "platform/win/windows.h"

namespace {

// Converted from UTF-8 once, during static initialisation, before any test runs.
const std::wstring DIALOG_MODULE = win::from_utf8(DIALOG_TEST_MODULE_PATH);

// One message as the dialog procedure received it, kept so that tests can check order, window and
// parameters.
struct Procedure_Call {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
// Shared by all tests in this file; SetUp clears it and one test clears it again after creation to
// drop the WM_INITDIALOG call.
std::vector<Procedure_Call> procedure_calls;
// What recording_procedure answers to WM_SETTEXT; TRUE means the procedure took the text itself,
// so the stored text is kept.
INT_PTR answer_to_set_text = FALSE;

// Records every call, then answers answer_to_set_text for WM_SETTEXT, 1 for WM_INITDIALOG (the
// bool converts to INT_PTR) and 0 for anything else.
INT_PTR recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    procedure_calls.push_back({window, message, wparam, lparam});
    return message == WM_SETTEXT ? answer_to_set_text : message == WM_INITDIALOG;
}

class Dialogs : public ::testing::Test {
protected:
    // ASSERT_NE inside SetUp ends the test before its body runs if the module cannot be loaded.
    void SetUp() override {
        module = LoadLibraryW(DIALOG_MODULE.c_str());
        ASSERT_NE(module, nullptr);
        procedure_calls.clear();
        answer_to_set_text = FALSE;
    }
    // The observer goes first because the one set in EndDialogHidesTheWindowButKeepsIt captures a
    // local vector by reference; forget_windows also clears the active window, and the module is
    // freed only after its windows are gone.
    void TearDown() override {
        win::set_window_observer(nullptr);
        win::forget_windows();
        FreeLibrary(module);
    }

    // Creates a dialog with no owner; param comes back as lParam of WM_INITDIALOG.
    HWND create(UINT id, LPARAM param = 0) {
        return CreateDialogParamW(module, MAKEINTRESOURCEW(id), nullptr, recording_procedure, param);
    }
    // A null menu handle leaves the bar without a control id, so its state's control_id is 0.
    HWND progress_bar(HWND parent, int top) {
        return CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 15, top, 300, 20, parent,
                               nullptr, module, nullptr);
    }

    HMODULE module = nullptr;
};

TEST_F(Dialogs, TemplateGivesCaptionFontStyleTextsAndBitmaps) {
    HWND dialog = create(200, 1234);
    ASSERT_NE(dialog, nullptr);
    const win::Window_State* state = win::window_state(dialog);
    ASSERT_NE(state, nullptr);
    // Template 200's caption keeps its escaped quotes, and its size and font come straight from
    // the template.
    EXPECT_EQ(state->template_id, 200u);
    EXPECT_EQ(state->text, L"Test \"Dialog\"");
    EXPECT_EQ(state->width, 120);
    EXPECT_EQ(state->height, 40);
    EXPECT_EQ(state->font_points, 8);
    EXPECT_EQ(state->font_face, L"MS Sans Serif");
    EXPECT_EQ(state->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME);
    EXPECT_TRUE(state->visible);

    const win::Window_State* first = win::child_state(dialog, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, L"First");
    EXPECT_EQ(first->x, 4);
    EXPECT_EQ(first->y, 6);
    EXPECT_EQ(first->width, 50);
    EXPECT_EQ(first->height, 8);
    EXPECT_TRUE(first->style & SS_CENTERIMAGE);
    ASSERT_NE(win::child_state(dialog, 11), nullptr);
    EXPECT_EQ(win::child_state(dialog, 11)->text, L"Gr\u00FC\u00DFe");

    ASSERT_EQ(state->bitmaps.size(), 2u);
    EXPECT_EQ(state->bitmaps[0].bitmap_id, 7u);
    EXPECT_TRUE(state->bitmaps[0].resource_found);
    EXPECT_EQ(state->bitmaps[0].x, 60);
    EXPECT_EQ(state->bitmaps[1].bitmap_id, 8u);
    // Bitmap 8 is still listed in the dialog's state, but with resource_found false.
    EXPECT_FALSE(state->bitmaps[1].resource_found);

    // The procedure gets WM_INITDIALOG once the controls exist, with the caller's parameter.
    ASSERT_EQ(procedure_calls.size(), 1u);
    EXPECT_EQ(procedure_calls[0].window, dialog);
    EXPECT_EQ(procedure_calls[0].message, WM_INITDIALOG);
    EXPECT_EQ(procedure_calls[0].lparam, 1234);
}

// What the procedure of the focus tests does with WM_INITDIALOG: the control it gives the
// focus itself (0: none) and its answer.
int init_focus_to = 0;
// Reset by each case of the focus test before the dialog is made.
INT_PTR init_answer = TRUE;
HWND init_default_focus = nullptr;  // the control WM_INITDIALOG named

// Saves the control that WM_INITDIALOG names in wParam, optionally moves the focus itself, and
// answers init_answer; every other message gets FALSE.
INT_PTR focus_procedure(HWND window, UINT message, WPARAM wparam, LPARAM) {
    if (message != WM_INITDIALOG)
        return FALSE;
    init_default_focus = reinterpret_cast<HWND>(wparam);
    if (init_focus_to != 0)
        SetFocus(GetDlgItem(window, init_focus_to));
    return init_answer;
}

// Gives 0 when the dialog is unknown, when nothing has the focus, or when the focused window has
// no state, so "no focus" compares as 0.
int focused_id(HWND dialog) {
    const win::Window_State* state = win::window_state(dialog);
    const win::Window_State* focused = state && state->focus ? win::window_state(state->focus) : nullptr;
    return focused ? focused->control_id : 0;
}

// WM_INITDIALOG names the first control that takes the focus with the Tab key (a tab stop,
// visible and enabled: 24 of template 301). Answering TRUE gives it the focus, wherever the
// procedure put it; FALSE leaves the focus where the procedure put it, or nowhere.
TEST_F(Dialogs, InitialisationAnswerDecidesTheFocus) {
    struct Case {
        INT_PTR answer;
        int procedure_focus;
        int focused;
    };
    // {TRUE, 25, 24}: the procedure focuses 25, yet a TRUE answer moves the focus back to 24;
    // {FALSE, 21, 21}: the procedure's own choice stands even when it is not the first tab stop.
    for (const Case c : {Case{TRUE, 0, 24}, Case{TRUE, 25, 24}, Case{FALSE, 0, 0}, Case{FALSE, 25, 25},
                         Case{FALSE, 21, 21}}) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", procedure's focus " << c.procedure_focus);
        init_answer = c.answer;
        init_focus_to = c.procedure_focus;
        // Cleared so that a dialog that never sent WM_INITDIALOG cannot pass on the previous
        // case's control.
        init_default_focus = nullptr;
        HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(301), nullptr, focus_procedure, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(init_default_focus, GetDlgItem(dialog, 24));
        EXPECT_EQ(focused_id(dialog), c.focused);
        DestroyWindow(dialog);

        // A modal dialog the same; GetFocus answers for it while it runs.
        int focused_while_running = -1;
        // The hook sees the modal dialog as it closes, while GetFocus still answers for it; the
        // previous hook is put back right after the run so the lambda never outlives c.
        win::Dialog_Closing_Hook previous = win::set_dialog_closing_hook([&](HWND closing) {
            focused_while_running = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
            EXPECT_EQ(focused_id(closing), c.focused);
        });
        // User actions are reset before the modal run and again after the loop, so neither this
        // test nor a later one inherits them.
        win::reset_user_actions();
        DialogBoxParamW(module, MAKEINTRESOURCEW(301), nullptr, focus_procedure, 0);
        win::set_dialog_closing_hook(previous);
        EXPECT_EQ(focused_while_running, c.focused);
    }
    win::reset_user_actions();
}

TEST_F(Dialogs, MissingOrDamagedTemplateMakesNoWindow) {
    // None of these ids yields a window, and the procedure is never called for them.
    for (UINT id : {201u, 202u, 203u, 999u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(create(id), nullptr);
    }
    EXPECT_TRUE(procedure_calls.empty());
    EXPECT_TRUE(win::dialog_windows().empty());
    // Template 200 exists, but without a module it is not found.
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, recording_procedure, 0), nullptr);
}

TEST_F(Dialogs, ProgressBarRangeTakesLowSixteenBitsOfEachBound) {
    HWND dialog = create(200);
    HWND bar = progress_bar(dialog, 25);
    ASSERT_NE(bar, nullptr);
    const win::Window_State* state = win::window_state(bar);
    EXPECT_EQ(state->range_min, 0);
    EXPECT_EQ(state->range_max, 100);
    EXPECT_EQ(state->step, 10);
    EXPECT_EQ(state->control_id, 0);

    // PBM_SETRANGE answers the old range packed as MAKELPARAM(min, max); MAKELPARAM keeps only the
    // low 16 bits of 70000, so the new maximum is 70000 - 65536 = 4464.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 70000)), MAKELPARAM(0, 100));
    EXPECT_EQ(state->range_max, 70000 % 65536);
    // The low word 2 becomes the minimum and the high word 3 the maximum.
    SendMessageW(bar, PBM_SETRANGE, 0, static_cast<LPARAM>(0x00030002));
    EXPECT_EQ(state->range_min, 2);
    EXPECT_EQ(state->range_max, 3);
}

TEST_F(Dialogs, ProgressBarStepsAndStartsOverPastItsMaximum) {
    HWND bar = progress_bar(create(200), 25);
    const win::Window_State* state = win::window_state(bar);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 4));
    // PBM_SETSTEP answers the previous step, the default 10.
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 1, 0), 10);
    std::vector<int> positions;
    for (int i = 0; i < 6; ++i) {
        SendMessageW(bar, PBM_STEPIT, 0, 0);
        positions.push_back(state->position);
    }
    // Steps of 1 in 0..4: after 4 the next step starts over and gives 1, not 5.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // PBM_SETPOS answers the old position 2, and 99 is held at the maximum 4.
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 99, 0), 2);
    EXPECT_EQ(state->position, 4);  // held within the range
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    EXPECT_EQ(state->position, 0);
}

TEST_F(Dialogs, ProgressBarDeltaOfAnySizeIsHeldWithinTheRange) {
    HWND bar = progress_bar(create(200), 25);
    const win::Window_State* state = win::window_state(bar);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    // 50 + INT_MAX would overflow an int; the bar still ends at 100 and answers the old position
    // 50.
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(INT_MAX), 0), 50);
    EXPECT_EQ(state->position, 100);
    SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(-30), 0);
    EXPECT_EQ(state->position, 70);
    // INT_MIN from 70 is held at the minimum 0.
    SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(INT_MIN), 0);
    EXPECT_EQ(state->position, 0);
}

TEST_F(Dialogs, WindowCreationNeedsAKnownClassAndAParentForChildren) {
    HWND dialog = create(200);
    // A class the layer does not know fails with ERROR_CANNOT_FIND_WND_CLASS.
    EXPECT_EQ(CreateWindowExW(0, L"SysListView32", L"", WS_CHILD, 0, 0, 1, 1, dialog, nullptr, module, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(progress_bar(nullptr, 25), nullptr);
    // A child needs a parent, and the parent must be a window the layer knows, so a made-up handle
    // fails as null does.
    EXPECT_EQ(progress_bar(reinterpret_cast<HWND>(0x1234), 25), nullptr);
    // The progress class is also found by its name written in capitals, and children_of_class
    // counts it under PROGRESS_CLASSW.
    ASSERT_NE(CreateWindowExW(0, L"MSCTLS_PROGRESS32", L"", WS_CHILD, 0, 0, 1, 1, dialog, nullptr, module, nullptr),
              nullptr);
    EXPECT_EQ(win::children_of_class(dialog, PROGRESS_CLASSW).size(), 1u);
}

TEST_F(Dialogs, TextsGoThroughTheDialogProcedureAndByControlId) {
    HWND dialog = create(200);
    // Drops the WM_INITDIALOG call so that only the text message is counted.
    procedure_calls.clear();
    EXPECT_TRUE(SetWindowTextW(dialog, L"New title"));
    ASSERT_EQ(procedure_calls.size(), 1u);
    EXPECT_EQ(procedure_calls[0].message, WM_SETTEXT);
    EXPECT_EQ(win::window_state(dialog)->text, L"New title");

    answer_to_set_text = TRUE;  // a procedure that handles the text itself keeps the old one
    SetWindowTextW(dialog, L"Ignored");
    EXPECT_EQ(win::window_state(dialog)->text, L"New title");

    EXPECT_TRUE(SetDlgItemTextW(dialog, 11, L""));
    EXPECT_EQ(win::child_state(dialog, 11)->text, L"");
    // Id 99 is not in the dialog, so the call fails and sets ERROR_CONTROL_ID_NOT_FOUND.
    EXPECT_FALSE(SetDlgItemTextW(dialog, 99, L"x"));
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
}

// A control is found by the id it has now, the first made of those that share it, and not
// once it is gone.
TEST_F(Dialogs, ControlsAreFoundByTheIdTheyHaveNow) {
    HWND dialog = create(200);
    // A child's id travels in the HMENU argument, cast through intptr_t.
    const auto child = [&](int id) {
        return CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 1, 1, dialog,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), module, nullptr);
    };
    HWND first = child(50), second = child(51);
    EXPECT_EQ(GetDlgItem(dialog, 50), first);
    EXPECT_EQ(GetDlgItem(dialog, 51), second);
    // SetWindowLongPtrW answers the old id 50, and from then on the lookup goes by the new id 52.
    EXPECT_EQ(SetWindowLongPtrW(first, GWLP_ID, 52), 50);
    EXPECT_EQ(GetDlgItem(dialog, 50), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 52), first);
    HWND third = child(52);
    // Two controls now share 52; the first one made is the one found.
    EXPECT_EQ(GetDlgItem(dialog, 52), first);
    EXPECT_TRUE(DestroyWindow(second));
    EXPECT_EQ(GetDlgItem(dialog, 51), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 52), first);
    EXPECT_TRUE(DestroyWindow(first));
    // With first destroyed, the lookup falls to third, the remaining control with id 52.
    EXPECT_EQ(GetDlgItem(dialog, 52), third);
}

TEST_F(Dialogs, EndDialogHidesTheWindowButKeepsIt) {
    std::vector<std::wstring> observed;
    // The template_id test keeps the progress bar made later out of the list; only the dialog's
    // states are recorded.
    win::set_window_observer([&](const win::Window_State& window) {
        if (window.template_id != 0)
            observed.push_back(window.ended ? L"ended" : window.text);
    });
    HWND dialog = create(200);
    EXPECT_TRUE(EndDialog(dialog, 5));
    const win::Window_State* state = win::window_state(dialog);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->ended);
    EXPECT_FALSE(state->visible);
    EXPECT_EQ(state->end_result, 5);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(observed, (std::vector<std::wstring>{L"Test \"Dialog\"", L"ended"}));

    HWND bar = progress_bar(dialog, 25);
    // EndDialog refuses a window that is not a dialog.
    EXPECT_FALSE(EndDialog(bar, 0));
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(dialog));
    // Destroying the dialog also destroys its child bar, and messages sent to it afterwards answer
    // 0.
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 0);
}

TEST_F(Dialogs, ActiveWindowIsTheOneTheHostNamed) {
    EXPECT_EQ(GetActiveWindow(), nullptr);
    HWND dialog = create(200);
    win::set_active_window(dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The dialog made with GetActiveWindow() as owner records it as its parent; a null procedure
    // is accepted.
    HWND owned = CreateDialogParamW(module, MAKEINTRESOURCEW(200), GetActiveWindow(), nullptr, 0);
    EXPECT_EQ(win::window_state(owned)->parent, dialog);
    win::forget_windows();
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
