/*
 * Turns a small line-based text format into a tree of Drc_Node. The raw bytes are size-checked,
 * decoded from UTF-8 into a wide string, and then parsed one line at a time. Blank lines and lines
 * starting with '#' are skipped. The first remaining line must be the header. Each line after it
 * opens a child with "name {", closes one with "}", adds an alias with "name -> path" or sets a
 * property with "name = value". A stack of open nodes tracks where each statement goes. Any error
 * throws Drc_Format_Error with the line number. find_drc_node then looks up slash-style paths in
 * the finished tree.
 */
#include "platform/host/drc_document.h"

#include <cstdint>

namespace {

constexpr std::string_view header_line = "DRC 1";

class Utf8_Decoder {
public:
    explicit Utf8_Decoder(std::string_view bytes) : m_bytes(bytes) {}

    // Decodes the whole text; a malformed sequence, a NUL or a character that is not a
    // Unicode scalar value is a format error at its line.
    std::wstring decode() {
        std::wstring text;
        std::size_t line = 1;
        // A leading UTF-8 byte order mark is skipped and never reaches the text.
        if (m_bytes.substr(0, 3) == "\xEF\xBB\xBF")
            m_position = 3;
        while (m_position < m_bytes.size()) {
            char32_t c = next(line);
            if (c == 0)
                throw Drc_Format_Error(line, "NUL character");
            if (c == U'\n')
                ++line;
            text += static_cast<wchar_t>(c);
        }
        return text;
    }

private:
    // The lead byte gives the number of continuation bytes and the first payload bits. Each
    // continuation byte adds 6 more bits. For C3 A9, the lead C3 gives 1 continuation and 3, and
    // (3 << 6) | 0x29 = 0xE9. The minimum rejects overlong forms such as C0 80, which yields 0
    // below 0x80.
    char32_t next(std::size_t line) {
        const auto lead = static_cast<unsigned char>(m_bytes[m_position++]);
        if (lead < 0x80)
            return lead;
        int continuation = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            continuation = 1;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3;
            c = lead & 0x07;
            minimum = 0x10000;
        } else {
            throw Drc_Format_Error(line, "invalid UTF-8");
        }
        for (int i = 0; i < continuation; ++i) {
            if (m_position >= m_bytes.size())
                throw Drc_Format_Error(line, "truncated UTF-8 sequence");
            const auto byte = static_cast<unsigned char>(m_bytes[m_position++]);
            if ((byte & 0xC0) != 0x80)
                throw Drc_Format_Error(line, "invalid UTF-8");
            c = (c << 6) | (byte & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw Drc_Format_Error(line, "invalid UTF-8");
        return c;
    }

    std::string_view m_bytes;
    std::size_t m_position = 0;
};

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

std::wstring_view trim(std::wstring_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool is_name_character(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-' || c == L'.' || c == L'+';
}

class Drc_Parser {
public:
    explicit Drc_Parser(std::wstring text) : m_text(std::move(text)) {}

    // The loop runs while start <= size, so a last line without '\n' is still read, and text
    // ending in '\n' gives one final empty line. m_line counts every line, including skipped ones,
    // so errors report physical line numbers.
    std::unique_ptr<Drc_Node> parse() {
        auto root = std::make_unique<Drc_Node>();
        std::vector<Drc_Node*> open_nodes{root.get()};
        bool header_seen = false;
        std::size_t start = 0;
        while (start <= m_text.size()) {
            std::size_t end = m_text.find(L'\n', start);
            if (end == std::wstring::npos)
                end = m_text.size();
            ++m_line;
            std::wstring_view line = trim(std::wstring_view(m_text).substr(start, end - start));
            start = end + 1;
            if (line.empty() || line.front() == L'#')
                continue;
            if (!header_seen) {
                if (line != L"DRC 1")
                    fail("not a DRC file (the first line must be \"" + std::string(header_line) + "\")");
                header_seen = true;
                continue;
            }
            parse_statement(line, open_nodes);
        }
        if (!header_seen)
            throw Drc_Format_Error(0, "empty file");
        if (open_nodes.size() > 1)
            throw Drc_Format_Error(m_line, "unclosed node at end of file");
        return root;
    }

private:
    void parse_statement(std::wstring_view line, std::vector<Drc_Node*>& open_nodes) {
        if (line == L"}") {
            if (open_nodes.size() == 1)
                fail("'}' without an open node");
            open_nodes.pop_back();
            return;
        }
        std::size_t name_end = 0;
        while (name_end < line.size() && is_name_character(line[name_end]))
            ++name_end;
        if (name_end == 0)
            fail("a name is expected");
        std::wstring name(line.substr(0, name_end));
        std::wstring_view rest = trim(line.substr(name_end));
        Drc_Node& parent = *open_nodes.back();
        if (rest == L"{") {
            open_nodes.push_back(&add_child(parent, std::move(name)));
            // open_nodes includes the root, so size - 1 is the current depth. The check comes
            // after the push, so a depth equal to DRC_MAX_DEPTH is allowed and one more fails.
            if (open_nodes.size() - 1 > DRC_MAX_DEPTH)
                fail("nodes nested too deeply");
        } else if (rest.substr(0, 2) == L"->") {
            Drc_Node& alias = add_child(parent, std::move(name));
            alias.is_alias = true;
            // The target is stored as text and is not resolved or checked here.
            alias.alias_target = std::wstring(trim(rest.substr(2)));
            if (alias.alias_target.empty())
                fail("an alias needs a target path");
        } else if (!rest.empty() && rest.front() == L'=') {
            add_property(parent, std::move(name), parse_value(trim(rest.substr(1))));
        } else {
            fail("'{', '=' or '->' expected after the name");
        }
    }

    Drc_Node& add_child(Drc_Node& parent, std::wstring name) {
        // Children and properties share one set of names in a node, and one counter limits the two
        // together.
        if (parent.child(name) || parent.property(name))
            fail("duplicate name");
        if (++m_node_count > DRC_MAX_NODES)
            fail("too many nodes");
        auto child = std::make_unique<Drc_Node>();
        child->name = std::move(name);
        parent.children.push_back(std::move(child));
        return *parent.children.back();
    }

    void add_property(Drc_Node& node, std::wstring name, std::wstring value) {
        if (node.child(name) || node.property(name))
            fail("duplicate name");
        if (++m_node_count > DRC_MAX_NODES)
            fail("too many properties");
        node.properties.push_back({std::move(name), std::move(value)});
    }

    std::wstring parse_value(std::wstring_view text) {
        if (text.empty() || text.front() != L'"')
            return checked_value(std::wstring(text));
        std::wstring value;
        std::size_t i = 1;
        for (; i < text.size() && text[i] != L'"'; ++i) {
            if (text[i] != L'\\') {
                value += text[i];
                continue;
            }
            if (++i == text.size())
                fail("unterminated text");
            switch (text[i]) {
            case L'"': value += L'"'; break;
            case L'\\': value += L'\\'; break;
            case L'n': value += L'\n'; break;
            case L't': value += L'\t'; break;
            default: fail("unknown escape in text");
            }
        }
        if (i >= text.size())
            fail("unterminated text");
        std::wstring_view after = trim(text.substr(i + 1));
        if (!after.empty() && after.front() != L'#')
            fail("unexpected characters after the text");
        return checked_value(std::move(value));
    }

    std::wstring checked_value(std::wstring value) {
        // The limit counts wide characters after escapes are resolved.
        if (value.size() > DRC_MAX_VALUE_CHARACTERS)
            fail("value too long");
        return value;
    }

    [[noreturn]] void fail(const std::string& message) const { throw Drc_Format_Error(m_line, message); }

    std::wstring m_text;
    std::size_t m_line = 0;
    std::size_t m_node_count = 0;
};

}  // namespace

int Drc_Node::type() const {
    if (is_alias)
        return DRC_NODE_TYPE_ALIAS;
    return properties.empty() && children.empty() ? DRC_NODE_TYPE_EMPTY : DRC_NODE_TYPE_CONTENT;
}

// This is a linear search; names are unique within a node, so the first match is the only one.
const Drc_Node* Drc_Node::child(std::wstring_view child_name) const {
    for (const auto& node : children)
        if (node->name == child_name)
            return node.get();
    return nullptr;
}

const Drc_Property* Drc_Node::property(std::wstring_view property_name) const {
    for (const Drc_Property& entry : properties)
        if (entry.name == property_name)
            return &entry;
    return nullptr;
}

std::unique_ptr<Drc_Node> parse_drc_text(std::string_view bytes) {
    // The size limit is applied to the raw bytes before any decoding.
    if (bytes.size() > DRC_MAX_FILE_BYTES)
        throw Drc_Format_Error(0, "file too large");
    return Drc_Parser(Utf8_Decoder(bytes).decode()).parse();
}

// Empty segments are skipped, so "/a//b/" finds the same node as "a/b", and an empty path returns
// the root. An alias can end a path but cannot be passed through: if "a" is an alias, "a" returns
// it and "a/b" returns null.
const Drc_Node* find_drc_node(const Drc_Node& root, std::wstring_view path, wchar_t separator) {
    const Drc_Node* node = &root;
    while (!path.empty()) {
        const std::size_t end = path.find(separator);
        const std::wstring_view name = path.substr(0, end);
        path = end == std::wstring_view::npos ? std::wstring_view() : path.substr(end + 1);
        if (name.empty())
            continue;
        node = node->is_alias ? nullptr : node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}
