// The whole-plot benchmark's helper (scripts/bench-plot.sh):
//
//   plot_bench_tool postscript --driver MODULE DRAWING PLOT_CONFIG OUT.ps
//       Writes the drawing as a PostScript page placed the way plothost places it for that
//       plot configuration: the driver is loaded and established to learn the page (resolution,
//       printable area, renderer window), then every element goes through the host's own
//       millimetre-to-dot transform. Lines are stroked at the width the host draws them with
//       butt ends and mitred joins (bevelled past a 120-degree turn), polygons filled, dots
//       drawn as the device's dot blocks, clip groups clipped even-odd, and images drawn with
//       all their pixels (laid on white). Prints "window W H" and "dpi X Y" on standard output.
//
//   plot_bench_tool memory-pass WIDTH HEIGHT
//       The floor for a whole page: the dense 32-bit page is allocated and written once (its
//       memory is then warm), and one more write and read over all of it is timed. Prints the
//       seconds.
//
//   plot_bench_tool photograph OUT.png WIDTH HEIGHT
//       Writes a synthetic photograph: smooth colour fields with texture and noise, so that
//       neither the driver's nor the reference RIP's run-length coding finds long runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/device_colors.h"
#include "host/drawing_reader.h"
#include "host/driver_session.h"
#include "host/page_transform.h"
#include "host/plot_config.h"
#include "host/plot_setup.h"
#include "host/png_file.h"
#include "platform/host/host_interface.h"
#include "platform/win/windows.h"

namespace {

// A turn sharper than 120 degrees is bevelled: a miter limit of 1 / sin(30 degrees).
constexpr double MITER_LIMIT = 2.0;

// Destroys the device with plain delete, so that the unique_ptr in establish_page disposes of the
// driver-made device when the function returns or throws.
struct Device_Deleter {
    void operator()(HT_Plotter_Device_Data* device) const { delete device; }
};

// The page as plothost sets it up for this configuration.
Page_Geometry establish_page(const std::string& driver, const Plot_Config& config) {
    // The order matters: the driver is loaded, its plotter definition is built and configured, a
    // device is made from the exported factory and given the session's error handler and the
    // definition, and only after establish_all are the resolution, printable area and renderer
    // window read back.
    Driver_Session session;
    std::string reason;
    if (!session.open(win::from_utf8(driver), reason))
        throw std::runtime_error("cannot load the driver: " + reason);
    HT_Smart_Pointer<HT_Plotter_Definition> definition = session.build_definition();
    if (!definition)
        throw std::runtime_error("the driver made no plotter definition");
    // The applied plot is held in this smart pointer until the function returns, so it stays alive
    // while the device is established.
    HT_Smart_Pointer<HT_Plot> plot = apply_plot_config(*definition, config);
    using Factory = HT_Plotter_Device_Data* (*)();
    // The factory is looked up by its exported name and cast to a no-argument function that
    // returns the device; a null result means the module does not export it.
    auto create = reinterpret_cast<Factory>(session.module().entry_point("HD_Create_Plotter_Device"));
    if (!create)
        throw std::runtime_error("the driver exports no device factory");
    std::unique_ptr<HT_Plotter_Device_Data, Device_Deleter> device(create());
    device->set_error_handler(session.error_handler());
    device->set_plotter_definition(definition.get());
    device->establish_all();

    Page_Geometry page;
    auto configuration = definition->get_plotter_configuration();
    auto chosen = configuration->get_res_color_mem_configuration();
    page.x_dpi = chosen->get_current_x_resolution();
    page.y_dpi = chosen->get_current_y_resolution();
    // The sheet size is the extent of the printable area (max minus min on each axis), not the
    // size of the media.
    const HT_Printable_Area area = configuration->get_media_configuration()->get_printable_area();
    page.sheet_width_mm = area.x_max - area.x_min;
    page.sheet_height_mm = area.y_max - area.y_min;
    const HT_Int_XY window = device->working_renderer_options().window_size();
    page.window_width = window.x;
    page.window_height = window.y;
    return page;
}

// Holds references to the stream, the transform and the page, so all three must outlive the
// writer; postscript() uses it as a temporary within their scope.
class PostScript_Writer {
public:
    PostScript_Writer(std::ofstream& out, const Page_Transform& transform, const Page_Geometry& page)
        : m_out(out), m_transform(transform), m_page(page) {}

    void write(const Drawing& drawing) {
        // The dot block's edge in dots follows the horizontal resolution: above 600 dpi it is 4,
        // above 400 it is 2, otherwise 1; at 720 dpi that is 4.
        const double dot_edge = m_page.x_dpi > 600 ? 4 : m_page.x_dpi > 400 ? 2 : 1;
        std::fprintf(stdout, "window %d %d\ndpi %g %g\n", m_page.window_width, m_page.window_height, m_page.x_dpi,
                     m_page.y_dpi);
        // Scaling by 72/dpi makes one user unit one device dot, so every later coordinate is in
        // dots. /D takes 1 off x and y whenever the edge is larger than 1 and then fills an
        // edge-by-edge square; at 720 dpi a dot at (100, 200) fills x 99 to 103 and y 199 to 203.
        m_out << "%!PS-Adobe-3.0\n"
              << "72 " << m_page.x_dpi << " div 72 " << m_page.y_dpi << " div scale\n"
              << "0 setlinecap 0 setlinejoin " << MITER_LIMIT << " setmiterlimit\n"
              << "/D { " << (dot_edge > 1 ? 1 : 0) << " sub exch " << (dot_edge > 1 ? 1 : 0) << " sub exch "
              << dot_edge << " " << dot_edge << " rectfill } bind def\n"
              << "/M { moveto } bind def /L { lineto } bind def\n";
        elements(drawing.content.elements);
        m_out << "showpage\n";
    }

private:
    // Each element goes to the draw overload for its variant type; groups call back in here, so
    // nesting recurses.
    void elements(const std::vector<Drawing_Element>& list) {
        for (const Drawing_Element& element : list)
            std::visit([this](const auto& item) { draw(item); }, element);
    }

    // Channels of 0 to 255 become the 0 to 1 range that setrgbcolor takes; 255 gives 1.
    void color(const Drawing_Color& c) {
        m_out << c.r / 255.0 << ' ' << c.g / 255.0 << ' ' << c.b / 255.0 << " setrgbcolor\n";
    }

    // The first point starts the path with M and every later point extends it with L, each written
    // to two decimals; an empty list writes nothing.
    void path(const std::vector<Drawing_Point>& points) {
        bool first = true;
        for (const Drawing_Point& point : points) {
            const Dot_Point dot = m_transform.to_dots(point);
            char text[64];
            std::snprintf(text, sizeof text, "%.2f %.2f %s\n", dot.x, dot.y, first ? "M" : "L");
            m_out << text;
            first = false;
        }
    }

    void draw(const Drawing_Polyline& line) {
        color(line.color);
        // The host's width in millimetres is converted to dots, and never drops below one dot.
        m_out << std::max(m_transform.page_mm_to_dots(line.weight_mm), 1.0) << " setlinewidth newpath\n";
        path(line.points);
        // A closed polyline is closed before it is stroked, so its start point gets a join instead
        // of two butt ends.
        m_out << (line.closed ? "closepath stroke\n" : "stroke\n");
    }

    void draw(const Drawing_Polygon& polygon) {
        color(polygon.color);
        m_out << "newpath\n";
        path(polygon.points);
        m_out << "closepath fill\n";
    }

    void draw(const Drawing_Dots& dots) {
        color(dots.color);
        for (const Drawing_Point& point : dots.points) {
            const Dot_Point dot = m_transform.to_dots(point);
            // Dot positions are rounded to whole dots before D places the block.
            m_out << std::lround(dot.x) << ' ' << std::lround(dot.y) << " D\n";
        }
    }

    void draw(const Drawing_Image& image) {
        // An image with no pixel data or with a zero or negative size writes nothing.
        if (!image.image || image.image->width <= 0 || image.image->height <= 0)
            return;
        const Rgba_Image& pixels = *image.image;
        const Dot_Point corner = m_transform.to_dots(image.position);
        const Dot_Point far = m_transform.to_dots(
            Drawing_Point{image.position.x + image.width_mm, image.position.y + image.height_mm});
        const long left = std::lround(corner.x), bottom = std::lround(corner.y);
        // Width and height are each kept at one dot or more, even when the far corner rounds onto
        // or behind the near one.
        const long width = std::max(1L, std::lround(far.x) - left), height = std::max(1L, std::lround(far.y) - bottom);
        // The unit square is moved to the corner and scaled to the image's size in dots. The
        // matrix [w 0 0 -h 0 h] flips the rows so that the first stored row lands at the top.
        // colorimage reads 8 bits per channel, 3 channels, from a single interleaved source inline
        // in the file.
        m_out << "gsave " << left << ' ' << bottom << " translate " << width << ' ' << height << " scale\n"
              << pixels.width << ' ' << pixels.height << " 8 [" << pixels.width << " 0 0 " << -pixels.height
              << " 0 " << pixels.height << "] currentfile false 3 colorimage\n";
        // The source holds 4 bytes per pixel with alpha last; each output pixel gets 3 bytes,
        // every channel put through over_white together with that pixel's alpha.
        std::vector<char> row(static_cast<std::size_t>(pixels.width) * 3);
        for (std::int32_t y = 0; y < pixels.height; ++y) {
            const std::uint8_t* source = &pixels.pixels[static_cast<std::size_t>(y) * pixels.width * 4];
            for (std::int32_t x = 0; x < pixels.width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[3 * static_cast<std::size_t>(x) + c] =
                        static_cast<char>(over_white(source[4 * x + c], source[4 * x + 3]));
            m_out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        // The newline closes the binary data, and grestore undoes the translate and the scale.
        m_out << "\ngrestore\n";
    }

    // A group without a clip path is drawn in place; one with a clip is drawn inside gsave and
    // grestore, so the even-odd clip ends with the group.
    void draw(const Drawing_Group& group) {
        if (group.clip.empty()) {
            elements(group.elements);
            return;
        }
        m_out << "gsave newpath\n";
        path(group.clip);
        m_out << "closepath eoclip newpath\n";
        elements(group.elements);
        m_out << "grestore\n";
    }

    std::ofstream& m_out;
    const Page_Transform& m_transform;
    const Page_Geometry& m_page;
};

int postscript(int argc, char** argv) {
    // Seven arguments: program, command, --driver, module, drawing, plot configuration and output
    // file.
    if (argc != 7 || std::strcmp(argv[2], "--driver") != 0) {
        std::fprintf(stderr, "usage: plot_bench_tool postscript --driver MODULE DRAWING PLOT_CONFIG OUT.ps\n");
        return 2;
    }
    const Plot_Config config = read_plot_config(std::string(argv[5]));
    const Drawing drawing = read_drawing(std::string(argv[4]));
    const Page_Geometry page = establish_page(argv[3], config);
    const Page_Transform transform(page, drawing);
    // Opened in binary mode so the image bytes are written unchanged.
    std::ofstream out(argv[6], std::ios::binary);
    PostScript_Writer(out, transform, page).write(drawing);
    // Closing flushes, so the stream is checked afterwards to catch a failed write as well.
    out.close();
    if (!out)
        throw std::runtime_error(std::string("cannot write ") + argv[6]);
    return 0;
}

// The value is clamped to 0 to 255 and then truncated; 255.9 gives 255 and -3 gives 0.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

int photograph(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: plot_bench_tool photograph OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    // stoi throws on text that is not a number, and main turns that into exit status 1.
    const std::int32_t width = std::stoi(argv[3]), height = std::stoi(argv[4]);
    Png_Writer png;
    png.open(argv[2], width, height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    std::uint32_t noise = 12345;
    for (std::int32_t y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (std::int32_t x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // Linear congruential step, wrapping as unsigned arithmetic does; the top 8 bits give
            // 0 to 255, and the grain formula turns them into -8 to about +7.94.
            noise = noise * 1664525u + 1013904223u;
            const double grain = static_cast<double>(noise >> 24) / 16.0 - 8.0;
            // The texture adds up to 20 to red and takes the same amount from blue.
            const double texture = 20.0 * std::sin(u * 90.0 + 7.0 * std::sin(v * 40.0));
            row[3 * x + 0] = channel(120 + 100 * std::sin(u * 5.0 + v * 2.0) + texture + grain);
            row[3 * x + 1] = channel(110 + 90 * std::cos(v * 6.0 - u) + grain);
            row[3 * x + 2] = channel(100 + 80 * std::sin((u - v) * 8.0) - texture + grain);
        }
        png.write_row(row.data());
    }
    png.finish();
    return 0;
}

}  // namespace

int memory_pass(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: plot_bench_tool memory-pass WIDTH HEIGHT\n");
        return 2;
    }
    // Words are WIDTH times HEIGHT, one 32-bit pixel each; WIDTH 2 and HEIGHT 3 give 6 words.
    const std::size_t words = static_cast<std::size_t>(std::stoll(argv[2])) * static_cast<std::size_t>(std::stoll(argv[3]));
    std::unique_ptr<std::uint32_t[]> page(new std::uint32_t[words]);
    // This untimed first fill makes the memory resident, so the timed part measures one write and
    // one read of warm memory.
    std::fill_n(page.get(), words, 0x00FFFFFFu);
    const auto start = std::chrono::steady_clock::now();
    std::fill_n(page.get(), words, 0x00808080u);
    std::uint64_t sum = 0;
    const std::uint32_t* p = page.get();
    for (std::size_t i = 0; i < words; ++i)
        sum += p[i];
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", elapsed.count());
    // The sum decides the exit status: 0 only when every word read back as 0x808080, so 6 words
    // must sum to 6 times 0x808080.
    return sum == 0x808080ull * words ? 0 : 1;
}

// An exception from any command prints its message and ends with 1; a missing or unknown command
// prints the usage line and ends with 2.
int main(int argc, char** argv) {
    try {
        if (argc >= 2 && std::strcmp(argv[1], "memory-pass") == 0)
            return memory_pass(argc, argv);
        if (argc >= 2 && std::strcmp(argv[1], "postscript") == 0)
            return postscript(argc, argv);
        if (argc >= 2 && std::strcmp(argv[1], "photograph") == 0)
            return photograph(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plot_bench_tool: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: plot_bench_tool postscript|photograph ...\n");
    return 2;
}
