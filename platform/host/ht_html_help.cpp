/*
 * Records help requests instead of showing them: _DoHtmlHelp logs each call and appends it, under
 * one mutex, to a function-local vector that html_help_calls copies out and forget_html_help_calls
 * empties.
 */
#include "platform/host/ht_html_help.h"

#include <mutex>

#include "platform/win/user_actions.h"

namespace {

std::mutex calls_lock;
std::vector<ht_host::Html_Help_Call>& calls() {
    static std::vector<ht_host::Html_Help_Call> recorded;
    return recorded;
}

}  // namespace

int _DoHtmlHelp(const wchar_t* file, const wchar_t* topic, int command) {
    // A null file or topic becomes empty text, so the log line and the record never hold a null
    // pointer.
    ht_host::Html_Help_Call call{file ? file : L"", topic ? topic : L"", command};
    win::log_event(L"help: " + call.file + L" topic " + call.topic);
    // The lock is taken only after logging, so it guards just the shared vector.
    std::lock_guard<std::mutex> guard(calls_lock);
    calls().push_back(std::move(call));
    return 1;
}

namespace ht_host {

std::vector<Html_Help_Call> html_help_calls() {
    std::lock_guard<std::mutex> guard(calls_lock);
    return calls();
}

void forget_html_help_calls() {
    std::lock_guard<std::mutex> guard(calls_lock);
    calls().clear();
}

}  // namespace ht_host
