#pragma once

#include <string>

#include "host/drawing.h"
#include "host/json_input.h"

// Limits a drawing must keep; beyond them the file is refused as damaged.
inline constexpr double DRAWING_MAX_COORDINATE_MM = 100000.0;
inline constexpr double DRAWING_MAX_WEIGHT_MM = 100.0;
inline constexpr std::size_t DRAWING_MAX_POINTS = 1000000;   // in one element
inline constexpr std::size_t DRAWING_MAX_POLYGON_POINTS = 10000;
inline constexpr int DRAWING_MAX_GROUP_DEPTH = 32;

// When the rows of a drawing's images are decoded: all of them while the drawing is read, or
// on threads of their own while the drawing is drawn (the files are read and their chunks
// and headers checked while the drawing is read either way).
enum class Image_Decoding { before_drawing, while_drawing };

// Reads a drawing file (host/DRAWING_FORMAT.md) and the PNG images it names, relative to the
// drawing's folder. Throws Input_Error with the place of the fault.
Drawing read_drawing(const std::string& path, Image_Decoding decoding = Image_Decoding::before_drawing);

// The same from a parsed document; images are sought in `folder`.
Drawing read_drawing(const nlohmann::json& document, const std::string& folder,
                     Image_Decoding decoding = Image_Decoding::before_drawing);
