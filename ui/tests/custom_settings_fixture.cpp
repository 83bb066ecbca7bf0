/*
 * SetUp points TMPDIR at the test's own temp folder and creates a driver installation and a
 * plotter definition at 256 colours and 720 dpi; TearDown puts TMPDIR back and lets them go. The
 * helpers declare custom capabilities and write configuration items on that definition before
 * run_dialog runs. run_dialog queues the user actions, installs a closing hook that copies the
 * controls of the template 101 dialog, and calls CustomConfigure. working_file reads the
 * definitions file that the run leaves in the temp folder.
 */
#include "ui/tests/custom_settings_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host/host_interface.h"
#include "shared/custom_config_keys.h"

namespace {

// The printer's keys that the dialog looks up in the custom capabilities.
const wchar_t* const PRINTER_KEYS[] = {
    RASTER_KEY_DEVICE_ID, RASTER_KEY_PAPER_KIND, RASTER_KEY_COLOR_CORRECT_MODE, RASTER_KEY_CARTRIDGE_OPTION,
};
// Each advanced value has one key per resolution, and declare_printer_items declares and zeroes
// both.
const RASTER_Advanced_Keys ADVANCED_KEYS[] = {
    RASTER_KEYS_GAMMA,       RASTER_KEYS_BIDIRECTIONAL, RASTER_KEYS_CUT_METHOD,      RASTER_KEYS_FEED_OFFSET,
    RASTER_KEYS_INK_DENSITY, RASTER_KEYS_DRYING_DELAY,  RASTER_KEYS_PAPER_THICKNESS, RASTER_KEYS_SUCTION,
};

}  // namespace

// A missing id records a non-fatal test failure and answers a shared empty state, so the test goes
// on with default values instead of dereferencing end().
const win::Window_State& control(const Control_States& states, int id)
{
    static const win::Window_State missing{};
    const auto found = states.find(id);
    EXPECT_NE(found, states.end()) << "no control " << id;
    return found == states.end() ? missing : found->second;
}

void Custom_Settings_Test::SetUp()
{
    Host_Balance::SetUp();
    // The caller's TMPDIR, if there is one, is saved so TearDown can restore it; without this,
    // later tests in the process would still point at this test's folder.
    if (const char* tmpdir = std::getenv("TMPDIR")) {
        m_had_tmpdir = true;
        m_saved_tmpdir = tmpdir;
    }
    // An empty path would set TMPDIR to an empty string, so the test stops before the variable is
    // redirected.
    ASSERT_FALSE(m_temp.path.empty());
    setenv("TMPDIR", m_temp.path.c_str(), 1);
    m_install = new Driver_Install;
    m_definition = new HT_RASTER_Plotter_Definition(new HT_Error_Handler);
    // Every test starts at the 720 resolution unless it calls set_res_color_mem itself.
    set_res_color_mem(256, 720.0f);
}

void Custom_Settings_Test::TearDown()
{
    m_definition.release();
    delete m_install;
    m_install = nullptr;
    if (m_had_tmpdir)
        setenv("TMPDIR", m_saved_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // Actions that were queued but never consumed are dropped, so they cannot reach the next test.
    win::reset_user_actions();
    Host_Balance::TearDown();
}

void Custom_Settings_Test::declare_capability(const wchar_t* key)
{
    HT_Smart_Pointer<HT_Custom_Capabilities> capabilities =
        m_definition->get_plotter_capabilities()->get_custom_capabilities();
    HT_Custom_Capability capability(key);
    HT_Std_Long_Custom_Data zero(0);
    capability.set_data(&zero);
    capabilities->items().add(capability);
}

void Custom_Settings_Test::remove_capability(const wchar_t* key)
{
    HT_Smart_Pointer<HT_Custom_Capabilities> capabilities =
        m_definition->get_plotter_capabilities()->get_custom_capabilities();
    // Keys are removed by copying every other capability into a new list and setting that list, so
    // each duplicate of the key goes.
    HT_Custom_Capabilities kept;
    for (std::size_t i = 0; i < capabilities->items().count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Capability> capability = capabilities->items().at(i);
        if (std::wstring(capability->get_key()) != key)
            kept.items().add(*capability);
    }
    m_definition->get_plotter_capabilities()->set_custom_capabilities(&kept);
}

void Custom_Settings_Test::declare_printer_items(std::int32_t paper_type, std::int32_t cartridge_option)
{
    for (const wchar_t* key : PRINTER_KEYS) {
        declare_capability(key);
        // Every item is zeroed first, so after the call only the paper type and the cartridge
        // option can differ from 0.
        set_long(key, 0);
    }
    for (const RASTER_Advanced_Keys& keys : ADVANCED_KEYS) {
        for (const wchar_t* key : {keys.at_360, keys.at_720}) {
            declare_capability(key);
            set_long(key, 0);
        }
    }
    set_long(RASTER_KEY_PAPER_KIND, paper_type);
    set_long(RASTER_KEY_CARTRIDGE_OPTION, cartridge_option);
}

void Custom_Settings_Test::set_long(const wchar_t* key, std::int32_t value)
{
    m_definition->get_plotter_configuration()->get_custom_configuration()->set_item(key, HT_Std_Long_Custom_Data(value));
}

void Custom_Settings_Test::set_boolean(const wchar_t* key, bool value)
{
    m_definition->get_plotter_configuration()->get_custom_configuration()->set_item(
        key, HT_Std_Boolean_Custom_Data(value ? 1 : 0));
}

void Custom_Settings_Test::set_res_color_mem(std::int32_t depth, float x_dpi)
{
    HT_ResColorMem_Settings settings;
    // Only depth 256 sets the second field to 1, and the x resolution is passed for y as well.
    settings.set(depth, depth == 256 ? 1 : 0, x_dpi, x_dpi);
    m_definition->get_plotter_configuration()->get_res_color_mem_configuration()->set_current(0, 0, settings);
}

std::optional<std::int32_t> Custom_Settings_Test::item_value(const wchar_t* key) const
{
    HT_Smart_Pointer<HT_Custom_Config_Item> item =
        m_definition->get_plotter_configuration()->get_custom_configuration()->find(key);
    // A missing item and an item without data both answer nullopt.
    HT_Smart_Pointer<HT_Custom_Data> data = item ? item->get_data() : nullptr;
    if (!data)
        return std::nullopt;
    return data->get_integer_value();
}

bool Custom_Settings_Test::run_dialog(const std::vector<win::User_Action>& actions,
                                      const std::function<void(HWND)>& at_close)
{
    // Cleared first, so a run in which the dialog never closes leaves the map empty instead of
    // holding the last run's controls.
    controls.clear();
    win::reset_user_actions();
    win::queue_actions(actions);
    // The hook copies only template 101; other dialogs that close during the run, such as Paper
    // Config (133), pass through.
    win::Dialog_Closing_Hook previous = win::set_dialog_closing_hook([this, &at_close](HWND dialog) {
        const win::Window_State* state = win::window_state(dialog);
        if (state == nullptr || state->template_id != 101)
            return;
        for (HWND child : state->children) {
            if (const win::Window_State* child_state = win::window_state(child))
                controls[child_state->control_id] = *child_state;
        }
        if (at_close)
            at_close(dialog);
    });
    const bool accepted = m_definition->CustomConfigure(nullptr);
    // The earlier hook is put back once CustomConfigure returns, so recorders that were installed
    // before keep working.
    win::set_dialog_closing_hook(previous);
    return accepted;
}

std::string Custom_Settings_Test::working_file() const
{
    // An unreadable or missing file gives an empty string.
    std::ifstream file(m_temp.path / "orvel4850.px_", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Custom_Settings_Test::write_working_file(const std::string& bytes) const { m_temp.write("orvel4850.px_", bytes); }
