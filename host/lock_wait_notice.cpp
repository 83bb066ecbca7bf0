#include "host/lock_wait_notice.h"

#include <filesystem>
#include <utility>

namespace {

// The driver's copies spool file, in the folder of the output (the current folder for a
// device).
constexpr const char* SPOOL_FILE_NAME = "orvel.cpy";

}  // namespace

Lock_Wait_Notice::Lock_Wait_Notice(std::function<void(const std::string& line)> say) : m_say(std::move(say)) {
    m_previous = win::set_lock_conflict_observer([this](const std::wstring& path) {
        if (!m_told.exchange(true))
            m_say(text(path));
    });
}

Lock_Wait_Notice::~Lock_Wait_Notice() { win::set_lock_conflict_observer(m_previous); }

std::string Lock_Wait_Notice::text(const std::wstring& path) {
    // The driver names the spool file of a device in the current folder by its name alone.
    std::error_code error;
    const std::filesystem::path given(win::to_utf8(path));
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    const std::string file = (error ? given : absolute).string();
    const bool spool = given.filename() == SPOOL_FILE_NAME;
    return "waiting for another plot to finish with " + std::string(spool ? "the copies spool file " : "the file ") +
           file;
}
