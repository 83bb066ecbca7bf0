// The user-action scripts of plothost configure: every action kind read into the action the
// dialogs receive, and faults reported with their place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/configure_script.h"
#include "tests/temporary_folder.h"

namespace {

using nlohmann::json;

// Each case wraps one action in a one-element script, then checks the kind it reads to and, when a
// description is given, the text of describe(); the field checks after the loop cover what the
// descriptions leave out.
TEST(Configure_Script, ReadsEveryActionKind)
{
    // A null described skips the description check, so those cases test only the kind.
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
        {R"({"type": 1036, "text": "\b-2", "at": 1})", Kind::type_text, L"type \"\\b-2\" into 1036 at 1"},
        // Control characters reach the action whole and are shown escaped, on one line.
        {R"({"type": 1033, "text": "1\u00002\n"})", Kind::type_text, L"type \"1\\u00002\\n\" into 1033"},
        {R"({"file": "/tmp/a\u0000b\r\nc"})", Kind::choose_file, L"choose the file \"/tmp/a\\u0000b\\r\\nc\""},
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
    // read_configure_script takes a whole script, not a single action, so every case must come
    // back as exactly one action or its other checks mean nothing.
    for (const Case& c : cases) {
        const auto actions = read_configure_script(json::array({json::parse(c.action)}));
        ASSERT_EQ(actions.size(), 1u) << c.action;
        EXPECT_EQ(actions[0].kind, c.kind) << c.action;
        if (c.described) {
            EXPECT_EQ(actions[0].describe(), c.described) << c.action;
        }
    }
    // The text holds an embedded NUL, so the expected wstring is built with an explicit length of
    // 3; a plain literal would end at the NUL and leave only "1".
    const auto nul = read_configure_script(json::parse(R"([{"type": 1033, "text": "1\u00002"}])"));
    EXPECT_EQ(nul[0].text, std::wstring(L"1\0" L"2", 3));
    // The slider key and press cases carry no description, so their fields are checked here: times
    // lands in value, the key in slider_key, and the slider id in control_id.
    const auto keys = read_configure_script(json::parse(
        R"([{"slider_key": 1040, "key": "page_up", "times": 2}, {"press": "escape"}, {"press": "help"}])"));
    EXPECT_EQ(keys[0].slider_key, win::Slider_Key::page_up);
    EXPECT_EQ(keys[0].value, 2);
    EXPECT_EQ(keys[0].control_id, 1040);
    EXPECT_EQ(keys[1].dialog_key, win::Dialog_Key::escape);
    EXPECT_EQ(keys[2].dialog_key, win::Dialog_Key::help);
}

// Every script here must throw Input_Error, and its message must contain the place of the fault as
// a path into the script, such as actions[1] for the second action or actions[0].row for a member.
TEST(Configure_Script, RefusesFaultsWithTheirPlace)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // The two huge integers lie outside 64-bit integers, so the parser keeps them as doubles,
    // which is why the expected messages show them in exponent form along with the allowed range.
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
        {R"([{"select": 1002, "row": 18446744073709551616}])", "actions[0].row: 1.84467e+19 is out of range (0 to 1000000)"},
        {R"([{"drag": 1034, "to": -9223372036854775809}])", "actions[0].to: -9.22337e+18 is out of range (-1000000 to 1000000)"},
        {R"([{"click": 1}, {"click": 1, "\u0000\nrow": 2}])", "actions[1]: unknown member \"\\u0000\\nrow\""},
    };
    for (const Case& c : cases) {
        try {
            read_configure_script(json::parse(c.script));
            // ADD_FAILURE rather than FAIL, so one wrongly accepted script still lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.script;
        } catch (const Input_Error& error) {
            // A substring match, because the message may carry more text around the expected part.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Whole numbers written with an exponent or a fraction part of zero are those numbers.
TEST(Configure_Script, WholeNumbersMayBeWrittenWithAnExponentOrAZeroFraction)
{
    // The parser reads 1e2, -0.0, 1.038e3 and 10.0 as floating-point numbers; the reader takes any
    // of them with no fraction as the whole number, so -0.0 gives 0.
    const auto actions = read_configure_script(json::parse(
        R"([{"select": 1002, "row": 1e2}, {"drag": 1034, "to": -0.0}, {"click": 1.038e3}, {"color": 10.0}])"));
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].value, 100);
    EXPECT_EQ(actions[1].value, 0);
    EXPECT_EQ(actions[2].control_id, 1038);
    EXPECT_EQ(actions[3].value, 10);
}

// A number beyond a double is named with its whole place in the script.
TEST(Configure_Script, ANumberBeyondADoubleIsNamedWithItsPlaceInTheScript)
{
    try {
        // The file name given here prefixes the message, and 1e400 overflows a double, so the
        // number is reported as written instead of as a converted value.
        read_configure_script_text(R"([{"click": 1}, {"select": 1002, "row": 1e400}])", "actions.json");
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "actions.json: actions[1].row: the number 1e400 is beyond the range of numbers the program can hold");
    }
}

// What a script may ask is bounded: a script past a bound is refused before any dialog
// opens, with the place, and one at the bound is taken.
TEST(Configure_Script, ScriptsPastABoundAreRefusedWithThePlace)
{
    // Builds a type action whose text is the given count of '7' characters, to probe the bound on
    // typed text.
    const auto typed = [](std::size_t characters) {
        return json{{"type", 1033}, {"text", std::string(characters, '7')}};
    };
    const auto slider_keys = [](int times) { return json{{"slider_key", 1034}, {"key", "left"}, {"times", times}}; };
    const auto repeated = [](const json& action, std::size_t count) {
        json script = json::array();
        for (std::size_t i = 0; i < count; ++i)
            script.push_back(action);
        return script;
    };
    // 99 slider actions of 1000 presses make 99000 keys; with 999 typed characters and one click
    // the script comes to exactly 100000, so each typed character and each click counts as one
    // key.
    json hundred_thousand_keys = repeated(slider_keys(1000), 99);
    hundred_thousand_keys.push_back(typed(999));
    hundred_thousand_keys.push_back({{"click", 1}});
    // One press of ok takes the total to 100001; it is the 102nd action, hence actions[101] in the
    // expected message.
    json one_key_more = hundred_thousand_keys;
    one_key_more.push_back({{"press", "ok"}});
    struct Case {
        const char* name;
        json script;
        const char* message;  // null: taken
    };
    const Case cases[] = {
        {"a typed text at its bound", json::array({{{"click", 1}}, typed(1000)}), nullptr},
        {"a typed text past its bound", json::array({{{"click", 1}}, typed(1001)}),
         "actions[1].text: 1001 characters, more than the 1000 a typed text may hold"},
        {"a slider key pressed 1000 times", json::array({slider_keys(1000)}), nullptr},
        {"a slider key pressed 1001 times", json::array({slider_keys(1001)}),
         "actions[0].times: 1001 is out of range (1 to 1000)"},
        {"10000 actions", repeated({{"click", 1}}, 10000), nullptr},
        {"10001 actions", repeated({{"click", 1}}, 10001),
         "actions: 10001 actions, more than the 10000 a script may hold"},
        {"100000 keys", hundred_thousand_keys, nullptr},
        {"100001 keys", one_key_more,
         "actions[101]: the script comes to more than the 100000 keys a script may press"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, since the scripts are too large to print.
        SCOPED_TRACE(c.name);
        try {
            read_configure_script(c.script);
            // Reaching here means the script was taken, which only the cases without a message
            // allow.
            EXPECT_EQ(c.message, nullptr) << "accepted";
        } catch (const Input_Error& error) {
            // ASSERT stops the test before substr would compare against a null message.
            ASSERT_NE(c.message, nullptr) << error.what();
            // Only the start of the message is compared, so text after the expected part is
            // allowed.
            EXPECT_EQ(std::string(error.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
}

TEST(Configure_Script, AScriptFileLargerThanAMebibyteIsRefusedUnread)
{
    Temporary_Folder folder("configure-script");
    const std::string action = R"({"click": 1})";
    // One opening bracket, the 12-character action, 1048562 spaces and one closing bracket make
    // exactly 1048576 bytes, the largest file that is taken.
    const std::string at_bound = "[" + action + std::string((1u << 20) - action.size() - 2, ' ') + "]";
    EXPECT_EQ(read_configure_script(folder.write("at-bound.json", at_bound).string()).size(), 1u);
    // One trailing space takes the file to 1048577 bytes, one past the bound, which must be
    // refused from its size alone with both counts in the message.
    const std::filesystem::path past = folder.write("past-bound.json", at_bound + " ");
    try {
        read_configure_script(past.string());
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        EXPECT_EQ(std::string(error.what()), past.string() + " is too large (1048577 bytes; at most 1048576)");
    }
}

}  // namespace
