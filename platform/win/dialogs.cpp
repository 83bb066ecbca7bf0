// The dialog manager: dialogs from templates, modeless and modal, their default message
// handling, and the dialog functions that address controls by id.

#include "platform/win/dialogs.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/win/dialog_template.h"
#include "platform/win/user_actions_internal.h"
#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;
using win::detail::window_lock;

// The error CreateWindowExW sets for a child-style window given no parent.
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
// Placed in the high word of the DM_GETDEFID answer, beside the default button's id in the low
// word.
constexpr WORD DC_HASDEFID = 0x534B;

// The dialog's base units: the fixed font's average character is 6 x 12 pixels, so 4
// horizontal dialog units are 6 pixels and 8 vertical ones 12 pixels.
constexpr int BASE_UNIT_X = 6;
constexpr int BASE_UNIT_Y = 12;

// Templates are found by integer id only. A resource whose text does not parse sets
// ERROR_RESOURCE_DATA_NOT_FOUND, while a missing resource sets no error here.
std::optional<win::detail::Dialog_Template> load_template(HINSTANCE module, UINT id) {
    win::Resource resource = win::find_resource(module, RT_DIALOG, id);
    if (!resource.data)
        return std::nullopt;
    auto parsed = win::detail::parse_dialog_template(
        std::string_view(reinterpret_cast<const char*>(resource.data), resource.size));
    if (!parsed)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return parsed;
}

// An owner-drawn combo box asks its owner once how high its rows are.
void measure_owner_drawn_rows(Win_Window& dialog) {
    // Walks a copy because WM_MEASUREITEM runs the dialog procedure, which may create or destroy
    // children. This happens before WM_INITDIALOG, so the procedure sees WM_MEASUREITEM first.
    for (HWND child : std::vector<HWND>(dialog.state.children)) {
        Win_Window* control = find_window(child);
        if (!control || !win::detail::same_class(control->state.class_name, WC_COMBOBOXW) ||
            !(control->state.style & CBS_OWNERDRAWFIXED))
            continue;
        // The current item_height is offered as the starting value, and the procedure may
        // overwrite itemHeight.
        MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(control->state.control_id), 0, 0,
                                  static_cast<UINT>(control->state.item_height), 0};
        SendMessageW(dialog.state.handle, WM_MEASUREITEM, static_cast<WPARAM>(control->state.control_id),
                     reinterpret_cast<LPARAM>(&measure));
        // The control is looked up again because the procedure may have destroyed it; an answer of
        // 0 keeps the previous height.
        if ((control = find_window(child)) != nullptr && measure.itemHeight > 0)
            control->state.item_height = static_cast<int>(measure.itemHeight);
    }
}

void add_dialog_controls(Win_Window& dialog, const win::detail::Dialog_Template& dialog_template) {
    // Controls are added in template order, and first_tab_stop and default_button search the
    // children in that same order.
    for (const auto& control : dialog_template.controls) {
        win::Window_State state;
        state.parent = dialog.state.handle;
        state.class_name = control.class_name;
        state.text = control.text;
        state.style = control.style;
        state.control_id = control.id;
        state.x = control.x, state.y = control.y, state.width = control.width, state.height = control.height;
        // in_dialog_units tells readers that these values are dialog units, not pixels.
        state.in_dialog_units = true;
        state.visible = (control.style & WS_VISIBLE) != 0;
        state.enabled = (control.style & WS_DISABLED) == 0;
        state.module = dialog.state.module;
        state.needs_paint = true;
        // A drop-down list has no edit field, and its shown text is its selected row's, so the
        // template text is dropped.
        if (win::detail::same_class(control.class_name, WC_COMBOBOXW) &&
            (control.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST)
            state.text.clear();
        win::detail::add_window(std::move(state), win::detail::class_procedure_of(control.class_name));
    }
    measure_owner_drawn_rows(dialog);
    // Bitmaps are not windows: they are only recorded on the dialog, and resource_found tells
    // whether the module holds the bitmap. A missing bitmap does not fail the dialog.
    for (const auto& bitmap : dialog_template.bitmaps) {
        const bool found = win::find_resource(dialog.state.module, RT_BITMAP, bitmap.bitmap_id).data != nullptr;
        dialog.state.bitmaps.push_back(
            {bitmap.id, bitmap.bitmap_id, bitmap.x, bitmap.y, bitmap.width, bitmap.height, found});
    }
}

// The first control that takes the focus with the Tab key.
HWND first_tab_stop(const Win_Window& dialog) {
    // Hidden or disabled tab stops are passed over; null means no child qualifies.
    for (HWND child : dialog.state.children)
        if (Win_Window* control = find_window(child);
            control && (control->state.style & WS_TABSTOP) && control->state.visible && control->state.enabled)
            return child;
    return nullptr;
}

// Makes the dialog window and its controls; WM_INITDIALOG is left to the caller.
Win_Window* make_dialog(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure, bool modal) {
    // Only ids made with MAKEINTRESOURCEW are accepted. A null pointer, or a string name whose
    // pointer has bits above the low 16, fails with ERROR_INVALID_PARAMETER.
    if (!template_name || !IS_INTRESOURCE(template_name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const UINT template_id = LOWORD(reinterpret_cast<std::uintptr_t>(template_name));
    auto dialog_template = load_template(module, template_id);
    if (!dialog_template)
        return nullptr;

    win::Window_State state;
    // An owner that is not a known window is dropped rather than failing the call.
    state.parent = find_window(owner) ? owner : nullptr;
    state.class_name = WC_DIALOG;
    state.text = dialog_template->caption;
    state.style = dialog_template->style;
    state.width = dialog_template->width, state.height = dialog_template->height;
    state.in_dialog_units = true;
    // A modal dialog is shown once it is initialised.
    state.visible = !modal && (dialog_template->style & WS_VISIBLE) != 0;
    state.template_id = template_id;
    state.module = module;
    state.font_points = dialog_template->font_points;
    state.font_face = dialog_template->font_face;
    state.modal = modal;
    state.needs_paint = true;
    Win_Window& dialog = win::detail::add_window(std::move(state), win::detail::dialog_class_procedure);
    // The procedure is set before the controls are added, so it already receives WM_MEASUREITEM
    // for owner-drawn combo boxes.
    dialog.dialog_procedure = procedure;
    add_dialog_controls(dialog, *dialog_template);
    // The observer hears of the dialog once, after its controls exist.
    win::detail::notify_observer(dialog);
    return &dialog;
}

void initialise_dialog(HWND handle, LPARAM init_param) {
    Win_Window* dialog = find_window(handle);
    if (!dialog)
        return;
    HWND first = first_tab_stop(*dialog);
    // wparam is the first tab stop, or null if there is none. A nonzero answer gives that control
    // the focus; a zero answer leaves the focus to the procedure.
    if (SendMessageW(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param) && first)
        SetFocus(first);
}

HWND default_button(const Win_Window& dialog) {
    // The first BS_DEFPUSHBUTTON child in creation order wins; later ones are ignored.
    for (HWND child : dialog.state.children)
        if (Win_Window* control = find_window(child); control &&
            win::detail::same_class(control->state.class_name, WC_BUTTONW) &&
            (control->state.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return child;
    return nullptr;
}

// The messages whose answer is the dialog procedure's own rather than DWLP_MSGRESULT.
bool answers_directly(UINT message) { return message == WM_INITDIALOG; }

}  // namespace

namespace win::detail {

LRESULT dialog_class_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* dialog = find_window(handle);
    if (!dialog)
        return 0;
    // Reset before each call, so a DWLP_MSGRESULT left over from an earlier message is not
    // returned for this one.
    dialog->message_result = 0;
    DLGPROC procedure = dialog->dialog_procedure;
    const INT_PTR handled = procedure ? procedure(handle, message, wparam, lparam) : FALSE;
    // Looked up again because the procedure may have destroyed the dialog.
    dialog = find_window(handle);
    if (handled || !dialog)
        return answers_directly(message) || !dialog ? handled : dialog->message_result;
    switch (message) {
    case WM_CLOSE:
        // Closing acts as a click on Cancel. lparam is the IDCANCEL control, or null when the
        // dialog has none, and the command goes back through the dispatch to the procedure.
        SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(handle, IDCANCEL)));
        return 0;
    case DM_GETDEFID: {
        HWND button = default_button(*dialog);
        // Example: a default button with id 1 gives MAKELONG(1, DC_HASDEFID); no default button
        // gives 0.
        return button ? MAKELONG(GetDlgCtrlID(button), DC_HASDEFID) : 0;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        // Text messages treat the dialog's caption as its window text.
        return DefWindowProcW(handle, message, wparam, lparam);
    default:
        return 0;
    }
}

}  // namespace win::detail

HWND CreateDialogParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure, LPARAM init_param) {
    // The lock is recursive because WM_INITDIALOG runs the procedure under it, and the procedure's
    // calls into these functions lock again on the same thread.
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* dialog = make_dialog(module, template_name, owner, procedure, false);
    if (!dialog)
        return nullptr;
    HWND handle = dialog->state.handle;
    initialise_dialog(handle, init_param);
    return handle;
}

INT_PTR DialogBoxParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure, LPARAM init_param) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* dialog = make_dialog(module, template_name, owner, procedure, true);
    if (!dialog)
        return -1;
    HWND handle = dialog->state.handle;
    // The owner takes no input while its modal dialog runs.
    HWND disabled_owner = nullptr;
    // Only an enabled owner is disabled and later re-enabled, so an owner that was already
    // disabled stays disabled afterwards.
    if (Win_Window* owner_window = find_window(dialog->state.parent); owner_window && owner_window->state.enabled) {
        EnableWindow(owner_window->state.handle, FALSE);
        disabled_owner = owner_window->state.handle;
    }
    // push_modal comes before WM_INITDIALOG and pop_modal after the loop, bracketing every message
    // the dialog gets while it runs; the lock stays held throughout.
    win::detail::push_modal(handle);
    win::log_event(L"dialog " + std::to_wstring(dialog->state.template_id) + L" opens");
    initialise_dialog(handle, init_param);
    INT_PTR result = win::detail::run_modal_loop(handle);
    win::detail::pop_modal(handle);
    // The owner is re-enabled before the dialog is destroyed, and the loop's answer is returned
    // only after both steps.
    if (disabled_owner)
        EnableWindow(disabled_owner, TRUE);
    DestroyWindow(handle);
    return result;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* dialog = find_window(handle);
    if (!dialog || !win::detail::is_dialog(*dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Nothing is destroyed here; the handle stays valid until DestroyWindow. A second call
    // overwrites end_result, so the last result wins.
    dialog->state.ended = true;
    dialog->state.end_result = result;
    dialog->state.visible = false;
    win::detail::notify_observer(*dialog);
    return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID) {
    // Classes are known by name only; atoms are not registered here.
    WNDPROC procedure = class_name && !IS_INTRESOURCE(class_name) ? win::detail::class_procedure_of(class_name) : nullptr;
    // Dialogs are made only from templates, so the dialog class is refused here as an unknown
    // class.
    if (!procedure || win::detail::same_class(class_name, WC_DIALOG)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    // Only child windows are checked for a parent; a top-level window keeps its parent value
    // exactly as given.
    if (style & WS_CHILD) {
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!find_window(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    win::Window_State state;
    state.parent = parent;
    state.class_name = class_name;
    state.text = window_name ? window_name : L"";
    state.style = style;
    // For a child, `menu` carries the control id; a top-level window gets id 0. Sizes here are
    // pixels, since in_dialog_units stays false.
    state.control_id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(menu)) : 0;
    state.x = x, state.y = y, state.width = width, state.height = height;
    state.visible = (style & WS_VISIBLE) != 0;
    state.enabled = (style & WS_DISABLED) == 0;
    state.module = instance;
    state.needs_paint = true;
    Win_Window& window = win::detail::add_window(std::move(state), procedure);
    win::detail::notify_observer(window);
    return window.state.handle;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    if (!find_window(dialog) || !rect)
        return FALSE;
    // Example: left 10 becomes 10 * 6 / 4 = 15 pixels and top 8 becomes 8 * 12 / 8 = 12. Division
    // truncates, so 3 units across give 4. Any known window is accepted, not only dialogs.
    rect->left = rect->left * BASE_UNIT_X / 4;
    rect->right = rect->right * BASE_UNIT_X / 4;
    rect->top = rect->top * BASE_UNIT_Y / 8;
    rect->bottom = rect->bottom * BASE_UNIT_Y / 8;
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int button_id, UINT check) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    HWND button = GetDlgItem(dialog, button_id);
    // A missing control gives FALSE; otherwise `check` is passed unchanged as BM_SETCHECK's
    // wparam.
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int button_id) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    HWND button = GetDlgItem(dialog, button_id);
    // Answers 0 when no child has that id.
    return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(dialog);
    if (!window)
        return FALSE;
    // Walks a copy because each BM_SETCHECK may run procedures that change the children. The range
    // is inclusive and no class is checked: with 1001 to 1003 and check_id 1002, 1002 is checked
    // and 1001 and 1003 unchecked, while a check_id outside the range unchecks them all.
    for (HWND child : std::vector<HWND>(window->state.children)) {
        const int id = GetDlgCtrlID(child);
        if (id >= first_id && id <= last_id)
            SendMessageW(child, BM_SETCHECK, id == check_id ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Answers TRUE for any known window, even when no child falls in the range.
    return TRUE;
}
