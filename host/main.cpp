// plothost: the host program. It loads a driver module the way the CAD host does and drives
// it; each command prints what the module answered.
//
// Streams: a command's result (what `load` and `describe` report) goes to standard output;
// messages, progress and errors go to standard error, so that printer data sent to standard
// output stays whole.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/configure_command.h"
#include "host/describe_command.h"
#include "host/driver_module.h"
#include "host/host_installation.h"
#include "host/plot_command.h"
#include "platform/host/ht_host_generation.h"
#include "platform/host/ht_language.h"
#include "platform/win/shown_text.h"
#include "platform/win/windows.h"

namespace {

// Each usage text goes to standard output for --help and to standard error after a usage error.
std::string load_usage() {
    return "usage: plothost [OPTIONS] load\n"
           "\n"
           "Loads the driver module and reports on standard output what its start-up answered.\n"
           "\n"
           "exit codes: 0 loaded, 1 the module did not load (the reason on standard error),\n"
           "            2 wrong command line\n";
}

std::string describe_usage() {
    return "usage: plothost [OPTIONS] describe\n"
           "\n"
           "Builds the plotter definition as the host does and prints it on standard output: the\n"
           "driver's description, its media with the printer that takes each (the custom item\n"
           "Device_ID chooses the printer: 0 the 24-inch, 1 the 44-inch), its colour depths and\n"
           "resolutions.\n"
           "\n"
           "exit codes: 0 described, 1 the driver reported an error (on standard error),\n"
           "            2 wrong command line\n";
}

std::string plot_usage() {
    // The folder of the format documents is looked up each time the text is built.
    const std::string formats = format_documents_folder();
    return "usage: plothost [OPTIONS] plot [--to-file PATH | --to-device PATH] [--preview FILE.png]\n"
           "                DRAWING.json PLOT-CONFIG.json\n"
           "\n"
           "Plots a drawing with a plot configuration through the driver. The printer data (PWG\n"
           "Raster) goes to the configured file or device. A file is written beside its place and\n"
           "put there only when the plot succeeded: a failed or interrupted plot leaves an earlier\n"
           "file as it was. Several copies to a device are spooled through the file orvel.cpy in\n"
           "the current folder, which stays there afterwards; while another plot holds it, the\n"
           "plot waits (and says so).\n"
           "\n"
           "Messages and progress go to standard error; the printer data can go to standard\n"
           "output with --to-device /dev/stdout.\n"
           "\n"
           "options:\n"
           "  --to-file PATH     plot to this file instead of the configured output\n"
           "  --to-device PATH   plot to this device path instead of the configured output\n"
           "  --preview FILE.png also write a reduced picture of the printed page, decoded from\n"
           "                     the printer data (at most 2000 pixels on the long side)\n"
           "\n"
           "Ctrl-C (SIGINT) or SIGTERM during a plot asks the driver to end the page; a second\n"
           "one ends the program at once.\n"
           "\n"
           "exit codes:\n"
           "  0    plotted\n"
           "  1    the driver or the host reported an error, or the output cannot be written\n"
           "  2    wrong command line\n"
           "  3    the drawing or the plot configuration cannot be used\n"
           "  4    plotted, but the preview could not be written\n"
           "  130  interrupted by the user (SIGINT)\n"
           "  143  cancelled (SIGTERM)\n"
           "\n"
           "formats: " + formats + "/DRAWING_FORMAT.md\n"
           "         " + formats + "/PLOT_CONFIG_FORMAT.md\n";
}

// Takes no arguments; exit code 1 when the module does not load, with the reason load gave.
int load_command(const Global_Options& options, const std::vector<std::string>& arguments) {
    expect_no_arguments("load", arguments);
    Driver_Module module;
    std::string reason;
    // Converted once for both the failure message and the report.
    const std::string path = win::to_utf8(options.driver);
    if (!module.load(options.driver, reason)) {
        std::fprintf(stderr, "plothost: cannot load the driver module %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    std::printf("driver module: %s\n", path.c_str());
    // The language printed is the one given to the host, not one asked of the module.
    std::printf("language: %s\n", win::to_utf8(options.language).c_str());
    std::printf("start-up: the module loaded its language resources and is ready\n");
    // The factory is only looked up, never called, so its presence is all that is reported.
    std::printf("device factory HD_Create_Plotter_Device: %s\n",
                module.entry_point("HD_Create_Plotter_Device") ? "exported" : "missing");
    return 0;
}

// Any argument is refused; describe_command does the rest and gives the exit code.
int describe(const Global_Options& options, const std::vector<std::string>& arguments) {
    expect_no_arguments("describe", arguments);
    return describe_command(options.driver);
}

int plot(const Global_Options& options, const std::vector<std::string>& arguments) {
    Plot_Options plot;
    plot.driver = options.driver;
    const auto operands = read_arguments(arguments, [&](const std::string& option, Argument_Reader& reader) {
        // The two output paths are checked as UTF-8 text, while the preview path is passed on as
        // given.
        if (option == "--to-file")
            plot.to_file = checked_utf8_argument(reader.value_of(option), "the path of --to-file");
        else if (option == "--to-device")
            plot.to_device = checked_utf8_argument(reader.value_of(option), "the path of --to-device");
        else if (option == "--preview")
            plot.preview = reader.value_of(option);
        else
            refuse_option("plot", option);
    });
    // Exactly two operands, the drawing first and the plot configuration second; a third is named
    // in the refusal.
    if (operands.size() < 2)
        throw Usage_Error("plot needs a drawing and a plot configuration");
    if (operands.size() > 2)
        throw Usage_Error("plot takes one drawing and one plot configuration; \"" + operands[2] + "\" is one too many");
    // A file and a device together would leave the target unclear, so both are refused.
    if (!plot.to_file.empty() && !plot.to_device.empty())
        throw Usage_Error("plot takes either --to-file or --to-device, not both");
    plot.drawing = operands[0];
    plot.config = operands[1];
    return plot_command(plot);
}

// Takes one operand, the plot configuration, and the three options, each with a value.
int configure(const Global_Options& options, const std::vector<std::string>& arguments) {
    Configure_Options configure;
    configure.driver = options.driver;
    const auto operands = read_arguments(arguments, [&](const std::string& option, Argument_Reader& reader) {
        if (option == "--script")
            configure.script = reader.value_of(option);
        else if (option == "--write-config")
            configure.write_config = reader.value_of(option);
        else if (option == "--picture")
            configure.picture = reader.value_of(option);
        else
            refuse_option("configure", option);
    });
    if (operands.empty())
        throw Usage_Error("configure needs a plot configuration");
    if (operands.size() > 1)
        throw Usage_Error("configure takes one plot configuration; \"" + operands[1] + "\" is one too many");
    configure.config = operands[0];
    return configure_command(configure);
}

// The commands, in the order of the general help. Another command plugs in here with its
// usage text and its runner.
const Command COMMANDS[] = {
    {"load", "load the driver module and report what its start-up answered", load_usage, load_command},
    {"describe", "build the plotter definition as the host does and print it", describe_usage, describe},
    {"plot", "plot a drawing with a plot configuration through the driver", plot_usage, plot},
    {"configure", "run the driver's Custom Properties dialog on a plot configuration with a script",
     configure_usage, configure},
};

// Each name is padded to at least 11 characters and at least two spaces past its end: "load" gains
// 7 spaces, "configure" 2, so with the two leading spaces every summary starts in column 14.
std::string general_usage() {
    std::string text =
        "usage: plothost [--language LANG] [--driver MODULE] COMMAND [ARGUMENTS]\n"
        "       plothost COMMAND --help\n"
        "\n"
        "commands:\n";
    for (const Command& command : COMMANDS) {
        std::string name = command.name;
        name.resize(std::max<std::size_t>(name.size() + 2, 11), ' ');
        text += "  " + name + command.summary + "\n";
    }
    text += "\n"
            "options:\n"
            "  --language LANG   the host's user-interface language (default en-US)\n"
            "  --driver MODULE   the driver module (default: the driver module in drivers/ of\n"
            "                    the installation the program runs from)\n"
            "  --host-generation N  the host generation to act as, 10, 11 or 12 (default: the\n"
            "                    installation's, bin/host-generation, else 12); a host of\n"
            "                    generation 10 reads a driver's capabilities file beside it\n"
            "  --help            this text\n"
            "\n"
            "The formats of drawings, plot configurations and configure scripts: " +
            format_documents_folder() + "/\n";
    return text;
}

// An exact, case-sensitive match on the name; null for an unknown command.
const Command* find_command(const std::string& name) {
    for (const Command& command : COMMANDS)
        if (name == command.name)
            return &command;
    return nullptr;
}

bool asks_for_help(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// The exit code 2 marks a wrong command line.
int usage_error(const std::string& message, const std::string& usage) {
    std::fprintf(stderr, "plothost: %s\n\n%s", message.c_str(), usage.c_str());
    return 2;
}

// Message boxes of the module reach the user on standard error.
int show_message_box(const win::Message_Box& box) {
    std::fprintf(stderr, "plothost: message box %s: %s\n", win::to_utf8(win::shown_text(box.caption)).c_str(),
                 win::to_utf8(win::shown_text(box.text)).c_str());
    return IDOK;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments without the program's name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Global_Options options;
    std::size_t next = 0;
    try {
        // Global options are read up to the first argument that is empty or does not start with
        // '-': "--driver m.so plot a.json b.json" leaves next at 2, on "plot".
        for (; next < arguments.size() && !arguments[next].empty() && arguments[next][0] == '-'; ++next) {
            const std::string& option = arguments[next];
            // Help among the global options is answered before anything else, even when later
            // arguments are wrong.
            if (asks_for_help(option)) {
                std::fputs(general_usage().c_str(), stdout);
                return 0;
            }
            const bool known = option == "--language" || option == "--driver" || option == "--host-generation";
            // An unknown option, or a known one that is the last argument and so has no value, is
            // a usage error.
            if (!known || next + 1 >= arguments.size())
                throw Usage_Error(known ? option + " needs a value" : "unknown option " + option);
            // The value is taken as it stands even if it starts with '-': "--driver --help" makes
            // "--help" the driver's path.
            const std::string& value = arguments[++next];
            if (option == "--language")
                options.language = utf8_argument(value, "the language");
            else if (option == "--driver")
                options.driver = utf8_argument(value, "the driver module's path");
            else if (!host_installation::parse_generation(value, options.generation))
                throw Usage_Error("--host-generation takes 10, 11 or 12, not \"" + value + "\"");
        }
        if (next >= arguments.size())
            throw Usage_Error("no command given");
    } catch (const Usage_Error& error) {
        return usage_error(error.what(), general_usage());
    }
    const Command* command = find_command(arguments[next]);
    if (!command)
        return usage_error("unknown command \"" + arguments[next] + "\"", general_usage());
    // Everything after the command's name belongs to the command.
    const std::vector<std::string> command_arguments(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                                                     arguments.end());
    // Help anywhere among the command's arguments, even as the value of an option such as
    // "--preview --help", prints the command's usage and ends with 0 without running it.
    for (const std::string& argument : command_arguments) {
        if (asks_for_help(argument)) {
            std::fputs(command->usage().c_str(), stdout);
            return 0;
        }
    }
    // The default driver is resolved only when a command is about to run, after every help request
    // has returned.
    if (options.driver.empty())
        options.driver = host_installation::default_driver_path();
    // The language, the generation and the message-box sink are set for the whole process before
    // the command runs, so a box raised while the module loads already reaches standard error.
    ht_host::set_language(options.language.c_str());
    ht_host::set_generation(options.generation ? options.generation : host_installation::default_generation());
    win::set_message_box_sink(show_message_box);
    try {
        // A Usage_Error from a command's argument reading shows that command's usage; other
        // exceptions are not caught here.
        return command->run(options, command_arguments);
    } catch (const Usage_Error& error) {
        return usage_error(error.what(), command->usage());
    }
}
