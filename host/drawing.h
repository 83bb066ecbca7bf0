#pragma once

// A drawing as the host program plots it: elements in millimetres on the page, the origin
// at the lower-left corner of the printable area and y growing upward. The format on disk
// is described in host/DRAWING_FORMAT.md; host/drawing_reader.h reads it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct Drawing_Point {
    double x = 0.0;
    double y = 0.0;
};

// The colour of an element: RGB, and for devices that draw with palette indices the index
// to draw with (when absent the nearest entry of the device palette is taken).
struct Drawing_Color {
    std::uint8_t r = 0, g = 0, b = 0;
    std::optional<std::uint8_t> palette_index;
};

struct Drawing_Polyline {
    std::vector<Drawing_Point> points;
    bool closed = false;
    double weight_mm = 0.25;
    Drawing_Color color;
};

struct Drawing_Polygon {
    std::vector<Drawing_Point> points;
    Drawing_Color color;
};

struct Drawing_Dots {
    std::vector<Drawing_Point> points;
    Drawing_Color color;
};

// How an image reaches the device: as rows in the device's own pixel form, or as a shared
// image whose rows the device requests in strips.
enum class Image_Transfer { rows, shared_image };

class Png_Row_Decoder;

// Pixels of an image, 8-bit R, G, B, A per pixel, rows top to bottom: all of them in
// `pixels`, or, for an image decoded while it is drawn, handed out by `decoding` as they are
// decoded (`pixels` is then empty).
struct Rgba_Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    std::shared_ptr<const Png_Row_Decoder> decoding = nullptr;
};

struct Drawing_Image {
    std::string file;                     // as written in the drawing
    std::shared_ptr<const Rgba_Image> image;  // read when the drawing is read
    Drawing_Point position;               // lower-left corner
    double width_mm = 0.0;
    double height_mm = 0.0;
    Image_Transfer transfer = Image_Transfer::rows;
};

struct Drawing_Group;
using Drawing_Element =
    std::variant<Drawing_Polyline, Drawing_Polygon, Drawing_Dots, Drawing_Image, Drawing_Group>;

// Elements drawn together; with a clip outline, only what lies inside it is drawn.
struct Drawing_Group {
    std::vector<Drawing_Point> clip;  // empty: not clipped
    std::vector<Drawing_Element> elements;
};

struct Drawing {
    double width_mm = 0.0;   // the drawing's own sheet, used to scale it to the printed sheet
    double height_mm = 0.0;
    bool scale_to_sheet = false;
    Drawing_Group content;
};
