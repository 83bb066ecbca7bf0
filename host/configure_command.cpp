#include "host/configure_command.h"

#include <cstdio>
#include <vector>

#include "host/configure_script.h"
#include "host/dialog_report.h"
#include "host/driver_session.h"
#include "host/error_report.h"
#include "host/plot_config.h"
#include "host/plot_config_writer.h"
#include "host/plot_setup.h"
#include "platform/host/host_interface.h"
#include "platform/win/user_actions.h"

namespace {

void report(const std::string& text) { std::fprintf(stderr, "plothost: %s\n", text.c_str()); }

std::string text(const std::wstring& wide) { return win::to_utf8(wide); }

struct Configure_Input {
    nlohmann::json document;
    Plot_Config config;
    std::vector<win::User_Action> actions;
};

std::optional<Configure_Input> load_input(const Configure_Options& options)
{
    try {
        Configure_Input input;
        input.document = read_json_file(options.config);
        try {
            input.config = read_plot_config(input.document);
        } catch (const Input_Error& error) {
            throw Input_Error(options.config + ": " + error.what());
        }
        if (options.script)
            input.actions = read_configure_script(*options.script);
        return input;
    } catch (const Input_Error& error) {
        report(error.what());
        return std::nullopt;
    }
}

// The dialogs as they stood when they closed, in closing order.
struct Closed_Dialog {
    std::string report;
};

// What the user saw and did, in order: dialogs opening and closing, message boxes, file
// dialogs and the colour picker with their answers.
void print_events()
{
    for (const std::wstring& line : win::event_log()) {
        std::string indented;
        for (const char c : text(line))
            indented += c == '\n' ? std::string("\n    ") : std::string(1, c);
        std::printf("  %s\n", indented.c_str());
    }
}

void print_custom_items(const HT_Plotter_Definition& definition)
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> items = configuration ? configuration->get_custom_configuration() : nullptr;
    if (!items)
        return;
    std::printf("custom items:\n");
    for (std::size_t i = 0; i < items->items().count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Config_Item> item = items->items().at(i);
        HT_Smart_Pointer<HT_Custom_Data> data = item->get_data();
        if (!data) {
            std::printf("  %s: none\n", text(item->get_key()).c_str());
        } else if (data->get_type() == HT_Custom_Data_Type::Boolean) {
            std::printf("  %s: %s\n", text(item->get_key()).c_str(), data->get_integer_value() ? "true" : "false");
        } else {
            const std::int32_t value = data->get_integer_value();
            std::printf("  %s: %d (0x%06X)\n", text(item->get_key()).c_str(), value, static_cast<unsigned>(value));
        }
    }
}

// The working definitions file of the driver's dialog: "orvel4850.px_" in the temp folder.
std::string working_file_path()
{
    wchar_t folder[2048] = {};
    const DWORD length = GetTempPathW(2048, folder);
    if (length == 0 || length >= 2048)
        return "(no temp folder)";
    return text(folder) + "orvel4850.px_";
}

struct Dialog_Run {
    bool accepted = false;
    std::vector<Closed_Dialog> closed;
};

Dialog_Run run_dialog(HT_Plotter_Definition& definition, const std::vector<win::User_Action>& actions)
{
    Dialog_Run run;
    win::reset_user_actions();
    win::queue_actions(actions);
    // Message boxes are answered by the script here, not shown on standard error.
    win::Message_Box_Sink previous_sink = win::set_message_box_sink({});
    win::Dialog_Closing_Hook previous = win::set_dialog_closing_hook([&run](HWND dialog) {
        if (const win::Window_State* state = win::window_state(dialog))
            run.closed.push_back({dialog_report(*state)});
    });
    const HWND host_window = CreateWindowExW(0, WC_STATICW, L"plothost", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                             nullptr, nullptr);
    try {
        run.accepted = definition.CustomConfigure(host_window);
    } catch (...) {
        win::set_dialog_closing_hook(previous);
        win::set_message_box_sink(previous_sink);
        DestroyWindow(host_window);
        throw;
    }
    win::set_dialog_closing_hook(previous);
    win::set_message_box_sink(previous_sink);
    DestroyWindow(host_window);
    return run;
}

}  // namespace

int configure_command(const Configure_Options& options)
{
    std::optional<Configure_Input> input = load_input(options);
    if (!input)
        return CONFIGURE_EXIT_BAD_INPUT;

    Driver_Session session;
    std::string reason;
    if (!session.open(options.driver, reason)) {
        report("cannot load the driver module " + text(options.driver) + ": " + reason);
        return CONFIGURE_EXIT_FAILED;
    }
    HT_Smart_Pointer<HT_Plotter_Definition> definition;
    Dialog_Run run;
    try {
        definition = session.build_definition();
        if (!definition)
            throw Setup_Error("the driver made no plotter definition");
        apply_plot_config(*definition, input->config);
        run = run_dialog(*definition, input->actions);
    } catch (const HT_Exception& error) {
        report(error_report(error));
        return CONFIGURE_EXIT_FAILED;
    } catch (HT_Exception* error) {
        report(error_report(*error));
        delete error;
        return CONFIGURE_EXIT_FAILED;
    } catch (const Setup_Error& error) {
        report(error.what());
        return CONFIGURE_EXIT_BAD_INPUT;
    }

    if (!options.script && !run.closed.empty())
        std::printf("%s", run.closed.back().report.c_str());
    std::printf("what happened:\n");
    print_events();
    std::printf("result: %s\n", run.accepted ? "OK" : "Cancel");
    print_custom_items(*definition);
    std::printf("working definitions file: %s\n", working_file_path().c_str());
    win::forget_windows();
    std::fflush(stdout);

    if (const std::optional<win::Script_Failure> failure = win::script_failure()) {
        report(*options.script + ": actions[" + std::to_string(failure->index) + "] (" + text(failure->action) +
               "): " + text(failure->reason) + "; the dialog ended as Cancel and nothing was written");
        return CONFIGURE_EXIT_BAD_INPUT;
    }
    if (options.script && win::script_ran_out()) {
        report(*options.script + ": the actions ran out before the dialog ended; it ended as Cancel");
        return CONFIGURE_EXIT_RAN_OUT;
    }
    if (!options.write_config.empty()) {
        HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration();
        HT_Smart_Pointer<HT_Custom_Configurations> items = configuration->get_custom_configuration();
        std::string left_out;
        const nlohmann::json written = plot_config_with_custom_items(input->document, *items, left_out);
        if (!left_out.empty())
            report("left out of the written configuration, holding no colour: " + left_out);
        if (!write_json_file(options.write_config, written, reason)) {
            report(reason);
            return CONFIGURE_EXIT_NOT_WRITTEN;
        }
        std::printf("configuration written: %s\n", options.write_config.c_str());
    }
    return CONFIGURE_EXIT_OK;
}
