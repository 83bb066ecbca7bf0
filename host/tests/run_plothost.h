#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs the installed host program as the user runs it, in a folder of the test's choice.
struct Run_Result {
    int status;          // the exit code; -1 when the program did not end normally
    std::string output;  // standard output and standard error together
};

// The host program of the installation at `root`. `prefix` is shell text put before the
// program: environment settings (`NAME='value' `) or commands (`ulimit -f 2 && `).
inline Run_Result run_plothost_of(const std::string& root, const std::string& arguments,
                                  const std::string& folder = ".", const std::string& prefix = "") {
    const std::string command =
        "cd '" + folder + "' && " + prefix + "'" + root + "/bin/plothost' " + arguments + " 2>&1";
    Run_Result result{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The host program of the installation the tests were built with.
inline Run_Result run_plothost(const std::string& arguments, const std::string& folder = ".") {
    return run_plothost_of(HOST_ROOT, arguments, folder);
}

// Runs the host program under the shell's limits (for instance "ulimit -f 2"); a write past
// the file size limit then fails instead of ending the program.
inline Run_Result run_plothost_with_limits(const std::string& limits, const std::string& arguments,
                                           const std::string& folder = ".") {
    return run_plothost_of(HOST_ROOT, arguments, folder, "trap '' XFSZ && " + limits + " && ");
}
