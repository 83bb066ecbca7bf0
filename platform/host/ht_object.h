#pragma once

#include <cstddef>

#include "platform/host/ht_api.h"

// Root of every host object. Host objects are made with the host's allocator, which
// answers null instead of throwing, so every creation path of a driver has a null branch.
class HT_API HT_Object {
public:
    virtual ~HT_Object();

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    // Arrays of host objects are not made by the driver.
    static void* operator new[](std::size_t) = delete;
    static void operator delete[](void*) = delete;
};

// Test controls of the host allocator. They let a test make the k-th allocation from now
// answer null, and let every test check that no host object outlives it.
namespace ht_test {
// The k-th HT_Object allocation from now (1 = the next one) answers null; 0 disarms.
HT_API void arm_allocation_failure(int k);
HT_API void disarm_allocation_failure();
// Allocations made through HT_Object::operator new since the process started.
HT_API long allocation_count();
// Host objects allocated and not yet deleted.
HT_API long live_object_count();
}  // namespace ht_test
