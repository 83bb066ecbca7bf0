/*
 * Turns a host exception into one UTF-8 text: the message, then indented lines for the label and
 * detail, the call contexts and the source unit.
 */
#include "host/error_report.h"

#include "platform/host/ht_exception.h"
#include "platform/win/windows.h"

namespace {

// The host's own texts, for the errors its libraries raise without a module.
std::wstring host_text(std::int32_t id) {
    switch (id) {
    case HT_ERROR_MEMORY_ALLOCATION: return L"Out of memory";
    case HT_ERROR_FILE_OPEN: return L"A file could not be opened";
    case HT_ERROR_FILE_FORMAT: return L"A file is damaged";
    case HT_ERROR_FILE_TYPE: return L"A file is not of a known type";
    default: return L"Error " + std::to_wstring(id);
    }
}

std::wstring message_of(const HT_Exception& error) {
    if (error.module()) {
        wchar_t text[1024] = {};
        // When LoadStringW returns zero, for example because the module has no string with that
        // id, the host's own texts are used instead.
        if (LoadStringW(error.module(), static_cast<UINT>(error.id()), text, 1024) > 0)
            return text;
    }
    return host_text(error.id());
}

}  // namespace

std::string error_report(const HT_Exception& error) {
    std::wstring report = message_of(error);
    if (error.label())
        report += std::wstring(L"\n  in ") + error.label();
    // An empty detail adds nothing.
    if (error.detail()[0])
        report += std::wstring(L": ") + error.detail();
    // Contexts are listed from the highest index down to 0, each on its own line.
    for (int i = error.context_count() - 1; i >= 0; --i)
        report += std::wstring(L"\n  called from ") + error.context(i);
    if (error.source_unit())
        report += std::wstring(L"\n  (") + error.source_unit() + L")";
    return win::to_utf8(report);
}
