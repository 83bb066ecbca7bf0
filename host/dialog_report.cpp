/*
 * Builds a plain-text listing of a dialog from window-state snapshots. The first line gives the
 * template id and quoted title. Each child whose state window_state can supply then gets one line,
 * and children for which it answers null are left out. A line gives the control's kind and enabled
 * state, plus the details its class has: check state for buttons, rows with their item data for
 * lists, the text limit for edits, and range and position for sliders.
 */
#include "host/dialog_report.h"

#include <cstdio>

#include "platform/win/shown_text.h"

namespace {

std::string text(const std::wstring& wide) { return win::to_utf8(wide); }

std::string quoted(const std::wstring& wide) { return text(win::shown_text(wide)); }

// Buttons are told apart by the type bits of their style; a class not named here is reported by
// its own class name.
std::string kind_of(const win::Window_State& control)
{
    if (control.class_name == WC_BUTTONW) {
        switch (control.style & BS_TYPEMASK) {
        case BS_GROUPBOX: return "group box";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return "check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return "radio button";
        case BS_DEFPUSHBUTTON: return "default button";
        default: return "button";
        }
    }
    if (control.class_name == WC_COMBOBOXW)
        return (control.style & CBS_OWNERDRAWFIXED) ? "owner-drawn list" : "list";
    if (control.class_name == WC_STATICW)
        return "label";
    if (control.class_name == WC_EDITW)
        return "edit";
    if (control.class_name == TRACKBAR_CLASSW)
        return "slider";
    return text(control.class_name);
}

// Every button type except group boxes, push buttons and default push buttons reports a check
// state.
bool has_check(const win::Window_State& control)
{
    const DWORD type = control.style & BS_TYPEMASK;
    return control.class_name == WC_BUTTONW && type != BS_GROUPBOX && type != BS_PUSHBUTTON &&
           type != BS_DEFPUSHBUTTON;
}

std::string control_line(const win::Window_State& control)
{
    // An id of -1 or 0xFFFF is shown as a dash, right-aligned in four columns.
    std::string line = "  " + (control.control_id == -1 || control.control_id == 0xFFFF
                                   ? std::string("   -")
                                   : std::to_string(control.control_id)) +
                       " " + kind_of(control);
    // A combo box's own text is skipped; the text of its selected row is shown further on instead.
    if (!control.text.empty() && control.class_name != WC_COMBOBOXW)
        line += " " + quoted(control.text);
    line += control.enabled ? ", enabled" : ", disabled";
    if (has_check(control))
        line += control.check == BST_CHECKED ? ", checked" : control.check == BST_INDETERMINATE ? ", indeterminate"
                                                                                              : ", unchecked";
    if (control.class_name == WC_COMBOBOXW) {
        line += ", " + std::to_string(control.rows.size()) + " rows";
        // A selection outside the row range, including a negative one such as -1, reads as nothing
        // selected.
        if (control.selection >= 0 && static_cast<std::size_t>(control.selection) < control.rows.size())
            line += ", row " + std::to_string(control.selection) + " " + quoted(control.rows[control.selection].text) +
                    " selected";
        else
            line += ", nothing selected";
        // Each row follows on its own indented line, with its item data in hex, e.g. data 255
        // prints as 0xFF.
        for (std::size_t row = 0; row < control.rows.size(); ++row) {
            char data[32];
            std::snprintf(data, sizeof data, "0x%lX", static_cast<unsigned long>(control.rows[row].data));
            line += "\n      " + std::to_string(row) + " " + quoted(control.rows[row].text) + " (" + data + ")";
        }
    }
    if (control.class_name == WC_EDITW)
        line += ", limit " + std::to_string(control.text_limit);
    if (control.class_name == TRACKBAR_CLASSW)
        line += ", " + std::to_string(control.range_min) + " to " + std::to_string(control.range_max) + " at " +
                std::to_string(control.position);
    return line;
}

}  // namespace

std::string dialog_report(const win::Window_State& dialog)
{
    std::string report = "dialog " + std::to_string(dialog.template_id) + " " + quoted(dialog.text) + ":\n";
    for (HWND child : dialog.children) {
        if (const win::Window_State* control = win::window_state(child))
            report += control_line(*control) + "\n";
    }
    return report;
}
