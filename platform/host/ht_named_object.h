#pragma once

#include <cstddef>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

// A host object with a name by which lists find it.
class HT_API HT_Named_Object : public HT_Object {
public:
    HT_Named_Object() = default;
    explicit HT_Named_Object(const wchar_t* name) : m_name(name) {}
    HT_Named_Object(const HT_Named_Object&) = default;
    HT_Named_Object& operator=(const HT_Named_Object&) = delete;
    ~HT_Named_Object() override;

    const wchar_t* get_name() const { return m_name.text(); }
    void set_name(const wchar_t* name) { m_name.copy(name); }

    // A deep copy; null when an allocation failed.
    virtual HT_Named_Object* clone() const = 0;

private:
    HT_String m_name;
};

// Declares a host class that is nothing but a named object (its products are told apart by
// their class). Its destructor and clone are defined with HT_DEFINE_SIMPLE_NAMED_OBJECT.
#define HT_SIMPLE_NAMED_OBJECT(Class)                       \
    class HT_API Class : public HT_Named_Object {           \
    public:                                                 \
        Class() = default;                                  \
        explicit Class(const wchar_t* name) : HT_Named_Object(name) {} \
        Class(const Class&) = default;                      \
        ~Class() override;                                  \
        Class* clone() const override;                      \
    }

#define HT_DEFINE_SIMPLE_NAMED_OBJECT(Class) \
    Class::~Class() = default;               \
    Class* Class::clone() const { return ht_copy_of(*this); }

// A list of named host objects that owns its entries (through the smart-pointer pool) and
// can name one entry as its default. Copies are deep.
//
// The list is instantiated in the host library for each entry class that the host uses
// (the headers declare them `extern template`).
template <class T>
class HT_API HT_Named_Object_List : public HT_Object {
public:
    HT_Named_Object_List() = default;
    // Deep copy; throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when an entry cannot be copied.
    HT_Named_Object_List(const HT_Named_Object_List& other);
    HT_Named_Object_List& operator=(const HT_Named_Object_List&) = delete;
    ~HT_Named_Object_List() override {}

    // A deep copy; null when an allocation failed.
    virtual HT_Named_Object_List* clone() const { return ht_copy_of(*this); }

    // Adds an own copy of the entry; throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when the
    // copy cannot be made.
    void add(const T& entry);
    // Takes over an entry made with the host allocator; null adds nothing and answers false.
    bool adopt(T* entry);
    void clear();

    std::size_t count() const { return m_entries.size(); }
    // The entry at the index; null beyond the end.
    HT_Smart_Pointer<T> at(std::size_t index) const;
    // The first entry of that name; null when there is none (or the name is null).
    HT_Smart_Pointer<T> find(const wchar_t* name) const;

    // Names the default entry; the entry need not be in the list yet.
    void set_default(const wchar_t* name) { m_default_name.copy(name); }
    const wchar_t* get_default_name() const { return m_default_name.text(); }
    // The entry named as default; null when none is named or the list has no such entry.
    HT_Smart_Pointer<T> get_default() const { return find(m_default_name.text()); }
    // The entry of that name, else the default entry.
    HT_Smart_Pointer<T> find_or_default(const wchar_t* name) const;

private:
    std::vector<HT_Smart_Pointer<T>> m_entries;
    HT_String m_default_name;
};

template <class T>
HT_Named_Object_List<T>::HT_Named_Object_List(const HT_Named_Object_List& other)
    : HT_Object(), m_default_name(other.m_default_name) {
    for (const HT_Smart_Pointer<T>& entry : other.m_entries)
        m_entries.push_back(ht_own_copy(entry.get(), L"HT_Named_Object_List::HT_Named_Object_List"));
}

template <class T>
void HT_Named_Object_List<T>::add(const T& entry) {
    m_entries.push_back(ht_own_copy(&entry, L"HT_Named_Object_List::add"));
}

template <class T>
bool HT_Named_Object_List<T>::adopt(T* entry) {
    if (!entry)
        return false;
    HT_Smart_Pointer<T> held(entry);
    m_entries.push_back(held);
    return true;
}

template <class T>
void HT_Named_Object_List<T>::clear() {
    m_entries.clear();
    m_default_name.copy(nullptr);
}

template <class T>
HT_Smart_Pointer<T> HT_Named_Object_List<T>::at(std::size_t index) const {
    return index < m_entries.size() ? m_entries[index] : HT_Smart_Pointer<T>();
}

template <class T>
HT_Smart_Pointer<T> HT_Named_Object_List<T>::find(const wchar_t* name) const {
    if (!name)
        return nullptr;
    for (const HT_Smart_Pointer<T>& entry : m_entries)
        if (HT_String(entry->get_name()) == name)
            return entry;
    return nullptr;
}

template <class T>
HT_Smart_Pointer<T> HT_Named_Object_List<T>::find_or_default(const wchar_t* name) const {
    HT_Smart_Pointer<T> entry = find(name);
    return entry ? entry : get_default();
}
