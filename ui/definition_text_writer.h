#pragma once

// Writes the lines of an Advanced Definitions text into a fixed buffer. The text is always
// zero-terminated; what does not fit is cut off and remembered, never written past the end.

#include <cstddef>
#include <string_view>

class Definition_Text_Writer {
public:
    Definition_Text_Writer(char* buffer, std::size_t capacity);

    void append(std::string_view text);
    // `indent` spaces, the text and a line feed.
    void append_line(int indent, std::string_view text);
    // The block of one cartridge option around its value line, as both written forms and the
    // sections carry it: "<blackinkN>", the value line, "</blackinkN>" on lines of their own.
    void append_block(int option, std::string_view value_line);

    bool complete() const { return !m_cut; }

private:
    char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
    bool m_cut = false;
};
