/*
 * Follows the platform's file events for one opening of the driver's dialog at a time and gathers
 * them into an Opening_Files. The constructor installs take() as the file observer and keeps the
 * observer it replaced, which the destructor puts back. start_opening() clears the gathered state
 * and notes how many user actions had been taken. take() then sorts each event, holding written
 * files in m_unfinished until a copy or move finishes them. finish_opening() finishes whatever is
 * still held and hands the result over.
 */
#include "host/driver_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/win/shown_text.h"
#include "platform/win/user_actions.h"

namespace {

constexpr const char* WORKING_FILE_NAME = "orvel4850.px_";

std::string text(const std::wstring& wide) { return win::to_utf8(wide); }

bool names_working_file(const std::string& path)
{
    return std::filesystem::path(path).filename() == WORKING_FILE_NAME;
}

void remove_from(std::vector<std::string>& paths, const std::string& path)
{
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

}  // namespace

bool Opening_Files::wrote(const std::string& path) const
{
    return std::find(written.begin(), written.end(), path) != written.end();
}

Driver_Files::Driver_Files()
    : m_previous(win::set_file_observer([this](const win::File_Event& event) { take(event); }))
{
}

Driver_Files::~Driver_Files() { win::set_file_observer(m_previous); }

void Driver_Files::start_opening()
{
    m_opening = {};
    m_unfinished.clear();
    m_actions_at_start = win::actions_taken();
}

Opening_Files Driver_Files::finish_opening()
{
    // Iterates over a copy because finish() calls forget(), which removes paths from m_unfinished
    // while the loop runs.
    for (const std::string& path : std::vector<std::string>(m_unfinished))
        finish(path);
    m_unfinished.clear();
    return std::move(m_opening);
}

// A file written through a handle may still be moved into its place (a file replaced whole
// is written beside it first): it is finished when it is moved, or when the opening ends.
void Driver_Files::take(const win::File_Event& event)
{
    using Kind = win::File_Event::Kind;
    const std::string path = text(event.path);
    // The action count stays unchanged only while the user has done nothing since start_opening().
    // So only the opening's own first open, or failed open, of the working file name is recorded.
    const bool opening_itself = win::actions_taken() == m_actions_at_start;
    if (opening_itself && !m_opening.working_file && names_working_file(path) &&
        (event.kind == Kind::opened || event.kind == Kind::failed))
        m_opening.working_file = path;
    switch (event.kind) {
    case Kind::written:
        // A path written again is withdrawn from both lists first, so it appears once and counts
        // as unfinished until it is finished again.
        forget(path);
        m_unfinished.push_back(path);
        break;
    case Kind::copied:
        finish(path);
        break;
    case Kind::moved:
        forget(text(event.source));
        finish(path);
        break;
    case Kind::deleted:
        forget(path);
        break;
    case Kind::failed:
        if (event.for_writing)
            m_opening.failure = event.reason;
        break;
    case Kind::opened:
        break;
    }
}

void Driver_Files::finish(const std::string& path)
{
    forget(path);
    m_opening.written.push_back(path);
    win::log_event(L"the driver wrote " + win::from_utf8(win::shown_utf8_text(path)));
}

void Driver_Files::forget(const std::string& path)
{
    remove_from(m_unfinished, path);
    remove_from(m_opening.written, path);
}
