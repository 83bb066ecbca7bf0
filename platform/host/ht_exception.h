#pragma once

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/win/windows.h"

// The host's exception objects. A raising site fills: the resource module in which the
// host looks up the string id, the id, the label of the failing operation (a static text,
// not copied), the detail (copied, cut to 259 characters) and its source-unit text (static,
// not copied). Catch-and-rethrow sites push their own labels as contexts (at most 32; later
// pushes are dropped).
//
// The constructors and the field-filling steps are inline: they are compiled into the
// module that raises the error. Destruction, what() and severity() live in the host library.
//
// Exceptions thrown by value are caught by reference. Some host operations (PM_Object::load)
// throw a new object by pointer; the catcher deletes it.
class HT_API HT_Exception : public std::exception, public HT_Object {
public:
    static constexpr int max_contexts = 32;
    static constexpr int detail_capacity = 260;

    HT_Exception(HMODULE module, std::int32_t id, const wchar_t* label, const wchar_t* detail,
                 const wchar_t* source_unit) {
        set_error_info(module, id, label, detail, source_unit);
    }
    HT_Exception(const HT_Exception& other) : std::exception(other), HT_Object() { copy_fields(other); }
    HT_Exception& operator=(const HT_Exception& other) {
        if (this != &other) {
            free_ansi_label();
            copy_fields(other);
        }
        return *this;
    }
    ~HT_Exception() override;

    const char* what() const noexcept override;
    // 2 for errors the host reports and goes on from; 4 for severe errors.
    virtual int severity() const;

    // Fills every field; a previous ANSI label is freed. The context count restarts at 0.
    void set_error_info(HMODULE module, std::int32_t id, const wchar_t* label, const wchar_t* detail,
                        const wchar_t* source_unit) {
        m_module = module;
        m_id = id;
        m_label = label;
        free_ansi_label();
        m_ansi_label = make_ansi_label(label);
        m_source_unit = source_unit;
        m_context_count = 0;
        copy_detail(detail);
    }

    // Appends a context label; at max_contexts contexts the push is dropped.
    void push_context(const wchar_t* label) {
        if (m_context_count < max_contexts)
            m_contexts[m_context_count++] = label;
    }

    HMODULE module() const { return m_module; }
    std::int32_t id() const { return m_id; }
    const wchar_t* label() const { return m_label; }
    // The label in code page 1252 (characters it lacks become '?'); null for a null label or
    // when its buffer could not be allocated.
    const char* ansi_label() const { return m_ansi_label; }
    const wchar_t* detail() const { return m_detail; }
    const wchar_t* source_unit() const { return m_source_unit; }
    std::int32_t context_count() const { return m_context_count; }
    // The i-th pushed context in push order; null outside 0 .. context_count() - 1.
    const wchar_t* context(int i) const {
        return i >= 0 && i < m_context_count && i < max_contexts ? m_contexts[i] : nullptr;
    }

private:
    static char* make_ansi_label(const wchar_t* label) {
        if (!label)
            return nullptr;
        const std::size_t length = std::wcslen(label);
        const std::size_t size = 2 * length + 1;
        char* buffer = new (std::nothrow) char[size]();
        if (!buffer)
            return nullptr;
        // One byte a character: the label always fits, with its terminating zero.
        if (length > 0 && WideCharToMultiByte(CP_1252, 0, label, static_cast<int>(length), buffer,
                                              static_cast<int>(size - 1), "?", nullptr) == 0)
            buffer[0] = '\0';
        return buffer;
    }
    void copy_detail(const wchar_t* detail) {
        std::size_t n = 0;
        if (detail)
            for (; n < detail_capacity - 1 && detail[n]; ++n)
                m_detail[n] = detail[n];
        m_detail[n] = L'\0';
    }
    void copy_fields(const HT_Exception& other) {
        m_module = other.m_module;
        m_id = other.m_id;
        m_context_count = other.m_context_count;
        m_label = other.m_label;
        m_ansi_label = nullptr;
        if (other.m_ansi_label) {
            const std::size_t size = 2 * std::wcslen(other.m_label) + 1;
            m_ansi_label = new (std::nothrow) char[size];
            if (m_ansi_label)
                std::memcpy(m_ansi_label, other.m_ansi_label, size);
        }
        std::wmemcpy(m_detail, other.m_detail, detail_capacity);
        m_source_unit = other.m_source_unit;
        for (int i = 0; i < max_contexts; ++i)
            m_contexts[i] = other.m_contexts[i];
    }
    void free_ansi_label() {
        delete[] m_ansi_label;
        m_ansi_label = nullptr;
    }

    HMODULE m_module = nullptr;
    std::int32_t m_id = 0;
    std::int32_t m_context_count = 0;
    const wchar_t* m_label = nullptr;
    char* m_ansi_label = nullptr;
    wchar_t m_detail[detail_capacity] = {};
    const wchar_t* m_source_unit = nullptr;
    const wchar_t* m_contexts[max_contexts] = {};
};

class HT_API HT_Error : public HT_Exception {
public:
    HT_Error(HMODULE module, std::int32_t id, const wchar_t* label, const wchar_t* detail,
             const wchar_t* source_unit)
        : HT_Exception(module, id, label, detail, source_unit) {}
    HT_Error(const HT_Error&) = default;
    HT_Error& operator=(const HT_Error&) = default;
    ~HT_Error() override;
};

class HT_API HT_Severe_Error : public HT_Exception {
public:
    HT_Severe_Error(HMODULE module, std::int32_t id, const wchar_t* label, const wchar_t* detail,
                    const wchar_t* source_unit)
        : HT_Exception(module, id, label, detail, source_unit) {}
    HT_Severe_Error(const HT_Severe_Error&) = default;
    HT_Severe_Error& operator=(const HT_Severe_Error&) = default;
    ~HT_Severe_Error() override;
    int severity() const override;
};

// String ids the host library itself raises with (module null: the host's own table).
constexpr std::int32_t HT_ERROR_MEMORY_ALLOCATION = 100;  // a host object could not be allocated
constexpr std::int32_t HT_ERROR_FILE_OPEN = 300;          // a file could not be opened or read
constexpr std::int32_t HT_ERROR_FILE_FORMAT = 301;        // a file is damaged or not of its format
constexpr std::int32_t HT_ERROR_FILE_TYPE = 302;          // a file type the reader does not know
