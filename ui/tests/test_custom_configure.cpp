/*
 * Checks the custom configuration dialog as `CustomConfigure` and `run_dialog` drive it with
 * queued user actions. The dialog must leave the reference counts of the definition and of every
 * configuration item as it found them, whether it ends with OK, with Cancel or with no queued
 * action. It must also run owned by the host window it is given, and leave that window existing,
 * enabled and unwrapped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/host_interface.h"
#include "platform/mfc/afxwin.h"
#include "shared/custom_config_keys.h"
#include "ui/tests/custom_settings_fixture.h"

using win::User_Action;

namespace {

class Custom_Configure : public Custom_Settings_Test {};

// Every item the dialog bound, and the definition, end with the references they had: the
// dialog releases each exactly once, whether it ends with OK or Cancel.
TEST_F(Custom_Configure, ReleasesEveryBoundItemAndTheDefinitionOnce)
{
    declare_printer_items();
    set_boolean(RASTER_KEY_CHANGE_COLOR, true);
    for (const RASTER_Substitution_Keys& keys : RASTER_SUBSTITUTION_KEYS) {
        set_boolean(keys.convert, true);
        set_long(keys.compare, 0x00FF00);
        set_long(keys.swap, 0xFF0000);
    }
    set_boolean(RASTER_KEY_DRAW_TO_BLACK, false);
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        m_definition->get_plotter_configuration()->get_custom_configuration();
    // These pointers add references of their own, which stay constant across runs and so cancel
    // out of the comparison.
    std::vector<HT_Smart_Pointer<HT_Custom_Config_Item>> held;
    for (std::size_t i = 0; i < items->items().count(); ++i)
        held.push_back(items->items().at(i));
    ASSERT_GE(held.size(), 23u + 8u);
    // The definition's count comes first, then each held item's in order, so vector equality
    // compares count by count.
    const auto references = [&] {
        std::vector<long> counts{SPMP()->reference_count(m_definition.get())};
        for (const auto& item : held)
            counts.push_back(SPMP()->reference_count(item.get()));
        return counts;
    };
    const std::vector<long> before = references();
    for (const auto& actions : {std::vector<User_Action>{User_Action::click(IDOK)},
                                std::vector<User_Action>{User_Action::press(win::Dialog_Key::cancel)},
                                std::vector<User_Action>{}}) {
        run_dialog(actions);
        EXPECT_EQ(references(), before);
    }
}

// The dialog is owned by the host's window, which comes back as it was.
TEST_F(Custom_Configure, RunsOnTheHostsWindowAndLeavesItAsItWas)
{
    declare_printer_items();
    const HWND host = CreateWindowExW(0, WC_STATICW, L"host", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                      nullptr);
    ASSERT_NE(host, nullptr);
    HWND owner = nullptr;
    // Records the dialog's parent at closing time; the previous hook is restored afterwards so
    // later tests see it unchanged.
    win::Dialog_Closing_Hook previous = win::set_dialog_closing_hook([&owner](HWND dialog) {
        owner = win::window_state(dialog)->parent;
    });
    win::reset_user_actions();
    win::queue_actions({User_Action::press(win::Dialog_Key::escape)});
    // Escape ends the dialog with false and OK with true; both runs use the same host.
    EXPECT_FALSE(m_definition->CustomConfigure(host));
    win::queue_actions({User_Action::click(IDOK)});
    EXPECT_TRUE(m_definition->CustomConfigure(host));
    win::set_dialog_closing_hook(previous);
    EXPECT_EQ(owner, host);
    EXPECT_TRUE(IsWindow(host));
    EXPECT_TRUE(IsWindowEnabled(host));
    // No permanent `CWnd` wrapper may remain mapped to the host once the dialogs are gone.
    EXPECT_EQ(CWnd::FromHandlePermanent(host), nullptr);
    DestroyWindow(host);
}

}  // namespace
