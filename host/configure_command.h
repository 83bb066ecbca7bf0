#pragma once

#include <optional>
#include <string>

// Exit codes of `plothost configure`.
inline constexpr int CONFIGURE_EXIT_OK = 0;             // the dialog ran to its end (OK or Cancel)
inline constexpr int CONFIGURE_EXIT_FAILED = 1;         // the driver or the host reported an error
inline constexpr int CONFIGURE_EXIT_USAGE = 2;
inline constexpr int CONFIGURE_EXIT_BAD_INPUT = 3;      // bad configuration or script, or an action did not fit
inline constexpr int CONFIGURE_EXIT_RAN_OUT = 4;        // the script ended before the dialog did
inline constexpr int CONFIGURE_EXIT_NOT_WRITTEN = 5;    // the picture or the configuration could not be written

struct Configure_Options {
    std::wstring driver;
    std::string config;
    std::optional<std::string> script;  // none: show the opening state and cancel
    std::string write_config;           // empty: none
    std::string picture;                // empty: none
};

// Applies the plot configuration to a new plotter definition, runs the driver's Custom
// Properties dialog through its CustomConfigure with the script's user actions, and reports
// what the user saw and the custom items afterwards. Answers an exit code.
int configure_command(const Configure_Options& options);
