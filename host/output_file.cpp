/*
 * Writes output files whole or not at all. A Replacement_File exclusively creates a new file in
 * the folder of the target's resolved destination, the caller fills it, and commit renames it over
 * that destination; until m_committed is set, the destructor unlinks it. replace_file and
 * replace_file_contents run that construct, write, commit order, so an exception from the writer
 * skips commit and the partial file goes with the object. The check functions run before any
 * output: they classify what a path names with stat and test folders by creating and removing a
 * probe file. same_file compares paths by file identity, falling back to normalized absolute
 * paths.
 */
#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A bare name such as "plot.pwg" has an empty parent, so "." stands for the current folder;
// "/out/plot.pwg" gives "/out".
std::string folder_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The file a path leads to, following symbolic links; the path itself when it leads
// nowhere yet.
std::string destination_of(const std::string& path) {
    std::error_code error;
    // canonical fails for a path that does not exist yet, and the path is then kept as given, so a
    // new file is made where the user named it.
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
}

std::string reason_of(int error) { return std::strerror(error); }

// Writes all the bytes to the file; 0, or the system's error number.
int write_all(const std::string& path, const std::string& bytes) {
    // No O_CREAT: the file must already exist, as the Replacement_File made it before the writer
    // runs.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    std::size_t done = 0;
    int error = 0;
    // A short write continues at the first unwritten byte; an interrupted call (EINTR) is retried,
    // and any other failure ends the loop keeping its errno.
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // An error from close is reported only when every write succeeded, so the first failure is the
    // one returned.
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

// m_replaced is the resolved destination, so a symbolic link keeps pointing at a file that is
// replaced, rather than the rename replacing the link itself.
Replacement_File::Replacement_File(const std::string& target)
    : m_target(target), m_replaced(destination_of(target)) {
    if (const std::string kind = non_file_kind(m_replaced); !kind.empty()) {
        m_committed = true;  // nothing to remove
        throw Output_Error("cannot write " + target + ": it is " + kind + ", not a file");
    }
    const fs::path replaced(m_replaced);
    struct stat existing {};
    // Looked up before the new file exists, so the target's permission bits can be copied onto it.
    const bool exists = ::stat(m_replaced.c_str(), &existing) == 0;
    const std::string folder = folder_of(m_replaced);
    // For "/out/plot.pwg" and process 4242 the candidates are
    // "/out/.plot.pwg.plothost-4242-0.part", then -1 and so on; being in the destination's folder
    // keeps the later rename within one file system.
    const std::string stem = "." + replaced.filename().string() + ".plothost-" + std::to_string(::getpid()) + "-";
    int descriptor = -1;
    int error = 0;
    // O_EXCL never opens an existing file; only EEXIST moves on to the next number, and any other
    // error stops at once with its errno kept for the message.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        m_path = (fs::path(folder) / (stem + std::to_string(attempt) + ".part")).string();
        descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (descriptor < 0 && error != EEXIST)
            break;
    }
    if (descriptor < 0) {
        m_committed = true;  // nothing to remove
        throw Output_Error("cannot write " + target + ": no new file can be made in its folder " + folder + ": " +
                           reason_of(error));
    }
    // Copies the existing target's permission bits so the replacement keeps them; a new target
    // gets 0666 as narrowed by the process umask.
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);
    ::close(descriptor);
}

// Without a commit the new file is removed, whether it is complete or not.
Replacement_File::~Replacement_File() {
    if (!m_committed)
        ::unlink(m_path.c_str());
}

void Replacement_File::commit() {
    // rename puts the new file at the resolved destination in one step, so readers see either the
    // old file or the complete new one.
    if (::rename(m_path.c_str(), m_replaced.c_str()) != 0) {
        const int error = errno;
        // The new file is complete: it stays where the message says, for the user to move.
        m_committed = true;
        throw Output_Error("cannot put the new " + m_target + " in place (it is kept as " + m_path +
                           "): " + reason_of(error));
    }
    m_committed = true;
}

// If write throws, commit is skipped and the destructor removes the new file; if commit throws,
// m_committed is already set and the file stays under its own name.
void replace_file(const std::string& target, const std::function<void(const std::string& path)>& write) {
    Replacement_File file(target);
    write(file.path());
    file.commit();
}

void replace_file_contents(const std::string& target, const std::string& bytes) {
    replace_file(target, [&target, &bytes](const std::string& path) {
        // The stat of the target only decides whether the message adds that an earlier file
        // remains untouched.
        if (const int error = write_all(path, bytes)) {
            struct stat earlier {};
            throw Output_Error("cannot write " + target + ": " + reason_of(error) +
                               (::stat(target.c_str(), &earlier) == 0 ? "; the earlier file is left as it was" : ""));
        }
    });
}

// A missing path (ENOENT) counts, since a Replacement_File creates it; any other stat failure
// gives false. stat follows links, so a link to a regular file counts too.
bool is_plain_file_destination(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode);
}

// A failed stat and a regular file both give the empty string.
std::string non_file_kind(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return "";
    if (S_ISDIR(status.st_mode))
        return "a folder";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "a device";
    if (S_ISFIFO(status.st_mode))
        return "a FIFO";
    if (S_ISSOCK(status.st_mode))
        return "a socket";
    return "a special file";
}

// Probes the folder of the resolved destination, the same folder the Replacement_File constructor
// creates its file in.
void check_replaceable_file(const std::string& path, const std::string& purpose) {
    check_writable_folder(folder_of(destination_of(path)), purpose);
}

// An existing path is judged by access(W_OK) after refusing folders; a missing one by a probe of
// its folder; any other stat error is thrown at once.
void check_writable_destination(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            throw Output_Error("cannot write " + path + ": it is a folder");
        if (::access(path.c_str(), W_OK) != 0)
            throw Output_Error("cannot write " + path + ": " + reason_of(errno));
        return;
    }
    if (errno != ENOENT)
        throw Output_Error("cannot write " + path + ": " + reason_of(errno));
    check_writable_folder(folder_of(path), "for " + path);
}

void check_writable_folder(const std::string& folder, const std::string& purpose) {
    // A file made and removed again: permissions alone do not tell (a read-only file
    // system, a removed current folder, a privileged user).
    const std::string probe = (fs::path(folder) / (".plothost-probe-" + std::to_string(::getpid()))).string();
    // When a probe of this name already exists, the folder is taken as usable without a new probe.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return;
        throw Output_Error("cannot make files in the folder " + folder + " (" + purpose + "): " + reason_of(errno));
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    // equivalent needs both files to exist; otherwise the normalized absolute paths are compared,
    // so "out/../plot.pwg" and "plot.pwg" match.
    if (fs::equivalent(a, b, error) && !error)
        return true;
    return fs::weakly_canonical(fs::absolute(a, error), error) == fs::weakly_canonical(fs::absolute(b, error), error);
}
