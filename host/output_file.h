#pragma once

// The files and devices the plot writes. A file is written as a new file beside it and put
// in its place only when complete, so that a failed or interrupted plot leaves an earlier
// file as it was; a device (or anything that is not a regular file, such as /dev/stdout or a
// FIFO) is written in place. What can be checked before a plot starts is checked here, and
// every failure names the path and the system's reason.

#include <stdexcept>
#include <string>

class Output_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new file beside `target`, in the folder of the file a symbolic link leads to, named
// ".<name>.plothost-<process>-<n>.part"; it takes the target's permissions when the target
// exists. commit() puts it in the target's place; without a commit the destructor removes it.
class Replacement_File {
public:
    // Throws Output_Error naming the folder and the reason when the file cannot be made.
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

// Whether the path names a regular file, or nothing yet (such a destination is written
// through a Replacement_File).
bool is_plain_file_destination(const std::string& path);

// Checks that a destination written in place can be opened for writing: an existing one by
// its permissions, a new one by those of its folder. Throws Output_Error.
void check_writable_destination(const std::string& path);

// Checks that new files can be made in the folder; `purpose` says what for. Throws
// Output_Error.
void check_writable_folder(const std::string& folder, const std::string& purpose);

// Whether two paths name the same file (whether or not it exists yet).
bool same_file(const std::string& a, const std::string& b);
