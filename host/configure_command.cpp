/*
 * Runs the configure command. It reads the plot configuration and the optional action script,
 * checks the output paths, opens the driver, builds and configures the plotter definition, and
 * runs the Custom Properties dialog with the scripted actions. What happened is then printed to
 * standard output: the events logged by win::, the results, the custom items and the working
 * definitions file. After that the pictures are written. A script failure, a script that ran out
 * or a failed picture decides the exit code before any configuration is written, so the written
 * configuration only ever follows a complete, successful run.
 */
#include "host/configure_command.h"

#include <cstdio>
#include <vector>

#include "host/command_line.h"
#include "host/configure_dialog_run.h"
#include "host/configure_outputs.h"
#include "host/configure_script.h"
#include "host/driver_session.h"
#include "host/error_report.h"
#include "host/output_file.h"
#include "host/plot_config.h"
#include "host/plot_config_writer.h"
#include "host/plot_setup.h"
#include "host/png_file.h"
#include "platform/host/host_interface.h"
#include "platform/win/gdi.h"
#include "platform/win/user_actions.h"

namespace {

// Every complaint goes to standard error with the program's prefix, keeping standard output for
// the run's own report.
void report(const std::string& text) { std::fprintf(stderr, "plothost: %s\n", text.c_str()); }

// Wide text from the driver is converted to UTF-8 so that printf can write it.
std::string text(const std::wstring& wide) { return win::to_utf8(wide); }

// The parsed document is kept along with the decoded configuration because write_configuration
// writes that document back with the dialog's custom items.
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
            // A parse error of the configuration is given the configuration's path, so the message
            // says which input was wrong.
            throw Input_Error(options.config + ": " + error.what());
        }
        // Without a script, the list of actions stays empty.
        if (options.script)
            input.actions = read_configure_script(*options.script);
        return input;
    } catch (const Input_Error& error) {
        report(error.what());
        return std::nullopt;
    }
}

// What the user saw and did, in order: dialogs opening and closing, message boxes, file
// dialogs and the colour picker with their answers.
void print_events()
{
    for (const std::wstring& line : win::event_log())
        std::printf("  %s\n", text(line).c_str());
}

void print_custom_items(const HT_Plotter_Definition& definition)
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> items = configuration ? configuration->get_custom_configuration() : nullptr;
    // With no configuration or no custom items, the heading itself is left out.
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

// FILE.png for the last dialog to close (the Custom Properties dialog), FILE-1.png,
// FILE-2.png, ... for those that closed before it.
std::string picture_path(const std::string& path, std::size_t index, std::size_t count)
{
    // Only the last dialog to close gets the plain path.
    if (index + 1 == count)
        return path;
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot only counts when it comes after the last slash: "out/pic.png" at index 0 of 3 gives
    // "out/pic-1.png", while "my.dir/pic" has no extension and gives "my.dir/pic-1".
    const std::size_t stem_end = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, stem_end) + "-" + std::to_string(index + 1) + path.substr(stem_end);
}

// Draws the picture into a new file beside `path`, which replaces it when complete. Throws
// Png_Error or Output_Error.
void write_picture(const std::string& path, const win::Bitmap_Pixels& picture)
{
    // A dialog without a picture makes the write fail rather than produce an empty image.
    if (picture.width <= 0 || picture.height <= 0)
        throw Png_Error(path + ": the dialog has no picture");
    replace_file(path, [&](const std::string& new_file) {
        Png_Writer writer;
        writer.open(new_file, picture.width, picture.height, path);
        // A COLORREF holds red in its low byte, then green, then blue, so the three bytes go out
        // in RGB order; the row buffer is reused for every line.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const COLORREF pixel = picture.at(x, y);
                row[3 * x] = static_cast<std::uint8_t>(pixel & 0xFF);
                row[3 * x + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
                row[3 * x + 2] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
            }
            writer.write_row(row.data());
        }
        // The writer is finished inside the callback, so the new file is complete before it
        // replaces the picture's path.
        writer.finish();
    });
}

// The pictures of the dialogs as they closed; false when one could not be written. A picture
// beside FILE.png (FILE-1.png, ...) that would overwrite an input or the written
// configuration, or that is not a file, is refused.
bool write_pictures(const Configure_Options& options, const Dialog_Run& run)
{
    const std::vector<const Closed_Dialog*> closed = run.closed();
    // Numbered names such as FILE-1.png only exist once the number of closed dialogs is known, so
    // each one is checked here against the inputs and the configuration's path.
    std::vector<Named_Path> others = configure_inputs(options);
    others.push_back({"the written configuration", options.write_config});
    try {
        for (std::size_t i = 0; i < closed.size(); ++i) {
            const std::string path = picture_path(options.picture, i, closed.size());
            // A refusal is thrown so that the catch below handles it along with write errors;
            // writing stops at the first failure, and pictures already written remain.
            if (const std::string refusal = output_refusal({"the picture", path}, others); !refusal.empty())
                throw Output_Error(refusal);
            write_picture(path, closed[i]->picture);
            std::printf("picture: %s (%d x %d pixels)\n", path.c_str(), closed[i]->picture.width,
                        closed[i]->picture.height);
        }
    } catch (const std::runtime_error& error) {
        report(error.what());
        return false;
    }
    return true;
}

// The working definitions file as the driver used it, or that it used none; and, on standard
// error, each opening that ended with OK without writing it, as far as the file calls tell.
void report_working_file(const Dialog_Run& run)
{
    const std::optional<std::string> working_file = run.working_file();
    std::printf("working definitions file: %s\n",
                working_file ? working_file->c_str()
                             : "none (the driver found no place for it and kept the definitions in memory)");
    for (std::size_t i = 0; i < run.openings.size(); ++i) {
        const Opening_Files& files = run.openings[i].files;
        // An opening is skipped when it was cancelled, when it had no working file, or when the
        // file was written during that opening.
        if (!run.openings[i].accepted || !files.working_file || files.wrote(*files.working_file))
            continue;
        std::string complaint = "the driver did not write its working definitions file " + *files.working_file;
        // The opening's number is only given when the dialog opened more than once.
        if (run.openings.size() > 1)
            complaint += " at opening " + std::to_string(i + 1);
        complaint += " when the dialog ended with OK";
        // The reason the file calls recorded, if there is one, follows in parentheses.
        report(files.failure.empty() ? complaint : complaint + " (" + files.failure + ")");
    }
}

void print_results(const Dialog_Run& run)
{
    // A single opening gets one plain result line; several openings each get a numbered line.
    if (run.openings.size() == 1) {
        std::printf("result: %s\n", run.accepted() ? "OK" : "Cancel");
        return;
    }
    for (std::size_t i = 0; i < run.openings.size(); ++i)
        std::printf("result of opening %zu: %s\n", i + 1, run.openings[i].accepted ? "OK" : "Cancel");
}

}  // namespace

// The usage text of configure: its synopsis, options and exit codes.
std::string configure_usage()
{
    // The documents folder is looked up once and used for both format references.
    const std::string formats = format_documents_folder();
    return "usage: plothost [options] configure PLOT-CONFIG.json [--script ACTIONS.json]\n"
           "                [--write-config OUT.json] [--picture FILE.png]\n"
           "\n"
           "Runs the driver's Custom Properties dialog on the plot configuration, with what the\n"
           "user does taken from a script; prints what happened (message boxes, file dialogs,\n"
           "the colour picker, the files the driver wrote), the result, the custom items\n"
           "afterwards and the working definitions file the driver used.\n"
           "\n"
           "configure options:\n"
           "  --script ACTIONS.json    the user's actions, e.g. [{\"select\": 1002, \"row\": 3},\n"
           "                           {\"click\": 1038}, {\"color\": 10}, {\"click\": 1}]: click,\n"
           "                           select (a row), close_up, type (text), drag (a slider),\n"
           "                           slider_key, press (ok, cancel, escape, enter, help),\n"
           "                           message_box (the button), file (a path, or null to\n"
           "                           cancel), color (an index 0-255, or null to cancel),\n"
           "                           open (\"custom_properties\": opens the dialog again after\n"
           "                           it closed); without it, the dialog's opening state is\n"
           "                           shown and the dialog is cancelled\n"
           "  --write-config OUT.json  write the plot configuration with the custom items as the\n"
           "                           dialog left them, for the next plot\n"
           "  --picture FILE.png       draw the dialog as it stood when it closed (dialogs that\n"
           "                           closed before it: FILE-1.png, FILE-2.png, ...)\n"
           "The picture and the configuration are written beside their places and put there\n"
           "when complete; they must be files (or new), other than the inputs and each other.\n"
           "\n"
           "exit codes of configure:\n"
           "  0    the dialog ran to its end (OK or Cancel)\n"
           "  1    the driver or the host reported an error\n"
           "  2    wrong command line (also: an output that is not a file, or that would\n"
           "       overwrite an input or the other output)\n"
           "  3    the configuration or the script cannot be used, or an action did not fit the\n"
           "       dialog or came after it had closed (shown with its place and what the driver\n"
           "       wrote before; the dialog ended as Cancel, the configuration not written)\n"
           "  4    the script ran out before the dialog ended (it ended as Cancel)\n"
           "  5    the picture or the configuration could not be written (checked before the\n"
           "       dialog opens as far as it can be)\n"
           "\n"
           "formats: " + formats + "/PLOT_CONFIG_FORMAT.md\n"
           "         " + formats + "/CONFIGURE_SCRIPT_FORMAT.md\n";
}

namespace {

// The report of an action that did not fit, or that came after the last dialog closed.
std::string script_failure_report(const Configure_Options& options, const Dialog_Run& run,
                                  const win::Script_Failure& failure)
{
    // failure.index is the action's position in the script's array, so the report points to the
    // entry that went wrong.
    std::string report = *options.script + ": actions[" + std::to_string(failure.index) + "] (" +
                         text(failure.action) + "): " + text(failure.reason);
    // The Cancel ending is only mentioned when no actions were left over.
    if (!run.actions_left_over)
        report += "; the dialog ended as Cancel";
    const std::vector<std::string> written = run.files_written();
    if (written.empty())
        return report + "; nothing was written";
    report += "; the driver wrote";
    for (std::size_t i = 0; i < written.size(); ++i)
        report += (i == 0 ? " " : ", ") + written[i];
    // The configuration is always named as not written, because configure_command returns before
    // write_configuration when the script fails.
    return options.write_config.empty() ? report : report + "; " + options.write_config + " was not written";
}

int write_configuration(const Configure_Options& options, const Configure_Input& input,
                        const HT_Plotter_Definition& definition)
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition.get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> items = configuration->get_custom_configuration();
    std::string left_out;
    // Items that hold no colour are left out and listed, but the rest of the configuration is
    // still written.
    const nlohmann::json written = plot_config_with_custom_items(input.document, *items, left_out);
    if (!left_out.empty())
        report("left out of the written configuration, holding no colour: " + left_out);
    std::string reason;
    // A failed write reports write_json_file's reason and answers CONFIGURE_EXIT_NOT_WRITTEN.
    if (!write_json_file(options.write_config, written, reason)) {
        report(reason);
        return CONFIGURE_EXIT_NOT_WRITTEN;
    }
    std::printf("configuration written: %s\n", options.write_config.c_str());
    return CONFIGURE_EXIT_OK;
}

}  // namespace

int configure_command(const Configure_Options& options)
{
    // Inputs are read first, so an unusable configuration or script gives exit 3 before any output
    // path is looked at.
    std::optional<Configure_Input> input = load_input(options);
    if (!input)
        return CONFIGURE_EXIT_BAD_INPUT;
    // An output that clashes with an input or with the other output is a command-line error (exit
    // 2). It is found before the writability check, which gives exit 5.
    if (const std::string refusal = refused_outputs(options); !refusal.empty()) {
        report(refusal);
        return CONFIGURE_EXIT_USAGE;
    }
    try {
        // Writability is checked before the driver loads, so a path that cannot be written fails
        // before the dialog runs, as far as it can be checked beforehand.
        check_outputs_writable(options);
    } catch (const Output_Error& error) {
        report(error.what());
        return CONFIGURE_EXIT_NOT_WRITTEN;
    }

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
        // A missing definition counts as a Setup_Error and therefore exits with
        // CONFIGURE_EXIT_BAD_INPUT, not as a driver failure.
        if (!definition)
            throw Setup_Error("the driver made no plotter definition");
        apply_plot_config(*definition, input->config);
        // Without a script the dialog's opening state is shown: the report of its controls.
        run = run_dialogs(*definition, input->actions, {!options.script, !options.picture.empty()});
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
    } catch (const std::exception& error) {
        report(error.what());
        return CONFIGURE_EXIT_FAILED;
    }

    const std::vector<const Closed_Dialog*> closed = run.closed();
    // Without a script, the report of the last dialog to close is printed, showing the dialog's
    // opening state.
    if (!options.script && !closed.empty())
        std::printf("%s", closed.back()->report.c_str());
    std::printf("what happened:\n");
    print_events();
    print_results(run);
    print_custom_items(*definition);
    report_working_file(run);
    // The windows are forgotten only after everything that reads them is printed; the pictures
    // written below come from the run's closed dialogs, not from live windows.
    win::forget_windows();
    // Standard output is flushed so the run's report appears before any complaint that follows on
    // standard error.
    std::fflush(stdout);

    // The pictures are drawn also when the run stopped early: they show where it stood.
    const bool pictures_written = options.picture.empty() || write_pictures(options, run);
    // A script failure is checked first, so it gives exit 3 even when a picture also failed.
    if (const std::optional<win::Script_Failure> failure = win::script_failure()) {
        report(script_failure_report(options, run, *failure));
        return CONFIGURE_EXIT_BAD_INPUT;
    }
    // Running out of actions only matters when a script was given; without one, the dialog is
    // always cancelled on purpose.
    if (options.script && win::script_ran_out()) {
        report(*options.script + ": the actions ran out before the dialog ended; it ended as Cancel");
        return CONFIGURE_EXIT_RAN_OUT;
    }
    if (!pictures_written)
        return CONFIGURE_EXIT_NOT_WRITTEN;
    // The configuration is written last, and only when the pictures and the script both succeeded.
    if (!options.write_config.empty())
        return write_configuration(options, *input, *definition);
    return CONFIGURE_EXIT_OK;
}
