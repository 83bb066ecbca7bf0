#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

#include "platform/host/ht_error_handler.h"
class PM_Iterator;
struct Drc_Node;

// The host's reader of capabilities (DRC) files: a tree of nodes with text properties
// (format: DRC_FORMAT.md). Paths name nodes from the root, separated by the separator given
// to load (a leading separator is allowed): "\DPIA_directory\TQ4850". A property path ends
// in the property's name: "\DPIA_directory\TQ4850\descriptor".
class HT_API PM_Object : public HT_Object {
public:
    static constexpr int FILE_TYPE_DRC = 5;
    static constexpr int ITERATE_CHILD_NODES = 1;
    static constexpr int WHOLE_PROPERTY = -1;

    explicit PM_Object(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    PM_Object(const PM_Object&) = delete;
    PM_Object& operator=(const PM_Object&) = delete;
    ~PM_Object() override;

    // Reads the file at `path` (either "/" or "\" may separate its folders) as `file_type`
    // (only FILE_TYPE_DRC) with the one-character node-path `separator`. True when loaded;
    // a previously loaded tree is replaced only then.
    // Failures throw a NEW HT_Error BY POINTER (the catcher deletes it), label
    // "PM_Object::load": HT_ERROR_FILE_OPEN for a file that cannot be read,
    // HT_ERROR_FILE_FORMAT (detail "line N: what") for a damaged file, HT_ERROR_FILE_TYPE for
    // an unknown file type or a separator that is not one character. When even the error
    // object cannot be allocated, an HT_Error (HT_ERROR_MEMORY_ALLOCATION) is thrown by value.
    bool load(const wchar_t* path, int file_type, const wchar_t* separator);

    // An iterator over the child nodes of the node at `path` (mode ITERATE_CHILD_NODES, the
    // only mode). The caller deletes it; it stays valid after this object is gone. Null
    // when nothing is loaded, the path names no node (or an alias node), the mode is
    // unknown, or the allocator gives nothing.
    PM_Iterator* newIterator(const wchar_t* path, int mode) const;

    // Size in bytes of the property's text including its terminating zero
    // ((length + 1) * sizeof(wchar_t)); 0 when there is no such property. Only
    // WHOLE_PROPERTY is a valid index; any other answers 0.
    std::int32_t getPropertySize(const wchar_t* path, int index) const;
    // Copies the property's text into `buffer` of `size` bytes, always zero-terminated when
    // size allows at least one character: at most size / sizeof(wchar_t) - 1 characters are
    // copied. True when the whole text fitted; false when there is no such property, the
    // index is not WHOLE_PROPERTY, buffer is null, size is below sizeof(wchar_t), or the
    // text was cut.
    bool GetProperty(const wchar_t* path, wchar_t* buffer, std::int32_t size, int index) const;

    HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const { return m_error_handler; }

private:
    const std::wstring* find_property(const wchar_t* path, int index) const;

    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    Drc_Node* m_root = nullptr;
    wchar_t m_separator = L'\\';
};

// Walks the child nodes of a node, in file order.
class HT_API PM_Iterator : public HT_Object {
public:
    // Node types reported by nextNode. An alias node only names another node and has no
    // properties of its own; the reader does not follow it.
    static constexpr int NODE_TYPE_CONTENT = 1;  // properties or child nodes
    static constexpr int NODE_TYPE_EMPTY = 2;    // neither
    static constexpr int NODE_TYPE_ALIAS = 3;

    struct Entry {
        std::wstring name;
        int type;
    };

    explicit PM_Iterator(std::vector<Entry> entries);
    ~PM_Iterator() override;

    // The next child node's name and type; false (outputs unchanged) after the last.
    bool nextNode(HT_String& node_name, int& node_type);

private:
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

// Splits a compound text "first|second" at its first '|' into its two parts (the second
// part may contain further '|'). False, with both parts emptied, for a null text or a text
// without '|' (which includes the empty text).
HT_API bool extract_compound_str_ex(const wchar_t* compound, HT_String& first, HT_String& second);
