#pragma once

// The files `plothost configure` reads and writes, checked before the dialog runs: an output
// (the picture, the written configuration) must be a file or nothing yet, must not be an
// input or the other output (compared as files), and must be able to be made where it goes.

#include <string>
#include <vector>

#include "host/configure_command.h"

// A file that configure reads or writes, with what it is in messages ("the picture").
struct Named_Path {
    std::string what;
    std::string path;
};

std::vector<Named_Path> configure_inputs(const Configure_Options& options);
std::vector<Named_Path> configure_outputs(const Configure_Options& options);

// Why `output` cannot be written: it is not a file, or it is one of the `others` (the same
// file by another name counts). Empty when it can.
std::string output_refusal(const Named_Path& output, const std::vector<Named_Path>& others);

// The first output that is not a file, or that would overwrite an input or the other output;
// empty when none is.
std::string refused_outputs(const Configure_Options& options);

// Checks that the outputs can be made where they go. Throws Output_Error.
void check_outputs_writable(const Configure_Options& options);
