#include <cstdio>
#include <mutex>

#include "platform/win/windows.h"

namespace {

int write_to_standard_error(const win::Message_Box& box) {
    std::fprintf(stderr, "[%s] %s\n", win::to_utf8(box.caption).c_str(), win::to_utf8(box.text).c_str());
    return IDOK;
}

std::mutex sink_lock;
win::Message_Box_Sink& current_sink() {
    static win::Message_Box_Sink sink = write_to_standard_error;
    return sink;
}

}  // namespace

namespace win {
Message_Box_Sink set_message_box_sink(Message_Box_Sink sink) {
    std::lock_guard<std::mutex> guard(sink_lock);
    Message_Box_Sink previous = current_sink();
    current_sink() = sink ? std::move(sink) : Message_Box_Sink(write_to_standard_error);
    return previous;
}
}  // namespace win

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    win::Message_Box box{owner, text ? text : L"", caption ? caption : L"Error", type};
    win::Message_Box_Sink sink;
    {
        std::lock_guard<std::mutex> guard(sink_lock);
        sink = current_sink();
    }
    return sink(box);
}
