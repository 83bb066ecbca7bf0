/*
 * Appends readable lines about the records the engine accepted to the file named by
 * RECORD_LOG_VARIABLE, and does nothing when that variable is unset or empty. Each line is a
 * record name followed by space-separated name=value fields.
 */
#include "platform/engine/engine_record_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrnmod {

namespace {

void append_line(const std::string& line)
{
    // The variable is read again for every line, and the file is opened for appending and closed
    // each time.
    const char* path = std::getenv(RECORD_LOG_VARIABLE);
    if (path == nullptr || *path == '\0')
        return;
    // A file that cannot be opened drops the line without any report.
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

std::string field(const char* name, long long value) { return std::string(" ") + name + "=" + std::to_string(value); }

// The file name of a component path, after its last separator.
std::string file_name(const char* path)
{
    // A null path gives an empty name, and either separator style is accepted.
    const std::string text = path ? path : "";
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

}  // namespace

void log_job_records(const RASTER_Engine_Job_Block& job, const RASTER_Engine_Component_Block& components)
{
    append_line("job" + field("media_type", job.media_type) + field("print_mode", job.print_mode) +
                field("color_process", job.color_process) + field("resolution_x", job.resolution_x) +
                field("resolution_y", job.resolution_y) + field("print_direction", job.print_direction) +
                field("color_mode", job.color_mode) + field("paper_source", job.paper_source));
    // Precondition: job.quality, job.color and its color_mode_record are non-null, because they
    // are dereferenced without checks.
    const RASTER_Engine_Quality_Block& quality = *job.quality;
    append_line("quality" + field("ink_density", quality.ink_density) + field("feed_offset", quality.feed_offset) +
                field("pass_delay_time", quality.pass_delay_time) +
                field("paper_thickness", quality.paper_thickness) + field("paper_suction", quality.paper_suction) +
                field("cut_method", quality.cut_method));
    std::string color = "color mode_record=";
    // Writes exactly 15 values, separated by commas, with no comma before the first.
    for (int i = 0; i < 15; ++i)
        color += (i ? "," : "") + std::to_string(job.color->color_mode_record[i]);
    append_line(color);
    std::string inks = "components ink=";
    // Stops at the null entry; a null list leaves just "components ink=".
    for (const char* const* ink = components.ink_component_paths; ink && *ink; ++ink)
        inks += (ink == components.ink_component_paths ? "" : ",") + file_name(*ink);
    append_line(inks);
}

void log_page_record(const RASTER_Engine_Page_Block& page)
{
    append_line("page" + field("color_correction", page.color_correction) + field("gamma", page.gamma));
}

}  // namespace qrnmod
