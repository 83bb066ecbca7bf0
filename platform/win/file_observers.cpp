#include "platform/win/file_observers.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// An observer that may be set from one thread while another file call tells it: it is copied
// under the lock and called outside it, so that it may itself call the file functions.
template <class Observer>
class Observer_Slot {
public:
    Observer exchange(Observer observer) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_set = static_cast<bool>(observer);
        return std::exchange(m_observer, std::move(observer));
    }
    bool is_set() const { return m_set; }
    template <class... Arguments>
    void tell(const Arguments&... arguments) const {
        Observer observer;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            observer = m_observer;
        }
        if (observer) {
            const int error = errno;  // the caller still reads its call's own error
            observer(arguments...);
            errno = error;
        }
    }

private:
    mutable std::mutex m_lock;
    std::atomic<bool> m_set{false};
    Observer m_observer;
};

// Both live to the end: files may be closed during exit.
Observer_Slot<win::File_Observer>& file_slot() {
    static auto* slot = new Observer_Slot<win::File_Observer>;
    return *slot;
}

Observer_Slot<win::Lock_Conflict_Observer>& lock_slot() {
    static auto* slot = new Observer_Slot<win::Lock_Conflict_Observer>;
    return *slot;
}

}  // namespace

namespace win {

File_Observer set_file_observer(File_Observer observer) { return file_slot().exchange(std::move(observer)); }

Lock_Conflict_Observer set_lock_conflict_observer(Lock_Conflict_Observer observer) {
    return lock_slot().exchange(std::move(observer));
}

namespace file_observers {

bool watching_files() { return file_slot().is_set(); }

void tell_file_event(const File_Event& event) { file_slot().tell(event); }

void tell_file_failure(const std::wstring& path, int error, bool for_writing) {
    if (watching_files())
        tell_file_event({File_Event::Kind::failed, path, {}, for_writing, std::strerror(error)});
}

void tell_lock_conflict(const std::wstring& path) { lock_slot().tell(path); }

}  // namespace file_observers

}  // namespace win
