#pragma once

// The user-action scripts of `plothost configure`: what "the user" does in the driver's
// dialogs, one action after the other. The format is described in
// host/CONFIGURE_SCRIPT_FORMAT.md.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/json_input.h"
#include "platform/win/user_actions.h"

// What a script may ask, so that no script ties the program up for long (a typed character
// or a slider key is one key; every other action counts as one).
inline constexpr std::uintmax_t SCRIPT_MAX_BYTES = 1u << 20;
inline constexpr std::size_t SCRIPT_MAX_ACTIONS = 10000;
inline constexpr std::size_t SCRIPT_MAX_TYPED_CHARACTERS = 1000;  // of one typed text
inline constexpr std::int64_t SCRIPT_MAX_TIMES = 1000;            // of one slider key
inline constexpr std::size_t SCRIPT_MAX_KEYS = 100000;            // of the whole script

// Reads a script file; throws Input_Error with the place of the fault ("actions[2].row: ...").
std::vector<win::User_Action> read_configure_script(const std::string& path);
std::vector<win::User_Action> read_configure_script(const nlohmann::json& document);
// Reads a script from its JSON text; `source` names it in the messages.
std::vector<win::User_Action> read_configure_script_text(const std::string& text, const std::string& source);
