#pragma once

// plothost's command line: the program's own options, then a command and the command's
// arguments. Every command has its own usage text (`plothost COMMAND --help`); a wrong
// command line is reported by what is wrong, then the command's usage, on standard error.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be used; the message says what is wrong.
class Usage_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's own options, given before the command.
struct Global_Options {
    std::wstring language = L"en-US";
    std::wstring driver;  // empty: the installation's default driver
    int generation = 0;   // the host generation to act as; 0: the installation's
};

// One command of plothost.
struct Command {
    const char* name;
    const char* summary;        // one line of the general help
    std::string (*usage)();     // its own help: synopsis, options, streams, exit codes
    // Runs the command with its arguments (those after its name); answers the exit code.
    // Throws Usage_Error for arguments it cannot use.
    int (*run)(const Global_Options& options, const std::vector<std::string>& arguments);
};

// The arguments of a command, taken one by one.
class Argument_Reader {
public:
    explicit Argument_Reader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool done() const { return m_next >= m_arguments.size(); }
    // The next argument, taken.
    const std::string& take() { return m_arguments[m_next++]; }
    // Whether the next argument is an option (begins with "-", and is not "-" alone).
    bool at_option() const;
    // The value of the option just taken; Usage_Error when it is missing.
    const std::string& value_of(const std::string& option);

private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
};

// Reads a command's arguments: hands each option to `take_option` (which takes its value from
// the reader, or refuses it) and answers the operands in their order.
using Option_Taker = std::function<void(const std::string& option, Argument_Reader& reader)>;
std::vector<std::string> read_arguments(const std::vector<std::string>& arguments, const Option_Taker& take_option);

// Usage_Error unless a command that takes no arguments was given none.
void expect_no_arguments(const std::string& command, const std::vector<std::string>& arguments);

// Usage_Error for an option the command does not know; the program's own options are
// pointed to their place before the command.
[[noreturn]] void refuse_option(const std::string& command, const std::string& option);

// Whether the text is valid UTF-8. The driver takes its paths as Unicode text, so a path
// that is not UTF-8 cannot reach it unchanged.
bool is_utf8(const std::string& text);

// The text of an argument as the driver takes it; Usage_Error naming `what` when it is not
// valid UTF-8 (it would be written under another name).
std::wstring utf8_argument(const std::string& text, const std::string& what);
// The same check for an argument the host program keeps as bytes.
const std::string& checked_utf8_argument(const std::string& text, const std::string& what);

// The installed folder of the format documents of drawings and plot configurations.
std::string format_documents_folder();
