#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

// Runs `call` on a thread of its own and answers whether it ended within `limit`. When it
// did not, the FIFO at `fifo` is opened from both ends, which lets an open that waits for its
// peer go on, so that the test itself still ends.
template <class Call>
bool ends_in_time(Call call, const std::string& fifo, std::chrono::seconds limit = std::chrono::seconds(20))
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(limit) == std::future_status::ready)
        return true;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    ::close(reader);
    ::close(writer);
    return false;
}
