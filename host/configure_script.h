#pragma once

// The user-action scripts of `plothost configure`: what "the user" does in the driver's
// dialogs, one action after the other. The format is described in
// host/CONFIGURE_SCRIPT_FORMAT.md.

#include <string>
#include <vector>

#include "host/json_input.h"
#include "platform/win/user_actions.h"

// Reads a script file; throws Input_Error with the place of the fault ("actions[2].row: ...").
std::vector<win::User_Action> read_configure_script(const std::string& path);
std::vector<win::User_Action> read_configure_script(const nlohmann::json& document);
