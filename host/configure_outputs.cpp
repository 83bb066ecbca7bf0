/*
 * Checks the output paths of `plothost configure` before the dialog runs. refused_outputs compares
 * each output with the inputs and with the outputs before it, and answers the first refusal as a
 * message. check_outputs_writable then tests that each output can be replaced where it goes.
 */
#include "host/configure_outputs.h"

#include "host/output_file.h"

std::string output_refusal(const Named_Path& output, const std::vector<Named_Path>& others)
{
    if (const std::string kind = non_file_kind(output.path); !kind.empty())
        return output.what + " " + output.path + " is " + kind + "; it is written as a file";
    for (const Named_Path& other : others) {
        // An absent script shows up here as an empty path and is passed over, so it never counts
        // as overwritten.
        if (!other.path.empty() && same_file(output.path, other.path))
            return output.what + " " + output.path + " would overwrite " + other.what + " " + other.path +
                   "; give it another name";
    }
    return "";
}

std::vector<Named_Path> configure_inputs(const Configure_Options& options)
{
    return {{"the plot configuration", options.config}, {"the script", options.script.value_or("")}};
}

std::vector<Named_Path> configure_outputs(const Configure_Options& options)
{
    std::vector<Named_Path> outputs;
    if (!options.picture.empty())
        outputs.push_back({"the picture", options.picture});
    if (!options.write_config.empty())
        outputs.push_back({"the written configuration", options.write_config});
    return outputs;
}

std::string refused_outputs(const Configure_Options& options)
{
    std::vector<Named_Path> others = configure_inputs(options);
    for (const Named_Path& output : configure_outputs(options)) {
        if (std::string refusal = output_refusal(output, others); !refusal.empty())
            return refusal;
        // Later outputs are compared with this one too: if the picture and the written
        // configuration are both out.png, the written configuration is refused as overwriting the
        // picture.
        others.push_back(output);
    }
    return "";
}

void check_outputs_writable(const Configure_Options& options)
{
    for (const Named_Path& output : configure_outputs(options))
        check_replaceable_file(output.path, "for " + output.what + " " + output.path);
}
