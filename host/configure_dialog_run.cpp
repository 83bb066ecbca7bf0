#include "host/configure_dialog_run.h"

#include <algorithm>

#include "host/dialog_report.h"

namespace {

// While the dialog runs: the script answers the message boxes (they are not shown on
// standard error), each dialog is kept as it closes, and the program's main window is the
// dialog's parent.
class Dialog_Surroundings {
public:
    Dialog_Surroundings(Dialog_Run& run, Dialog_Captures captures)
        : m_previous_sink(win::set_message_box_sink({})),
          m_previous_hook(win::set_dialog_closing_hook([&run, captures](HWND dialog) {
              if (const win::Window_State* state = win::window_state(dialog))
                  run.openings.back().closed.push_back(
                      {captures.reports ? dialog_report(*state) : std::string(),
                       captures.pictures ? win::draw_dialog(dialog) : win::Bitmap_Pixels{}});
          })),
          m_host_window(CreateWindowExW(0, WC_STATICW, L"plothost", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                        nullptr, nullptr))
    {
    }
    ~Dialog_Surroundings()
    {
        win::set_dialog_closing_hook(m_previous_hook);
        win::set_message_box_sink(m_previous_sink);
        DestroyWindow(m_host_window);
    }
    Dialog_Surroundings(const Dialog_Surroundings&) = delete;
    Dialog_Surroundings& operator=(const Dialog_Surroundings&) = delete;

    HWND host_window() const { return m_host_window; }

private:
    win::Message_Box_Sink m_previous_sink;
    win::Dialog_Closing_Hook m_previous_hook;
    HWND m_host_window;
};

}  // namespace

std::vector<std::string> Dialog_Run::files_written() const
{
    std::vector<std::string> all;
    for (const Opening& opening : openings) {
        for (const std::string& path : opening.files.written) {
            all.erase(std::remove(all.begin(), all.end(), path), all.end());
            all.push_back(path);
        }
    }
    return all;
}

Dialog_Run run_dialogs(HT_Plotter_Definition& definition, const std::vector<win::User_Action>& actions,
                       Dialog_Captures captures)
{
    Dialog_Run run;
    win::reset_user_actions();
    win::queue_actions(actions);
    {
        const Dialog_Surroundings surroundings(run, captures);
        Driver_Files files;
        // The custom items carry over from one opening to the next, and so does what the
        // driver keeps for the life of the program (that OK was pressed, which Export needs).
        do {
            run.openings.emplace_back();
            files.start_opening();
            run.openings.back().accepted = definition.CustomConfigure(surroundings.host_window());
            run.openings.back().files = files.finish_opening();
        } while (win::take_open_again());
    }
    if (win::pending_actions() > 0) {
        run.actions_left_over = true;
        win::refuse_actions_left(L"the dialog had already closed");
    }
    return run;
}
