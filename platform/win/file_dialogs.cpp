// The open and save file dialogs, answered from the user-action source.

#include "platform/win/file_dialogs.h"

#include <algorithm>
#include <cwchar>
#include <mutex>

#include "platform/win/user_actions_internal.h"
#include "platform/win/window_registry.h"

namespace {

// Each thread keeps its own last dialog error, which CommDlgExtendedError reads; each dialog
// resets it to 0.
thread_local DWORD last_error = 0;

// The filter's pairs: texts each ending in a zero, the list ending in an empty one.
std::vector<std::wstring> filter_texts(LPCWSTR filter) {
    std::vector<std::wstring> texts;
    if (!filter)
        return texts;
    // Stops at the first empty text. For example, "Text\0*.txt\0\0" gives two entries, and a null
    // filter gives none.
    for (const wchar_t* text = filter; *text; text += std::wcslen(text) + 1)
        texts.emplace_back(text);
    return texts;
}

// Only a dot after the last separator counts. For example, "dir.v\\name" has its dot at 3 and its
// separator at 5, so it has no extension.
bool has_extension(const std::wstring& path) {
    const std::size_t name = path.find_last_of(L"/\\");
    const std::size_t dot = path.find_last_of(L'.');
    return dot != std::wstring::npos && (name == std::wstring::npos || dot > name);
}

BOOL run_file_dialog(LPOPENFILENAMEW settings, bool save) {
    last_error = 0;
    if (!settings || !settings->lpstrFile || settings->nMaxFile == 0) {
        last_error = 0xFFFF;  // CDERR_DIALOGFAILURE
        return FALSE;
    }
    // The window lock is held while the dialog is recorded and answered.
    std::lock_guard<std::recursive_mutex> guard(win::detail::window_lock());
    win::Shown_File_Dialog shown{};
    shown.save = save;
    shown.owner = settings->hwndOwner;
    shown.struct_size = settings->lStructSize;
    shown.filter = filter_texts(settings->lpstrFilter);
    shown.default_extension = settings->lpstrDefExt ? settings->lpstrDefExt : L"";
    // Reads at most nMaxFile characters, so an initial name without a terminating zero is still
    // cut at the buffer's end.
    shown.initial_name.assign(settings->lpstrFile, wcsnlen(settings->lpstrFile, settings->nMaxFile));
    shown.flags = settings->Flags;
    shown.initial_folder = settings->lpstrInitialDir ? settings->lpstrInitialDir : L"";
    shown.title = settings->lpstrTitle ? settings->lpstrTitle : L"";

    std::optional<std::wstring> chosen = win::detail::answer_file_dialog(shown);
    if (!chosen)
        return FALSE;
    std::wstring path = *chosen;
    if (!shown.default_extension.empty() && !has_extension(path))
        path += L"." + shown.default_extension;
    // The +1 makes room for the terminating zero, so a buffer of 10 takes a path of at most 9
    // characters.
    if (path.size() + 1 > settings->nMaxFile) {
        last_error = FNERR_BUFFERTOOSMALL;
        win::log_event(L"the chosen path does not fit the file dialog's buffer");
        return FALSE;
    }
    path.copy(settings->lpstrFile, path.size());
    settings->lpstrFile[path.size()] = L'\0';
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of(L'.');
    settings->nFileOffset = static_cast<WORD>(std::min<std::size_t>(name, 0xFFFF));
    // Points one past the dot, or is 0 when the dot lies before the name. For example,
    // "C:\\d\\x.txt" gives a name offset of 5 and an extension offset of 7.
    settings->nFileExtension =
        dot != std::wstring::npos && dot >= name ? static_cast<WORD>(std::min<std::size_t>(dot + 1, 0xFFFF)) : 0;
    if (settings->lpstrFileTitle && settings->nMaxFileTitle > 0) {
        const std::wstring title = path.substr(name);
        // A title longer than the buffer is cut so that its zero still fits.
        const std::size_t copied = std::min<std::size_t>(title.size(), settings->nMaxFileTitle - 1);
        title.copy(settings->lpstrFileTitle, copied);
        settings->lpstrFileTitle[copied] = L'\0';
    }
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW settings) { return run_file_dialog(settings, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW settings) { return run_file_dialog(settings, true); }

DWORD CommDlgExtendedError() { return last_error; }
