#pragma once

// The files and devices the plot writes. A file is written as a new file beside it and put
// in its place only when complete, so that a failed or interrupted plot leaves an earlier
// file as it was; a device (or anything that is not a regular file, such as /dev/stdout or a
// FIFO) is written in place. What can be checked before a plot starts is checked here, and
// every failure names the path and the system's reason.

#include <functional>
#include <stdexcept>
#include <string>

class Output_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new file beside `target`, in the folder of the file a symbolic link leads to, named
// ".<name>.plothost-<process>-<n>.part"; it takes the target's permissions when the target
// exists. commit() puts it in the target's place; without a commit the destructor removes it.
// A target that exists and is not a regular file (a folder, a device, a FIFO) is refused: a
// rename would put a file in its place.
class Replacement_File {
public:
    // Throws Output_Error naming the folder and the reason when the file cannot be made, or
    // the target and what it is when it is not a regular file.
    explicit Replacement_File(const std::string& target);
    ~Replacement_File();
    Replacement_File(const Replacement_File&) = delete;
    Replacement_File& operator=(const Replacement_File&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& target() const { return m_target; }
    // Afterwards the new file is the target. Throws Output_Error when it cannot be put in
    // place; the new file is then kept under its own name, which the message gives.
    void commit();

private:
    std::string m_target;    // as the user named it
    std::string m_replaced;  // the file that is replaced (a link's destination)
    std::string m_path;
    bool m_committed = false;
};

// Writes a file that a user keeps, whole or not at all: `write` makes the new file at the
// path it is given (a Replacement_File beside the target), which then takes the target's
// place. What `write` throws passes on, and the new file is removed; so is it when the
// commit fails (Output_Error).
void replace_file(const std::string& target, const std::function<void(const std::string& path)>& write);

// replace_file with `bytes` as the new file. Throws Output_Error naming the target and the
// system's reason (an earlier file then stays as it was).
void replace_file_contents(const std::string& target, const std::string& bytes);

// Whether the path names a regular file, or nothing yet (such a destination is written
// through a Replacement_File).
bool is_plain_file_destination(const std::string& path);

// What the path names when it is neither a regular file nor nothing yet ("a folder", "a
// device", "a FIFO", ...); empty otherwise (also when it cannot be looked at: writing it
// then reports why).
std::string non_file_kind(const std::string& path);

// Checks that the path can be written through a Replacement_File: new files can be made in
// the folder of the file it leads to. Throws Output_Error; `purpose` says what the file is.
void check_replaceable_file(const std::string& path, const std::string& purpose);

// Checks that a destination written in place can be opened for writing: an existing one by
// its permissions, a new one by those of its folder. Throws Output_Error.
void check_writable_destination(const std::string& path);

// Checks that new files can be made in the folder; `purpose` says what for. Throws
// Output_Error.
void check_writable_folder(const std::string& folder, const std::string& purpose);

// Whether two paths name the same file (whether or not it exists yet).
bool same_file(const std::string& a, const std::string& b);
