/*
 * Implements the argument helpers of plothost's command line. Argument_Reader walks a command's
 * argument list with a single cursor. read_arguments hands each option to a caller-supplied taker,
 * which may pull the option's value from the same reader, and keeps every other argument as an
 * operand in its order. refuse_option and expect_no_arguments turn unwanted input into
 * Usage_Error. is_utf8 decodes each byte sequence by hand; checked_utf8_argument uses it to reject
 * an argument with its bytes escaped, and utf8_argument converts only text that passed that check.
 */
#include "host/command_line.h"

#include "host/host_installation.h"
#include "platform/win/windows.h"

namespace {

// The argument's bytes with those that are not printable ASCII written as \xHH.
std::string escaped(const std::string& text) {
    // Each escaped byte gives its high nibble first, so byte 0xC3 prints as "\xc3" and a tab as
    // "\x09"; 0x7F also counts as unprintable.
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

}  // namespace

bool Argument_Reader::at_option() const {
    if (done())
        return false;
    const std::string& next = m_arguments[m_next];
    // The length check keeps a lone "-" as an operand, while "--" and anything longer that starts
    // with "-" count as options.
    return next.size() > 1 && next[0] == '-';
}

const std::string& Argument_Reader::value_of(const std::string& option) {
    // Whatever argument comes next is taken as the value, even one that begins with "-", so
    // "--script --picture" gives "--picture" as the script.
    if (done())
        throw Usage_Error(option + " needs a value");
    return take();
}

void expect_no_arguments(const std::string& command, const std::vector<std::string>& arguments) {
    Argument_Reader reader(arguments);
    // Only the first argument is looked at as an option: an option gets the specific refusal, and
    // any other argument gets the general one below.
    if (reader.at_option())
        refuse_option(command, reader.take());
    if (!reader.done())
        throw Usage_Error(command + " takes no arguments");
}

std::vector<std::string> read_arguments(const std::vector<std::string>& arguments, const Option_Taker& take_option) {
    std::vector<std::string> operands;
    Argument_Reader reader(arguments);
    // The taker must consume its option's value through the reader; a value it leaves in place is
    // read on the next pass as an operand.
    while (!reader.done()) {
        if (reader.at_option())
            take_option(reader.take(), reader);
        else
            operands.push_back(reader.take());
    }
    return operands;
}

void refuse_option(const std::string& command, const std::string& option) {
    // These two options belong before the command, so the message tells where to give them instead
    // of calling them unknown.
    if (option == "--driver" || option == "--language")
        throw Usage_Error(option + " is an option of plothost itself: give it before the command");
    throw Usage_Error(command + " has no option " + option);
}

bool is_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07;
        } else {
            // Continuation bytes (0x80 to 0xBF) and bytes 0xF8 and above cannot start a sequence.
            return false;
        }
        // A sequence cut off by the end of the text is rejected before its bytes are read.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, which
            // passes; C0 80 gives 0, below LEAST[2] = 0x80, so it is an overlong form and fails.
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr std::uint32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < LEAST[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

const std::string& checked_utf8_argument(const std::string& text, const std::string& what) {
    if (!is_utf8(text))
        throw Usage_Error(what + " \"" + escaped(text) +
                          "\" is not valid UTF-8; the driver takes names as Unicode text, so it cannot be "
                          "used as it stands");
    return text;
}

std::wstring utf8_argument(const std::string& text, const std::string& what) {
    // The check runs before the conversion, so from_utf8 only ever sees valid UTF-8.
    return win::from_utf8(checked_utf8_argument(text, what));
}

std::string format_documents_folder() {
    return win::to_utf8(host_installation::root()) + "/share/doc/plothost";
}
