#pragma once

#include <cstddef>
#include <utility>

#include "platform/host/ht_object.h"

// The host's smart-pointer pool: one reference count per host object that any smart
// pointer holds. The first reference enters the object, the last release deletes it.
class HT_API HT_Smart_Pointer_Pool {
public:
    void add_reference(HT_Object* object);
    // Drops one reference; deletes the object when it was the last one.
    void release(HT_Object* object);
    // References held on the object; 0 when no smart pointer holds it.
    long reference_count(const HT_Object* object) const;
    // Objects held by at least one smart pointer.
    std::size_t held_object_count() const;
};

HT_API HT_Smart_Pointer_Pool* SPMP();

template <class T>
class HT_Smart_Pointer {
public:
    HT_Smart_Pointer() = default;
    HT_Smart_Pointer(std::nullptr_t) {}
    // Takes a reference of its own on the object.
    HT_Smart_Pointer(T* object) : m_object(object) { retain(); }
    HT_Smart_Pointer(const HT_Smart_Pointer& other) : m_object(other.m_object) { retain(); }
    HT_Smart_Pointer(HT_Smart_Pointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    HT_Smart_Pointer(const HT_Smart_Pointer<U>& other) : m_object(other.get()) { retain(); }
    ~HT_Smart_Pointer() { release(); }

    HT_Smart_Pointer& operator=(const HT_Smart_Pointer& other) {
        if (this != &other) {
            T* previous = m_object;
            m_object = other.m_object;
            retain();
            drop(previous);
        }
        return *this;
    }
    HT_Smart_Pointer& operator=(HT_Smart_Pointer&& other) noexcept {
        if (this != &other) {
            T* previous = m_object;
            m_object = std::exchange(other.m_object, nullptr);
            drop(previous);
        }
        return *this;
    }
    HT_Smart_Pointer& operator=(T* object) {
        T* previous = m_object;
        m_object = object;
        retain();
        drop(previous);
        return *this;
    }

    // Drops the reference; the pointer becomes null.
    void release() {
        drop(m_object);
        m_object = nullptr;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const T* other) const { return m_object == other; }

private:
    void retain() {
        if (m_object)
            SPMP()->add_reference(m_object);
    }
    static void drop(T* object) {
        if (object)
            SPMP()->release(object);
    }

    T* m_object = nullptr;
};
