#pragma once

// A Custom Properties dialog on a plotter definition of the test's own: a driver
// installation, a temp folder of its own for the working definitions file, the custom
// capabilities and items the test gives, and the dialog run with the test's user actions.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/tests/host_balance.h"
#include "platform/win/user_actions.h"
#include "plugin/plotter_definition.h"
#include "plugin/tests/driver_install.h"
#include "tests/temporary_folder.h"

// A control as it stood when its dialog closed.
using Control_States = std::map<int, win::Window_State>;

class Custom_Settings_Test : public Host_Balance {
protected:
    void SetUp() override;
    void TearDown() override;

    // Declares the printer's keys (device, paper type, colour mode, cartridge option and the
    // eight advanced values at both resolutions) in the custom capabilities, and gives the
    // configuration an item for each, with these values.
    void declare_printer_items(std::int32_t paper_type = 0, std::int32_t cartridge_option = 0);
    // The capability alone (its value still comes from the configuration's item).
    void declare_capability(const wchar_t* key);
    void remove_capability(const wchar_t* key);
    void set_long(const wchar_t* key, std::int32_t value);
    void set_boolean(const wchar_t* key, bool value);
    // The colour depth (4, 256, -4, -256, 16 ...) and x resolution of the current entry.
    void set_res_color_mem(std::int32_t depth, float x_dpi);

    // The value of the configuration's item; nothing when there is none.
    std::optional<std::int32_t> item_value(const wchar_t* key) const;

    // Runs the dialog through the definition's CustomConfigure with the actions (when they
    // run out: Cancel) and answers its result. `controls` holds every control of the dialog as
    // it stood when it closed; `at_close`, when given, then runs on the closed dialog, whose
    // window still stands.
    bool run_dialog(const std::vector<win::User_Action>& actions,
                    const std::function<void(HWND)>& at_close = {});

    std::string working_file() const;
    void write_working_file(const std::string& bytes) const;

    Temporary_Folder m_temp{"custom-settings"};
    Driver_Install* m_install = nullptr;
    HT_Smart_Pointer<HT_RASTER_Plotter_Definition> m_definition;
    Control_States controls;

private:
    std::string m_saved_tmpdir;
    bool m_had_tmpdir = false;
};

// The text, checks and states of a control for expectations.
const win::Window_State& control(const Control_States& states, int id);
