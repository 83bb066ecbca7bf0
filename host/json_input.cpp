#include "host/json_input.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "host/input_file.h"

namespace {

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

// Parses the text again, following the place of every value, to name the number the parser
// refused: "copies: the number 1e400 is too large" or "elements[0].points[1][0]: ...".
std::string place_of_unreadable_number(const std::string& text) {
    struct Frame {
        bool is_array;
        std::size_t count = 0;  // elements read (arrays)
        std::string key;        // the member being read (objects)
    };
    std::vector<Frame> frames;
    const auto place = [&frames] {
        std::string path;
        for (const Frame& frame : frames) {
            if (frame.is_array)
                path += "[" + std::to_string(frame.count) + "]";
            else
                path += (path.empty() ? "" : ".") + frame.key;
        }
        return path.empty() ? std::string("the file") : path;
    };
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
        case Event::key: frames.back().key = value.get<std::string>(); break;
        case Event::object_end:
        case Event::array_end:
            frames.pop_back();
            element_done();
            break;
        case Event::value: element_done(); break;
        }
        return true;  // values inside a dropped container would not be reported
    };
    try {
        const nlohmann::json whole = nlohmann::json::parse(text, follow);
        (void)whole;
    } catch (const nlohmann::json::out_of_range& error) {
        const std::string what = error.what();
        const std::size_t quote = what.find('\'');
        const std::string number =
            quote == std::string::npos ? std::string() : what.substr(quote + 1, what.rfind('\'') - quote - 1);
        return place() + ": the number " + number + " is beyond the range of numbers the program can hold";
    } catch (const nlohmann::json::exception&) {
    }
    return "a number is beyond the range of numbers the program can hold";
}

std::string format_number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

nlohmann::json read_json_file(const std::string& path) {
    std::uintmax_t size = 0;
    std::string reason;
    const Input_File file = open_input_file(path, size, reason);
    if (!file)
        throw Input_Error("cannot read " + path + ": " + reason);
    if (size > INPUT_FILE_MAX_BYTES)
        throw Input_Error(path + " is too large (" + std::to_string(size) + " bytes)");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size() || std::ferror(file.get()))
        throw Input_Error("cannot read " + path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& parse_error) {
        throw Input_Error(path + " is not valid JSON (at byte " + std::to_string(parse_error.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond the range of a double ("1e400"): the only value the parser refuses
        // after reading it whole.
        throw Input_Error(path + ": " + place_of_unreadable_number(text));
    } catch (const nlohmann::json::exception& error) {
        throw Input_Error(path + " cannot be read: " + error.what());
    }
}

void Json_Place::fail(const std::string& what) const {
    throw Input_Error((m_path.empty() ? std::string("the file") : m_path) + ": " + what);
}

Json_Place Json_Place::member(const char* key) const {
    expect_object();
    const auto found = m_value.find(key);
    if (found == m_value.end())
        fail(std::string("\"") + key + "\" is missing");
    return Json_Place(*found, m_path.empty() ? key : m_path + "." + key);
}

Json_Place Json_Place::element(std::size_t index) const {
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
    for (const auto& item : m_value.items()) {
        bool known = false;
        for (const char* key : keys)
            known = known || item.key() == key;
        if (!known)
            fail("unknown member \"" + item.key() + "\"");
    }
}

double Json_Place::number(double minimum, double maximum) const {
    if (!m_value.is_number())
        fail("expected a number, found " + kind_of(m_value));
    const double value = m_value.get<double>();
    if (!std::isfinite(value) || value < minimum || value > maximum)
        fail(format_number(value) + " is out of range (" + format_number(minimum) + " to " + format_number(maximum) +
             ")");
    return value;
}

std::int64_t Json_Place::integer(std::int64_t minimum, std::int64_t maximum) const {
    if (!m_value.is_number_integer())
        fail("expected a whole number, found " + (m_value.is_number() ? std::string("a fraction") : kind_of(m_value)));
    if (m_value.is_number_unsigned() && m_value.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum))
        fail(std::to_string(m_value.get<std::uint64_t>()) + " is out of range");
    const std::int64_t value = m_value.get<std::int64_t>();
    if (value < minimum || value > maximum)
        fail(std::to_string(value) + " is out of range (" + std::to_string(minimum) + " to " +
             std::to_string(maximum) + ")");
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
