/*
 * Loads a capabilities file into a tree of nodes and answers path queries on it. load checks the
 * file type, separator and path, reads the bytes, parses them, and replaces the held tree and
 * separator only after parsing succeeds. newIterator and the property queries split their paths
 * with that separator and look nodes up in the held tree. An iterator gets its own copy of the
 * child names and types, so it does not depend on the tree.
 */
#include "platform/host/pm_object.h"

#include <algorithm>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/drc_document.h"
#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_exception.h"
#include "platform/win/windows.h"

namespace {

// Every load error carries this label.
constexpr const wchar_t* load_label = L"PM_Object::load";

// The error is allocated and thrown by pointer, so whoever catches it must delete it.
[[noreturn]] void throw_load_error(std::int32_t id, const std::wstring& detail) {
    HT_Error* error = new HT_Error(nullptr, id, load_label, detail.c_str(), HT_HOST_SOURCE_UNIT);
    if (!error)
        throw HT_Error(nullptr, HT_ERROR_MEMORY_ALLOCATION, load_label, L"error object", HT_HOST_SOURCE_UNIT);
    throw error;
}

// File paths of the platform: UTF-8 bytes, "/" between folders ("\\" accepted as well).
std::string to_file_system_path(const wchar_t* path) {
    std::wstring text(path);
    std::replace(text.begin(), text.end(), L'\\', L'/');
    return win::to_utf8(text);
}

// Widens each byte to one character, without decoding UTF-8.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Reads at most DRC_MAX_FILE_BYTES + 1 bytes, so that an oversized file is told apart.
std::string read_file(const wchar_t* path) {
    const std::string file_path = to_file_system_path(path);
    // The file is closed on every way out of this function, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(file_path.c_str(), "rb"), std::fclose);
    if (!file)
        throw_load_error(HT_ERROR_FILE_OPEN, L"cannot open " + std::wstring(path));
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.append(chunk, got);
        // Stops once past the limit; the extra bytes are enough for a later size check to see the
        // file is too big.
        if (bytes.size() > DRC_MAX_FILE_BYTES)
            break;
    }
    // fread returns 0 both at end of file and on a read error, and ferror tells the two apart.
    if (std::ferror(file.get()))
        throw_load_error(HT_ERROR_FILE_OPEN, L"cannot read " + std::wstring(path));
    return bytes;
}

// Taking ownership and letting it go deletes the whole tree; a null root deletes nothing.
void delete_tree(Drc_Node* root) { std::unique_ptr<Drc_Node> owned(root); }

}  // namespace

PM_Object::PM_Object(HT_Smart_Pointer<HT_Error_Handler> error_handler) : m_error_handler(std::move(error_handler)) {}

PM_Object::~PM_Object() { delete_tree(m_root); }

// Arguments are checked before anything is read, and the held tree and separator change only after
// a successful parse, so a failed load leaves an earlier tree usable.
bool PM_Object::load(const wchar_t* path, int file_type, const wchar_t* separator) {
    if (file_type != FILE_TYPE_DRC)
        throw_load_error(HT_ERROR_FILE_TYPE, L"file type " + std::to_wstring(file_type));
    if (!separator || std::wcslen(separator) != 1)
        throw_load_error(HT_ERROR_FILE_TYPE, L"separator");
    if (!path || !*path)
        throw_load_error(HT_ERROR_FILE_OPEN, L"no path");
    const std::string bytes = read_file(path);
    std::unique_ptr<Drc_Node> root;
    try {
        root = parse_drc_text(bytes);
    } catch (const Drc_Format_Error& error) {
        // Turns the parser's format error into a load error that carries the line number and the
        // parser's message.
        throw_load_error(HT_ERROR_FILE_FORMAT, L"line " + std::to_wstring(error.line()) + L": " + widen(error.what()));
    }
    // The old tree is deleted only once the new one is ready.
    delete_tree(m_root);
    m_root = root.release();
    m_separator = separator[0];
    return true;
}

// Only child-node iteration is supported; any other mode, or no tree yet, gives null.
PM_Iterator* PM_Object::newIterator(const wchar_t* path, int mode) const {
    if (!m_root || !path || mode != ITERATE_CHILD_NODES)
        return nullptr;
    const Drc_Node* node = find_drc_node(*m_root, path, m_separator);
    if (!node || node->is_alias)
        return nullptr;
    std::vector<PM_Iterator::Entry> entries;
    // Names and types are copied out so the iterator does not point into the tree.
    for (const auto& child : node->children)
        entries.push_back({child->name, child->type()});
    return new PM_Iterator(std::move(entries));
}

// Splits the path at its last separator: "\A\B\descriptor" with '\' gives node path "\A\B" and
// name "descriptor"; a path without a separator is looked up as a name on the empty node path.
const std::wstring* PM_Object::find_property(const wchar_t* path, int index) const {
    if (!m_root || !path || index != WHOLE_PROPERTY)
        return nullptr;
    const std::wstring_view full(path);
    const std::size_t split = full.rfind(m_separator);
    const std::wstring_view node_path = split == std::wstring_view::npos ? std::wstring_view() : full.substr(0, split);
    const std::wstring_view name = split == std::wstring_view::npos ? full : full.substr(split + 1);
    const Drc_Node* node = find_drc_node(*m_root, node_path, m_separator);
    // Alias nodes have no properties of their own and are not followed.
    if (!node || node->is_alias)
        return nullptr;
    const Drc_Property* property = node->property(name);
    return property ? &property->value : nullptr;
}

std::int32_t PM_Object::getPropertySize(const wchar_t* path, int index) const {
    const std::wstring* value = find_property(path, index);
    // Counts the terminating zero: "abc" with 2-byte wchar_t gives (3 + 1) * 2 = 8.
    return value ? static_cast<std::int32_t>((value->size() + 1) * sizeof(wchar_t)) : 0;
}

bool PM_Object::GetProperty(const wchar_t* path, wchar_t* buffer, std::int32_t size, int index) const {
    const std::wstring* value = find_property(path, index);
    if (!value || !buffer || size < static_cast<std::int32_t>(sizeof(wchar_t)))
        return false;
    // Room in characters after the terminator: with 4-byte wchar_t, size 10 gives 10 / 4 - 1 = 1
    // character.
    const std::size_t room = static_cast<std::size_t>(size) / sizeof(wchar_t) - 1;
    const std::size_t count = value->size() < room ? value->size() : room;
    // std::wstring::copy writes no terminator, so the next line adds it.
    value->copy(buffer, count);
    buffer[count] = L'\0';
    // False exactly when the text was cut.
    return count == value->size();
}

PM_Iterator::PM_Iterator(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
PM_Iterator::~PM_Iterator() = default;

bool PM_Iterator::nextNode(HT_String& node_name, int& node_type) {
    if (m_next >= m_entries.size())
        return false;
    // Advances past the entry, so each call returns the next child once.
    const Entry& entry = m_entries[m_next++];
    node_name.copy(entry.name.c_str());
    node_type = entry.type;
    return true;
}

bool extract_compound_str_ex(const wchar_t* compound, HT_String& first, HT_String& second) {
    // Both outputs are emptied first, so every false return leaves them empty.
    first.copy(nullptr);
    second.copy(nullptr);
    if (!compound)
        return false;
    const wchar_t* bar = std::wcschr(compound, L'|');
    if (!bar)
        return false;
    // Splits at the first '|': "a|b|c" gives "a" and "b|c".
    first.copy(std::wstring(compound, bar).c_str());
    second.copy(bar + 1);
    return true;
}
