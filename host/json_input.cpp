/*
 * Reads JSON files and turns every failure of the parser or of a value into an Input_Error whose
 * message names where the fault lies. Json_Place pairs a value with its path: member and element
 * build the places of children, and the typed readers check the kind and the range before
 * converting. When the parser refuses a number for its range, the text is parsed a second time
 * with a callback that tracks the path, so the message can name where that number stood.
 */
#include "host/json_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "host/input_file.h"
#include "platform/win/shown_text.h"

namespace {

// The default branch covers the integer, unsigned and floating kinds and any other kind the
// library has.
std::string kind_of(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "true or false";
    default: return "a number";
    }
}

// The place of a member after the place of its object: "copies", "actions[0].row"; a name
// that is not a plain word is shown quoted, so that no character of it breaks the message.
std::string member_place(const std::string& object, const std::string& key) {
    // Plain means non-empty and made only of ASCII letters, digits and underscores: object
    // "actions" with key "row" gives "actions.row", at the root just "row"; an empty key or any
    // other character puts the key in brackets in the form shown_utf8_text gives it.
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain)
        return object + "[" + win::shown_utf8_text(key) + "]";
    return object.empty() ? key : object + "." + key;
}

// A number as the parser's message quotes it, or a place of a deeply nested value: a long
// one is cut, with its length.
std::string cut_long(const std::string& text, std::size_t most) {
    // With most 40, a 50-character text becomes its first 40 characters followed by "... (50
    // characters)".
    if (text.size() <= most)
        return text;
    return text.substr(0, most) + "... (" + std::to_string(text.size()) + " characters)";
}

// Parses the text again, following the place of every value, to name the number the parser
// refused: "copies: the number 1e400 is beyond ..." or "elements[0].points[1][0]: ...".
std::string place_of_unreadable_number(const std::string& text, const std::string& root) {
    // One frame per open container: an array counts its finished elements, so count is the index
    // of the element being read, and an object holds the key last read.
    struct Frame {
        bool is_array;
        std::size_t count = 0;  // elements read (arrays)
        std::string key;        // the member being read (objects)
    };
    std::vector<Frame> frames;
    // Root "" with frames object "elements", array at count 0, object "points" gives
    // "elements[0].points"; with no root and no frames the place is "the file".
    const auto place = [&frames, &root] {
        std::string path = root;
        for (const Frame& frame : frames) {
            if (frame.is_array)
                path += "[" + std::to_string(frame.count) + "]";
            else
                path = member_place(path, frame.key);
        }
        return path.empty() ? std::string("the file") : path;
    };
    // Inside an object nothing is counted, since the next key event replaces the key.
    const auto element_done = [&frames] {
        if (!frames.empty() && frames.back().is_array)
            ++frames.back().count;
    };
    const nlohmann::json::parser_callback_t follow = [&](int, nlohmann::json::parse_event_t event,
                                                         nlohmann::json& value) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start: frames.push_back(Frame{false, 0, {}}); break;
        case Event::array_start: frames.push_back(Frame{true, 0, {}}); break;
        // A key event only comes inside an object, so a frame is there to take it.
        case Event::key: frames.back().key = value.get<std::string>(); break;
        case Event::object_end:
        case Event::array_end:
            // The container's frame is popped first, so that element_done then counts the closed
            // container as one element of its parent.
            frames.pop_back();
            element_done();
            break;
        case Event::value: element_done(); break;
        }
        return true;  // values inside a dropped container would not be reported
    };
    try {
        // The parse is run only for its callback; when it throws, the frames still describe the
        // place being read at that moment.
        const nlohmann::json whole = nlohmann::json::parse(text, follow);
        (void)whole;
    } catch (const nlohmann::json::out_of_range& error) {
        const std::string what = error.what();
        // The number is taken from between the first and the last single quote of the library's
        // message; with no quote it stays empty.
        const std::size_t quote = what.find('\'');
        const std::string number =
            quote == std::string::npos ? std::string() : what.substr(quote + 1, what.rfind('\'') - quote - 1);
        return cut_long(place(), 200) + ": the number " + cut_long(number, 40) +
               " is beyond the range of numbers the program can hold";
    } catch (const nlohmann::json::exception&) {
    }
    // Reached when the second parse throws another kind of exception, or none at all.
    return "a number is beyond the range of numbers the program can hold";
}

std::string format_number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A whole number held as a double: its digits while a double holds every one of them,
// else rounded ("1.84467e+19").
std::string whole_number_text(double value) {
    // Below 2^53 every whole number is exact in a double, so "%.0f" prints all its digits; adding
    // 0.0 turns -0.0 into 0.0, so it prints "0" and not "-0".
    if (std::isfinite(value) && std::fabs(value) < 0x1p53) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.0f", value + 0.0);
        return digits;
    }
    return format_number(value);
}

}  // namespace

// The size is checked before the buffer is made, so a file over max_bytes is never loaded; a read
// that is short or sets the stream's error flag is refused.
nlohmann::json read_json_file(const std::string& path, const std::string& root, std::uintmax_t max_bytes) {
    std::uintmax_t size = 0;
    std::string reason;
    const Input_File file = open_input_file(path, size, reason);
    if (!file)
        throw Input_Error("cannot read " + path + ": " + reason);
    if (size > max_bytes)
        throw Input_Error(path + " is too large (" + std::to_string(size) + " bytes; at most " +
                          std::to_string(max_bytes) + ")");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size() || std::ferror(file.get()))
        throw Input_Error("cannot read " + path);
    return parse_json_text(text, path, root);
}

nlohmann::json parse_json_text(const std::string& text, const std::string& source, const std::string& root) {
    try {
        // The plain parse runs without a callback; the slower tracking parse happens only after an
        // out_of_range.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& parse_error) {
        throw Input_Error(source + " is not valid JSON (at byte " + std::to_string(parse_error.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond the range of a double ("1e400"): the only value the parser refuses
        // after reading it whole.
        throw Input_Error(source + ": " + place_of_unreadable_number(text, root));
    } catch (const nlohmann::json::exception& error) {
        throw Input_Error(source + " cannot be read: " + error.what());
    }
}

// Always throws; an empty path, the root of a document read with no root name, reads as "the
// file".
void Json_Place::fail(const std::string& what) const {
    throw Input_Error((m_path.empty() ? std::string("the file") : m_path) + ": " + what);
}

Json_Place Json_Place::member(const char* key) const {
    // Checking the kind first reports "expected an object, found an array" rather than a missing
    // key.
    expect_object();
    const auto found = m_value.find(key);
    if (found == m_value.end())
        fail(std::string("\"") + key + "\" is missing");
    return Json_Place(*found, member_place(m_path, key));
}

Json_Place Json_Place::element(std::size_t index) const {
    // Unlike member, this raises no Input_Error: at() throws the library's own exception for an
    // index past the end or for a value that is not an array.
    return Json_Place(m_value.at(index), m_path + "[" + std::to_string(index) + "]");
}

void Json_Place::expect_object() const {
    if (!m_value.is_object())
        fail("expected an object, found " + kind_of(m_value));
}

void Json_Place::expect_array() const {
    if (!m_value.is_array())
        fail("expected an array, found " + kind_of(m_value));
}

void Json_Place::expect_only(std::initializer_list<const char*> keys) const {
    expect_object();
    // Each member's key is compared with each listed key, and the first unknown one in the
    // object's iteration order is reported.
    for (const auto& item : m_value.items()) {
        bool known = false;
        for (const char* key : keys)
            known = known || item.key() == key;
        if (!known)
            fail("unknown member " + win::shown_utf8_text(item.key()));
    }
}

double Json_Place::number(double minimum, double maximum) const {
    if (!m_value.is_number())
        fail("expected a number, found " + kind_of(m_value));
    const double value = m_value.get<double>();
    // The bounds are inclusive and a non-finite value is refused: number(0, 100) on 150 fails with
    // "150 is out of range (0 to 100)".
    if (!std::isfinite(value) || value < minimum || value > maximum)
        fail(format_number(value) + " is out of range (" + format_number(minimum) + " to " + format_number(maximum) +
             ")");
    return value;
}

std::int64_t Json_Place::integer(std::int64_t minimum, std::int64_t maximum) const {
    if (!m_value.is_number())
        fail("expected a whole number, found " + kind_of(m_value));
    const std::string out_of_range =
        " is out of range (" + std::to_string(minimum) + " to " + std::to_string(maximum) + ")";
    std::int64_t value = 0;
    // The parser stores non-negative whole numbers as unsigned, so most positive values come here;
    // a negative maximum refuses every one of them before the unsigned comparison.
    if (m_value.is_number_unsigned()) {
        const std::uint64_t whole = m_value.get<std::uint64_t>();
        if (maximum < 0 || whole > static_cast<std::uint64_t>(maximum))
            fail(std::to_string(whole) + out_of_range);
        value = static_cast<std::int64_t>(whole);
    } else if (m_value.is_number_integer()) {
        // Negative whole numbers; their range is checked only by the final test.
        value = m_value.get<std::int64_t>();
    } else {
        // Written with a fraction part or an exponent (1e2, 100.0, -0.0), or too large for a
        // 64-bit integer (18446744073709551616): whole when nothing follows the point.
        const double number = m_value.get<double>();
        // 2.5 fails as a fraction, while 1e2 gives 100 and -0.0 gives 0.
        if (std::isfinite(number) && number != std::trunc(number))
            fail("expected a whole number, found a fraction");
        // 2^63 itself is excluded because it does not fit in an int64, which keeps the cast below
        // defined; 18446744073709551616 fails here as "1.84467e+19 is out of range". A NaN fails
        // every comparison and is refused too.
        const bool in_range = number >= static_cast<double>(minimum) && number <= static_cast<double>(maximum) &&
                              number >= -0x1p63 && number < 0x1p63;
        if (!in_range)
            fail(whole_number_text(number) + out_of_range);
        value = static_cast<std::int64_t>(number);
    }
    // The signed branch is checked only here, and in the double branch the bounds converted to
    // double may have been rounded, which this exact comparison corrects.
    if (value < minimum || value > maximum)
        fail(std::to_string(value) + out_of_range);
    return value;
}

bool Json_Place::boolean() const {
    if (!m_value.is_boolean())
        fail("expected true or false, found " + kind_of(m_value));
    return m_value.get<bool>();
}

std::string Json_Place::text() const {
    if (!m_value.is_string())
        fail("expected a text, found " + kind_of(m_value));
    return m_value.get<std::string>();
}
