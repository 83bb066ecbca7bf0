#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The parsed text tree of a capabilities (DRC) file; the format is described in
// DRC_FORMAT.md. Internal to the host library: drivers reach it through PM_Object.

// Node types as the reader reports them.
constexpr int DRC_NODE_TYPE_CONTENT = 1;  // a node with properties or child nodes
constexpr int DRC_NODE_TYPE_EMPTY = 2;    // a node with neither
constexpr int DRC_NODE_TYPE_ALIAS = 3;    // a node that only names another node (not followed)

// Limits that keep a damaged or hostile file from exhausting the process.
constexpr std::size_t DRC_MAX_FILE_BYTES = 4u << 20;
constexpr std::size_t DRC_MAX_VALUE_CHARACTERS = 65536;
constexpr std::size_t DRC_MAX_DEPTH = 32;
constexpr std::size_t DRC_MAX_NODES = 100000;

struct Drc_Property {
    std::wstring name;
    std::wstring value;
};

struct Drc_Node {
    std::wstring name;
    std::wstring alias_target;  // set for alias nodes only
    bool is_alias = false;
    std::vector<Drc_Property> properties;
    std::vector<std::unique_ptr<Drc_Node>> children;

    int type() const;
    const Drc_Node* child(std::wstring_view child_name) const;
    const Drc_Property* property(std::wstring_view property_name) const;
};

// A file that is not a well-formed DRC text: the line (1-based; 0 for the whole file) and
// what is wrong.
class Drc_Format_Error : public std::runtime_error {
public:
    Drc_Format_Error(std::size_t line, const std::string& message)
        : std::runtime_error(message), m_line(line) {}
    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

// Parses the bytes of a DRC file into its root node (unnamed); throws Drc_Format_Error.
std::unique_ptr<Drc_Node> parse_drc_text(std::string_view bytes);

// Finds the node at a path of names separated by `separator` (a leading separator and empty
// names are skipped; the empty path is the root). Alias nodes are not followed. Null when
// there is no such node.
const Drc_Node* find_drc_node(const Drc_Node& root, std::wstring_view path, wchar_t separator);
