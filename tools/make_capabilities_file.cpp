// Writes the printer's capabilities file from the driver's media tables and custom
// configuration keys, so that the media the host offers are exactly the ones the driver's
// media selection knows, and every custom item the driver reads is declared to the host.
//
// Usage: make_capabilities_file <output file>

#include <cstdio>
#include <string>
#include <string_view>

#include "shared/custom_config_keys.h"
#include "shared/media_keys.h"
#include "shared/media_sizes.h"

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double DOTS_PER_INCH = 360.0;  // the tables' unit
// Where the printable area starts on the paper, in dots at 360 dpi: the side margins split
// the width margin evenly; roll and sheet paper start below a top margin, save roll does not.
constexpr int SIDE_MARGIN = 42;
constexpr int TOP_MARGIN[RASTER_PAPER_SOURCE_COUNT] = {42, 0, 42};
constexpr const char* SOURCE_NAMES[RASTER_PAPER_SOURCE_COUNT] = {"P0", "P1", "P2"};
constexpr const char* DESCRIPTION = "Resolution_Based";
// The size the host starts the user's own media from: A4 portrait, in millimetres.
constexpr double USER_WIDTH_MM = 210.0, USER_HEIGHT_MM = 297.0;

double mm(int dots) { return dots * MM_PER_INCH / DOTS_PER_INCH; }

std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

void write_media(std::FILE* out, const std::string& name, double width, double height, double x_min, double x_max,
                 double y_min, double y_max) {
    std::fprintf(out, "            %s {\n", name.c_str());
    std::fprintf(out, "                width = %.6f\n", width);
    std::fprintf(out, "                height = %.6f\n", height);
    std::fprintf(out, "                printable = %.6f, %.6f, %.6f, %.6f\n", x_min, x_max, y_min, y_max);
    std::fprintf(out, "                description = %s\n", DESCRIPTION);
    std::fprintf(out, "            }\n");
}

// The 44-inch set holds every size of the 24-inch set, so its rows describe both printers.
void write_source(std::FILE* out, int source) {
    const auto rows = raster_media_sub_table(RASTER_DEVICE_ID_44IN, source);
    const auto keys = raster_media_keys(RASTER_DEVICE_ID_44IN, source);
    std::fprintf(out, "        %s {\n", SOURCE_NAMES[source]);
    std::fprintf(out, "            default = %s\n", narrow(keys[0]).c_str());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const RASTER_Media_Size& row = rows[i];
        const int top = TOP_MARGIN[source];
        write_media(out, narrow(keys[i]), mm(row.width), mm(row.height), mm(SIDE_MARGIN),
                    mm(SIDE_MARGIN + row.printable_width), mm(top), mm(top + row.printable_height));
    }
    const double side = mm(SIDE_MARGIN), top = mm(TOP_MARGIN[source]);
    write_media(out, narrow(RASTER_USER_DEFINED_MEDIA), USER_WIDTH_MM, USER_HEIGHT_MM, side, USER_WIDTH_MM - side, top,
                USER_HEIGHT_MM - (source == RASTER_PAPER_SOURCE_SAVE_ROLL ? 0.0 : top));
    std::fprintf(out, "        }\n");
}

// The value a new configuration starts each custom item from. The device's settings start at
// zero (off, black) and keep their values when an item is absent, so a configuration that
// starts from zero plots exactly like one without the items.
constexpr int CUSTOM_STARTING_VALUE = 0;

// Colours are Long items to the host.
const char* custom_kind_name(RASTER_Custom_Key_Kind kind) {
    return kind == RASTER_Custom_Key_Kind::Boolean ? "Boolean" : "Long";
}

void write_custom(std::FILE* out) {
    std::fputs("# The driver's custom items, each with the value a new configuration starts from.\n"
               "custom {\n",
               out);
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS) {
        std::fprintf(out, "    %s {\n", narrow(key.name).c_str());
        std::fprintf(out, "        kind = %s\n", custom_kind_name(key.kind));
        std::fprintf(out, "        default = %d\n", CUSTOM_STARTING_VALUE);
        std::fprintf(out, "    }\n");
    }
    std::fputs("}\n", out);
}

void write_file(std::FILE* out) {
    std::fputs(
        "DRC 1\n"
        "# Capabilities of the ORVEL TQ4850 printers (24-inch and 44-inch models), English.\n"
        "# Written by tools/make_capabilities_file from the driver's media tables and custom keys.\n"
        "DPIA_directory {\n"
        "    ORVEL_TQ4850 {\n"
        "        descriptor = \"ORVEL TQ4850 Series|ORVEL TQ4850 24-inch and 44-inch\"\n"
        "        info = \"ORVEL large-format inkjet printers|Raster driver for roll paper and cut sheets, 360 and 720 dpi\"\n"
        "    }\n"
        "}\n"
        "media {\n"
        "    descriptions {\n"
        "        default = Resolution_Based\n"
        "        Resolution_Based {\n"
        "            resolution_flag = 1\n"
        "        }\n"
        "    }\n"
        "    sources {\n",
        out);
    for (int source = 0; source < RASTER_PAPER_SOURCE_COUNT; ++source)
        write_source(out, source);
    std::fputs(
        "    }\n"
        "}\n"
        "resolutions {\n"
        "    360dpi {\n"
        "        x = 360\n"
        "        y = 360\n"
        "    }\n"
        "    720dpi {\n"
        "        x = 720\n"
        "        y = 720\n"
        "    }\n"
        "}\n"
        "# Colour output is chosen by a depth of 4 or 256, grey by a negative depth.\n"
        "color_depths {\n"
        "    256_Colors {\n"
        "        depth = 256\n"
        "        color_system = 0\n"
        "        resolutions = 360dpi, 720dpi\n"
        "    }\n"
        "    256_Grays {\n"
        "        depth = -256\n"
        "        color_system = 0\n"
        "        resolutions = 360dpi, 720dpi\n"
        "    }\n"
        "    RGB_Colors {\n"
        "        depth = 256\n"
        "        color_system = 1\n"
        "        resolutions = 360dpi, 720dpi\n"
        "    }\n"
        "    Bitonal {\n"
        "        depth = 2\n"
        "        color_system = 2\n"
        "        resolutions = 360dpi, 720dpi\n"
        "    }\n"
        "}\n",
        out);
    write_custom(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_capabilities_file <output file>\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    write_file(out);
    return std::fclose(out) == 0 ? 0 : 1;
}
