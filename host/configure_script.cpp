/*
 * Turns the JSON of a configure script into the list of user actions that the dialog run plays.
 * read_configure_script walks the "actions" array and hands each element to read_action, which
 * picks the kind by the member that names it and refuses any other member. It also keeps a running
 * count of keys against SCRIPT_MAX_KEYS. The file reader and the text reader both go through
 * script_of, which puts the source's name in front of each Input_Error message.
 */
#include "host/configure_script.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace {

// Control ids are 16-bit words; -1 stands for a control without one.
constexpr std::int64_t CONTROL_ID_MAX = 0xFFFF;
// Slider positions, rows and repetitions a script may name.
constexpr std::int64_t POSITION_LIMIT = 1000000;

// A script word paired with the value it stands for; the lookup tables below are arrays of these,
// searched in order by named.
template <class Value>
struct Named {
    const char* name;
    Value value;
};

constexpr Named<win::Dialog_Key> DIALOG_KEYS[] = {
    {"ok", win::Dialog_Key::ok},           {"cancel", win::Dialog_Key::cancel}, {"escape", win::Dialog_Key::escape},
    {"enter", win::Dialog_Key::enter},     {"help", win::Dialog_Key::help},
};

constexpr Named<win::Slider_Key> SLIDER_KEYS[] = {
    {"left", win::Slider_Key::left},           {"right", win::Slider_Key::right},
    {"up", win::Slider_Key::up},               {"down", win::Slider_Key::down},
    {"page_up", win::Slider_Key::page_up},     {"page_down", win::Slider_Key::page_down},
    {"home", win::Slider_Key::home},           {"end", win::Slider_Key::end},
};

constexpr Named<int> MESSAGE_BOX_BUTTONS[] = {
    {"ok", IDOK}, {"cancel", IDCANCEL}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", IDYES}, {"no", IDNO},
};

// The dialogs a script can open again after they closed, with their names in the event log.
constexpr Named<const wchar_t*> REOPENED_DIALOGS[] = {
    {"custom_properties", L"the Custom Properties dialog"},
};

// Answers the value of the first entry whose name equals the text at `place`. When none does, it
// fails there and lists every name in the table, as "expected one of ok, cancel, escape, enter,
// help" for DIALOG_KEYS.
template <class Value, std::size_t N>
Value named(const Json_Place& place, const Named<Value> (&table)[N])
{
    const std::string text = place.text();
    for (const Named<Value>& entry : table) {
        if (text == entry.name)
            return entry.value;
    }
    std::string choices;
    for (const Named<Value>& entry : table)
        choices += (choices.empty() ? "" : ", ") + std::string(entry.name);
    place.fail("expected one of " + choices);
}

// The range is checked before the narrowing cast, so the int always holds the value that was read.
int control_id(const Json_Place& place) { return static_cast<int>(place.integer(-1, CONTROL_ID_MAX)); }

std::wstring wide_text(const Json_Place& place) { return win::from_utf8(place.text()); }

std::wstring typed_text(const Json_Place& place)
{
    std::wstring text = wide_text(place);
    // The limit counts the wide characters of the converted text, not the bytes of the JSON
    // string.
    if (text.size() > SCRIPT_MAX_TYPED_CHARACTERS)
        place.fail(std::to_string(text.size()) + " characters, more than the " +
                   std::to_string(SCRIPT_MAX_TYPED_CHARACTERS) + " a typed text may hold");
    return text;
}

// The keys an action presses: each typed character, each press of a slider key; one for any
// other action.
std::size_t keys_of(const win::User_Action& action)
{
    // An empty text still counts as one key, so no action is free; "abc" counts three.
    if (action.kind == win::User_Action::Kind::type_text)
        return std::max<std::size_t>(1, action.text.size());
    // A slider-key action is counted by its value, one key per press.
    if (action.kind == win::User_Action::Kind::slider_key)
        return static_cast<std::size_t>(action.value);
    return 1;
}

// The action kinds: the member that names an action, and the members it may carry besides.
win::User_Action read_action(const Json_Place& place)
{
    // Each action is an object. The first naming member found, in the order below, decides its
    // kind, and expect_only then refuses any member that kind does not carry.
    place.expect_object();
    if (place.has("click")) {
        place.expect_only({"click"});
        return win::User_Action::click(control_id(place.member("click")));
    }
    if (place.has("select")) {
        place.expect_only({"select", "row"});
        return win::User_Action::select_row(control_id(place.member("select")),
                                            static_cast<int>(place.member("row").integer(0, POSITION_LIMIT)));
    }
    if (place.has("close_up")) {
        place.expect_only({"close_up"});
        return win::User_Action::close_up(control_id(place.member("close_up")));
    }
    if (place.has("type")) {
        place.expect_only({"type", "text", "at"});
        // Without "at" the position is -1, which is passed on as it stands to type_text.
        const int at = place.has("at") ? static_cast<int>(place.member("at").integer(0, POSITION_LIMIT)) : -1;
        return win::User_Action::type_text(control_id(place.member("type")), typed_text(place.member("text")), at);
    }
    if (place.has("drag")) {
        place.expect_only({"drag", "to"});
        return win::User_Action::drag_slider(control_id(place.member("drag")),
                                             static_cast<int>(place.member("to").integer(-POSITION_LIMIT, POSITION_LIMIT)));
    }
    if (place.has("slider_key")) {
        place.expect_only({"slider_key", "key", "times"});
        // "times" defaults to one press and may run from 1 to SCRIPT_MAX_TIMES.
        const int times = place.has("times") ? static_cast<int>(place.member("times").integer(1, SCRIPT_MAX_TIMES)) : 1;
        return win::User_Action::press_slider_key(control_id(place.member("slider_key")),
                                                  named(place.member("key"), SLIDER_KEYS), times);
    }
    if (place.has("press")) {
        place.expect_only({"press"});
        return win::User_Action::press(named(place.member("press"), DIALOG_KEYS));
    }
    if (place.has("message_box")) {
        place.expect_only({"message_box"});
        return win::User_Action::answer_message_box(named(place.member("message_box"), MESSAGE_BOX_BUTTONS));
    }
    if (place.has("file")) {
        place.expect_only({"file"});
        const Json_Place file = place.member("file");
        // A null file answers the file dialog with Cancel; any other value must be text, taken as
        // the chosen path.
        if (file.value().is_null())
            return win::User_Action::cancel_file_dialog();
        return win::User_Action::choose_file(wide_text(file));
    }
    if (place.has("color")) {
        place.expect_only({"color"});
        const Json_Place color = place.member("color");
        if (color.value().is_null())
            return win::User_Action::cancel_color_picker();
        // A colour is an integer from 0 through 255; null cancels the picker instead.
        return win::User_Action::pick_color(static_cast<int>(color.integer(0, 255)));
    }
    if (place.has("open")) {
        place.expect_only({"open"});
        return win::User_Action::open_again(named(place.member("open"), REOPENED_DIALOGS));
    }
    place.fail("expected an action: click, select, close_up, type, drag, slider_key, press, message_box, file, "
               "color or open");
}

}  // namespace

std::vector<win::User_Action> read_configure_script(const nlohmann::json& document)
{
    // The document's "actions" member must be an array. Its length is checked before any element
    // is read, so an oversized script fails without its actions being parsed.
    const Json_Place actions(document, "actions");
    actions.expect_array();
    if (actions.value().size() > SCRIPT_MAX_ACTIONS)
        actions.fail(std::to_string(actions.value().size()) + " actions, more than the " +
                     std::to_string(SCRIPT_MAX_ACTIONS) + " a script may hold");
    std::vector<win::User_Action> script;
    std::size_t keys = 0;
    for (std::size_t i = 0; i < actions.value().size(); ++i) {
        const Json_Place place = actions.element(i);
        script.push_back(read_action(place));
        keys += keys_of(script.back());
        // This check runs after each action, so the failure names the action that crossed the
        // limit. For example, 100 actions each typing 1000 characters come to exactly 100000 keys
        // and pass, but one more key fails.
        if (keys > SCRIPT_MAX_KEYS)
            place.fail("the script comes to more than the " + std::to_string(SCRIPT_MAX_KEYS) +
                       " keys a script may press (each typed character and each slider key is one)");
    }
    return script;
}

namespace {

std::vector<win::User_Action> script_of(const nlohmann::json& document, const std::string& source)
{
    // Puts the source in front of the message, as "script.json: actions[2].row: ...", and
    // rethrows; other exceptions pass through unchanged.
    try {
        return read_configure_script(document);
    } catch (const Input_Error& error) {
        throw Input_Error(source + ": " + error.what());
    }
}

}  // namespace

std::vector<win::User_Action> read_configure_script(const std::string& path)
{
    // The file is read with SCRIPT_MAX_BYTES as its size limit before any JSON is looked at.
    return script_of(read_json_file(path, "actions", SCRIPT_MAX_BYTES), path);
}

std::vector<win::User_Action> read_configure_script_text(const std::string& text, const std::string& source)
{
    return script_of(parse_json_text(text, source, "actions"), source);
}
