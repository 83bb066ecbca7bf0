#pragma once

// PNG files of the host program: images of drawings are read with libpng, previews are
// written with it row by row.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/drawing.h"

// A PNG that cannot be read or written; the message names the file and the reason.
class Png_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Images larger than this (in pixels) are refused rather than decoded.
inline constexpr std::int64_t PNG_MAX_PIXELS = std::int64_t{1} << 26;
inline constexpr std::int32_t PNG_MAX_EDGE = 32768;

// Reads a PNG of any colour type and bit depth whole into 8-bit R, G, B, A. Throws Png_Error.
Rgba_Image read_png(const std::string& path);

// Writes an 8-bit RGB PNG one row at a time.
class Png_Writer {
public:
    Png_Writer() = default;
    ~Png_Writer();
    Png_Writer(const Png_Writer&) = delete;
    Png_Writer& operator=(const Png_Writer&) = delete;

    // Creates the file and writes the header; throws Png_Error. Messages name the file as
    // `shown_as` when it is given (a new file written beside the one the user named).
    void open(const std::string& path, std::int32_t width, std::int32_t height, const std::string& shown_as = "");
    // Writes the next row of width x 3 bytes; throws Png_Error.
    void write_row(const std::uint8_t* rgb);
    // Writes the end of the file and closes it; throws Png_Error.
    void finish();

private:
    void discard();

    std::string m_path;
    std::FILE* m_file = nullptr;
    void* m_png = nullptr;   // png_structp
    void* m_info = nullptr;  // png_infop
};
