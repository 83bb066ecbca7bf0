#pragma once

#include <signal.h>
#include <sys/resource.h>

// While it lives, no file of the process grows past `bytes`: a write beyond fails (EFBIG),
// as on a disk that is full, instead of ending the process with SIGXFSZ.
class File_Size_Limit {
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved_limit);
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_saved_action);
        rlimit limited = m_saved_limit;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~File_Size_Limit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved_limit);
        sigaction(SIGXFSZ, &m_saved_action, nullptr);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

private:
    rlimit m_saved_limit{};
    struct sigaction m_saved_action{};
};
