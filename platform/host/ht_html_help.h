#pragma once

// The host's HTML help entry, as the driver's dialogs call it. Without a help viewer the
// host records each call (file and topic) and logs it with the user's actions.

#include <string>
#include <vector>

#include "platform/host/ht_api.h"

// Opens `topic` of the help file `file` (a file name the host looks up in its help folder);
// `command` 0 shows the topic. Answers non-zero when the help was shown; here, always 1.
HT_API int _DoHtmlHelp(const wchar_t* file, const wchar_t* topic, int command);

namespace ht_host {

struct Html_Help_Call {
    std::wstring file;
    std::wstring topic;
    int command;
};
// The help calls since the last forget, oldest first.
HT_API std::vector<Html_Help_Call> html_help_calls();
HT_API void forget_html_help_calls();

}  // namespace ht_host
