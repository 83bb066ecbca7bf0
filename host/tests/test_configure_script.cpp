// The user-action scripts of plothost configure: every action kind read into the action the
// dialogs receive, and faults reported with their place.

#include <gtest/gtest.h>

#include <string>

#include "host/configure_script.h"

namespace {

using nlohmann::json;

TEST(Configure_Script, ReadsEveryActionKind)
{
    struct Case {
        const char* action;
        win::User_Action::Kind kind;
        const wchar_t* described;
    };
    using Kind = win::User_Action::Kind;
    const Case cases[] = {
        {R"({"click": 1038})", Kind::click, L"click 1038"},
        {R"({"select": 1002, "row": 3})", Kind::select_row, L"select row 3 of 1002"},
        {R"({"close_up": 1008})", Kind::close_up, L"close up 1008"},
        {R"({"type": 1033, "text": "7"})", Kind::type_text, L"type \"7\" into 1033"},
        {R"({"type": 1036, "text": "\b-2", "at": 1})", Kind::type_text, L"type \"<backspace>-2\" into 1036 at 1"},
        {R"({"drag": 1034, "to": -20})", Kind::drag_slider, L"drag slider 1034 to -20"},
        {R"({"slider_key": 1040, "key": "page_up", "times": 2})", Kind::slider_key, nullptr},
        {R"({"slider_key": 1040, "key": "end"})", Kind::slider_key, nullptr},
        {R"({"press": "escape"})", Kind::press, nullptr},
        {R"({"press": "help"})", Kind::press, nullptr},
        {R"({"message_box": "yes"})", Kind::answer_message_box, L"answer the message box with button 6"},
        {R"({"file": "/tmp/out/orvel4850.px_"})", Kind::choose_file, L"choose the file \"/tmp/out/orvel4850.px_\""},
        {R"({"file": null})", Kind::cancel_file_dialog, L"cancel the file dialog"},
        {R"({"color": 10})", Kind::pick_color, L"pick colour 10"},
        {R"({"color": null})", Kind::cancel_color_picker, L"cancel the colour picker"},
        {R"({"open": "custom_properties"})", Kind::open_again, L"open the Custom Properties dialog again"},
    };
    for (const Case& c : cases) {
        const auto actions = read_configure_script(json::array({json::parse(c.action)}));
        ASSERT_EQ(actions.size(), 1u) << c.action;
        EXPECT_EQ(actions[0].kind, c.kind) << c.action;
        if (c.described) {
            EXPECT_EQ(actions[0].describe(), c.described) << c.action;
        }
    }
    const auto keys = read_configure_script(json::parse(
        R"([{"slider_key": 1040, "key": "page_up", "times": 2}, {"press": "escape"}, {"press": "help"}])"));
    EXPECT_EQ(keys[0].slider_key, win::Slider_Key::page_up);
    EXPECT_EQ(keys[0].value, 2);
    EXPECT_EQ(keys[0].control_id, 1040);
    EXPECT_EQ(keys[1].dialog_key, win::Dialog_Key::escape);
    EXPECT_EQ(keys[2].dialog_key, win::Dialog_Key::help);
}

TEST(Configure_Script, RefusesFaultsWithTheirPlace)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {R"({"click": 1})", "actions: expected an array"},
        {R"([{"click": 1}, {"clik": 1}])", "actions[1]: expected an action"},
        {R"([{"click": 1, "row": 2}])", "actions[0]: unknown member \"row\""},
        {R"([{"select": 1002}])", "actions[0]: \"row\" is missing"},
        {R"([{"select": 1002, "row": 1.5}])", "actions[0].row: expected a whole number, found a fraction"},
        {R"([{"click": 70000}])", "actions[0].click: 70000 is out of range"},
        {R"([{"press": "space"}])", "actions[0].press: expected one of ok, cancel, escape, enter, help"},
        {R"([{"slider_key": 1034, "key": "sideways"}])", "actions[0].key: expected one of left, right"},
        {R"([{"color": 256}])", "actions[0].color: 256 is out of range"},
        {R"([{"type": 1033, "text": 7}])", "actions[0].text: expected a text, found a number"},
        {R"([{"open": "paper_config"}])", "actions[0].open: expected one of custom_properties"},
    };
    for (const Case& c : cases) {
        try {
            read_configure_script(json::parse(c.script));
            ADD_FAILURE() << "accepted " << c.script;
        } catch (const Input_Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
