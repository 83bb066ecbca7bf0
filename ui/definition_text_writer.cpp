/*
 * Builds a text in a caller's buffer: append keeps the length and the terminating zero, and
 * append_line and append_block compose indented lines from it.
 */
#include "ui/definition_text_writer.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int BlockIndent = 6;
constexpr int ValueLineIndent = 8;

}  // namespace

Definition_Text_Writer::Definition_Text_Writer(char* buffer, std::size_t capacity)
    : m_buffer(buffer), m_capacity(capacity)
{
    // With no byte even for the zero, the writer counts as cut from the start, and append returns
    // at once.
    if (m_capacity > 0)
        m_buffer[0] = '\0';
    else
        m_cut = true;
}

void Definition_Text_Writer::append(std::string_view text)
{
    if (m_capacity == 0)
        return;
    // m_length stays at most capacity - 1, so room never wraps; with capacity 8 and length 5,
    // appending "abcd" copies "ab" and marks the cut.
    const std::size_t room = m_capacity - 1 - m_length;
    std::size_t count = text.size();
    if (count > room) {
        count = room;
        m_cut = true;
    }
    std::memcpy(m_buffer + m_length, text.data(), count);
    m_length += count;
    m_buffer[m_length] = '\0';
}

void Definition_Text_Writer::append_line(int indent, std::string_view text)
{
    for (int i = 0; i < indent; ++i)
        append(" ");
    append(text);
    append("\n");
}

void Definition_Text_Writer::append_block(int option, std::string_view value_line)
{
    char open_tag[32];
    char close_tag[32];
    std::snprintf(open_tag, sizeof open_tag, "<blackink%d>", option);
    std::snprintf(close_tag, sizeof close_tag, "</blackink%d>", option);
    append_line(BlockIndent, open_tag);
    append_line(ValueLineIndent, value_line);
    append_line(BlockIndent, close_tag);
}
