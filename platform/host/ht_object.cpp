/*
 * Implements the host allocator behind every HT_Object: malloc and free, atomic counters of
 * allocations and live objects, and a countdown that makes a chosen allocation answer null.
 */
#include "platform/host/ht_object.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int> failure_countdown{0};
std::atomic<long> allocations{0};
std::atomic<long> live_objects{0};

// Each call takes one step off a positive countdown, and the compare-exchange retries if another
// thread changed it first. With k = 2, the first call answers false and the second answers true.
bool allocation_armed_to_fail() {
    int left = failure_countdown.load();
    while (left > 0) {
        if (failure_countdown.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}
}  // namespace

HT_Object::~HT_Object() = default;

void* HT_Object::operator new(std::size_t size) noexcept {
    if (allocation_armed_to_fail())
        return nullptr;
    // Size zero still gets a distinct, non-null block.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) {
        ++allocations;
        ++live_objects;
    }
    return p;
}

void HT_Object::operator delete(void* p) noexcept {
    if (!p)
        return;
    --live_objects;
    std::free(p);
}

namespace ht_test {
void arm_allocation_failure(int k) { failure_countdown = k < 0 ? 0 : k; }
void disarm_allocation_failure() { failure_countdown = 0; }
long allocation_count() { return allocations; }
long live_object_count() { return live_objects; }
}  // namespace ht_test
