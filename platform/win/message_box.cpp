/*
 * Routes MessageBoxW to one of three answerers. A sink set through win::set_message_box_sink takes
 * every box first. Without a sink, an active script answers the box. Otherwise the caption and
 * text are printed to standard error and the answer is IDOK.
 */
#include <cstdio>
#include <mutex>

#include "platform/win/user_actions_internal.h"
#include "platform/win/windows.h"

namespace {

int write_to_standard_error(const win::Message_Box& box) {
    std::fprintf(stderr, "[%s] %s\n", win::to_utf8(box.caption).c_str(), win::to_utf8(box.text).c_str());
    return IDOK;
}

std::mutex sink_lock;
// Empty: the default.
win::Message_Box_Sink& current_sink() {
    static win::Message_Box_Sink sink;
    return sink;
}

}  // namespace

namespace win {
Message_Box_Sink set_message_box_sink(Message_Box_Sink sink) {
    std::lock_guard<std::mutex> guard(sink_lock);
    Message_Box_Sink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}
}  // namespace win

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    win::Message_Box box{owner, text ? text : L"", caption ? caption : L"Error", type};
    win::Message_Box_Sink sink;
    {
        std::lock_guard<std::mutex> guard(sink_lock);
        // The sink is copied under the lock and called outside it, so a sink may call
        // set_message_box_sink itself without deadlocking on the non-recursive mutex.
        sink = current_sink();
    }
    if (sink)
        return sink(box);
    if (win::script_active())
        return win::detail::answer_message_box(box);
    return write_to_standard_error(box);
}
