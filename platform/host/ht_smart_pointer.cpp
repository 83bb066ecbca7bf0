#include "platform/host/ht_smart_pointer.h"

#include <mutex>
#include <unordered_map>

namespace {
struct Pool_State {
    mutable std::mutex lock;
    std::unordered_map<const HT_Object*, long> counts;
};

Pool_State& pool_state() {
    static Pool_State* state = new Pool_State;  // never destroyed: objects may be released at exit
    return *state;
}
}  // namespace

void HT_Smart_Pointer_Pool::add_reference(HT_Object* object) {
    Pool_State& state = pool_state();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.counts[object];
}

void HT_Smart_Pointer_Pool::release(HT_Object* object) {
    Pool_State& state = pool_state();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        auto it = state.counts.find(object);
        if (it == state.counts.end())
            return;  // not held: a release without a reference is ignored rather than corrupting the count
        if (--it->second > 0)
            return;
        state.counts.erase(it);
    }
    delete object;  // outside the lock: the destructor may release further objects
}

long HT_Smart_Pointer_Pool::reference_count(const HT_Object* object) const {
    Pool_State& state = pool_state();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.counts.find(object);
    return it == state.counts.end() ? 0 : it->second;
}

std::size_t HT_Smart_Pointer_Pool::held_object_count() const {
    Pool_State& state = pool_state();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.counts.size();
}

HT_Smart_Pointer_Pool* SPMP() {
    static HT_Smart_Pointer_Pool pool;
    return &pool;
}
