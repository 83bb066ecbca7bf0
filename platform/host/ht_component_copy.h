#pragma once

#include "platform/host/ht_exception.h"
#include "platform/host/ht_smart_pointer.h"

// How host containers copy their components.
//
// A copy constructor of a host class copies deeply: every component it holds is cloned.
// When a component cannot be allocated the copy constructor throws HT_Error
// (HT_ERROR_MEMORY_ALLOCATION) by value; clone() turns that into null, so that a caller of
// clone() only has to test for null.

// The host library's source-unit text in its own errors.
inline constexpr const wchar_t* HT_HOST_SOURCE_UNIT = L"$Workfile: ht_host $";

// Raises the allocation error of the host library for the operation `label` (static text).
[[noreturn]] inline void ht_throw_allocation_error(const wchar_t* label, const wchar_t* detail) {
    throw HT_Error(nullptr, HT_ERROR_MEMORY_ALLOCATION, label, detail, HT_HOST_SOURCE_UNIT);
}

// A deep copy made with the host allocator; null when an allocation failed on the way.
template <class T>
T* ht_copy_of(const T& source) {
    try {
        return new T(source);
    } catch (const HT_Exception&) {
        return nullptr;
    }
}

// An own copy of a component for a container: null stays null; a copy that cannot be made
// throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) by value with `label` and the detail "clone".
template <class T>
HT_Smart_Pointer<T> ht_own_copy(const T* source, const wchar_t* label) {
    if (!source)
        return nullptr;
    T* copy = source->clone();
    if (!copy)
        ht_throw_allocation_error(label, L"clone");
    return HT_Smart_Pointer<T>(copy);
}
