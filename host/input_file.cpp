/*
 * Opens a path for reading only when it names a regular file. The descriptor is opened without
 * blocking, examined with fstat, switched back to blocking and wrapped in a stdio stream whose
 * ownership passes to the returned Input_File; kind_of words the refusal for every other kind of
 * entry.
 */
#include "host/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string kind_of(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "neither a file nor a folder";
}

}  // namespace

Input_File open_input_file(const std::string& path, std::uintmax_t& size, std::string& reason) {
    // Opened without blocking, so that a FIFO without a writer does not hold the program
    // before it can be refused.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    // fstat on the open descriptor examines the very entry that was opened, not whatever the path
    // names a moment later.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        reason = std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file (" + kind_of(status.st_mode) + ")";
        ::close(descriptor);
        return nullptr;
    }
    // Blocking is restored so that later reads wait for data; if the flags cannot be read, the
    // descriptor is left non-blocking.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // Once fdopen succeeds the stream owns the descriptor, so only the failing branch closes it by
    // hand.
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        reason = std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    return Input_File(file);
}
