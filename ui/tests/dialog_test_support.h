#pragma once

// Running the driver's dialogs in tests: the user's actions are queued, and the state of
// every control of a dialog is kept as it stood when the dialog closed.

#include <map>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/user_actions.h"

// Keeps the controls of every dialog of one template as they stood when it closed, the
// last closing of the template winning; clears the user-action source before and after.
class Closed_Dialog_Recorder {
public:
    explicit Closed_Dialog_Recorder(UINT template_id);
    ~Closed_Dialog_Recorder();
    Closed_Dialog_Recorder(const Closed_Dialog_Recorder&) = delete;
    Closed_Dialog_Recorder& operator=(const Closed_Dialog_Recorder&) = delete;

    // The control of the last closed dialog; a test failure and an empty state when the
    // dialog did not close or has no such control.
    const win::Window_State& control(int id) const;
    int closings() const { return m_closings; }
    // The id of the control that had the focus when the dialog closed; 0 for none.
    int focused_control() const { return m_focused_control; }

private:
    UINT m_template_id;
    std::map<int, win::Window_State> m_controls;
    int m_closings = 0;
    int m_focused_control = 0;
    win::Dialog_Closing_Hook m_previous;
};

// The texts of a combo box's rows.
std::vector<std::wstring> RowTexts(const win::Window_State& combo);
