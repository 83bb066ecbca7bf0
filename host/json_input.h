#pragma once

// Reading the host program's JSON files (drawings and plot configurations) with errors that
// say where in the file the fault lies: "elements[3].points[1]: expected two numbers".

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// A file that cannot be used as it stands: unreadable, not JSON, or a value that is missing,
// of the wrong kind or out of range.
class Input_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files larger than this are refused before they are parsed.
inline constexpr std::uintmax_t INPUT_FILE_MAX_BYTES = 64u << 20;

// Reads and parses a JSON file of at most `max_bytes`; throws Input_Error naming the file
// and, for a syntax error, the byte offset. `root` names the document's root value in the
// places of faults ("actions" gives "actions[0].row"); empty, the places start with the
// root's members ("copies").
nlohmann::json read_json_file(const std::string& path, const std::string& root = {},
                              std::uintmax_t max_bytes = INPUT_FILE_MAX_BYTES);
// Parses a JSON text as read_json_file does; `source` names it in the messages.
nlohmann::json parse_json_text(const std::string& text, const std::string& source, const std::string& root = {});

// A place in a JSON document, for error messages.
class Json_Place {
public:
    Json_Place(const nlohmann::json& value, std::string path) : m_value(value), m_path(std::move(path)) {}

    const nlohmann::json& value() const { return m_value; }
    const std::string& path() const { return m_path; }

    [[noreturn]] void fail(const std::string& what) const;

    bool has(const char* key) const { return m_value.is_object() && m_value.contains(key); }
    Json_Place member(const char* key) const;       // must be present
    Json_Place element(std::size_t index) const;

    void expect_object() const;
    void expect_array() const;
    // Refuses members other than those listed (a misspelt key would otherwise be ignored).
    void expect_only(std::initializer_list<const char*> keys) const;

    double number(double minimum, double maximum) const;
    std::int64_t integer(std::int64_t minimum, std::int64_t maximum) const;
    bool boolean() const;
    std::string text() const;

private:
    const nlohmann::json& m_value;
    std::string m_path;
};
