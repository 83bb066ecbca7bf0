/*
 * Records the controls and the focused control of each closing dialog of one template through the
 * dialog closing hook. It restores the earlier hook and clears the user actions and windows when
 * it is destroyed.
 */
#include "ui/tests/dialog_test_support.h"

#include <gtest/gtest.h>

Closed_Dialog_Recorder::Closed_Dialog_Recorder(UINT template_id) : m_template_id(template_id)
{
    win::reset_user_actions();
    // The hook stands in for the earlier one while the recorder lives; it ignores other templates
    // and refills m_controls on each closing.
    m_previous = win::set_dialog_closing_hook([this](HWND dialog) {
        const win::Window_State* state = win::window_state(dialog);
        if (!state || state->template_id != m_template_id)
            return;
        ++m_closings;
        const win::Window_State* focused = state->focus ? win::window_state(state->focus) : nullptr;
        m_focused_control = focused ? focused->control_id : 0;
        m_controls.clear();
        for (HWND child : state->children) {
            if (const win::Window_State* control = win::window_state(child))
                m_controls[control->control_id] = *control;
        }
    });
}

Closed_Dialog_Recorder::~Closed_Dialog_Recorder()
{
    win::set_dialog_closing_hook(std::move(m_previous));
    win::reset_user_actions();
    win::forget_windows();
}

const win::Window_State& Closed_Dialog_Recorder::control(int id) const
{
    static const win::Window_State none;
    const auto found = m_controls.find(id);
    if (found == m_controls.end()) {
        // ADD_FAILURE is non-fatal, so the test goes on with the static empty state.
        ADD_FAILURE() << "no control " << id << " in the closed dialog " << m_template_id;
        return none;
    }
    return found->second;
}

std::vector<std::wstring> RowTexts(const win::Window_State& combo)
{
    std::vector<std::wstring> texts;
    for (const win::Combo_Row& row : combo.rows)
        texts.push_back(row.text);
    return texts;
}
