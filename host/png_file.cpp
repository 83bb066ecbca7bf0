/*
 * Reads a whole PNG into an RGBA image through Png_Row_Decoder, and writes 8-bit RGB PNGs row by
 * row with libpng. Png_Writer must be used as open, then one write_row per row, then finish. A
 * libpng error longjmps back into the method that called libpng; that method discards the file and
 * the structs and throws Png_Error with the message saved by on_png_error.
 */
#include "host/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "host/png_row_decoder.h"

namespace {

// libpng reports errors through longjmp; the message is kept for the exception thrown after
// the jump, so no C++ object is skipped over by it.
struct Png_Messages {
    char text[256] = "unknown libpng error";
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* messages = static_cast<Png_Messages*>(png_get_error_ptr(png));
    std::snprintf(messages->text, sizeof messages->text, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a write.
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

Rgba_Image read_png(const std::string& path) {
    const Png_Row_Decoder decoder(path);
    decoder.wait_for_all_rows();
    Rgba_Image image;
    image.width = decoder.width();
    image.height = decoder.height();
    if (image.height > 0) {
        const std::uint8_t* first = decoder.row(0);
        // The pixels are copied in one run of width × height × 4 bytes from the first row, taking
        // the decoder's rows as lying one after another; a zero height leaves them empty.
        image.pixels.assign(first, first + static_cast<std::size_t>(image.width) * image.height * 4);
    }
    return image;
}

Png_Writer::~Png_Writer() { discard(); }

void Png_Writer::discard() {
    if (m_png) {
        auto png = static_cast<png_structp>(m_png);
        auto info = static_cast<png_infop>(m_info);
        png_destroy_write_struct(&png, &info);
    }
    // Members are nulled so that discard can run again, from a later open or the destructor,
    // without freeing anything twice.
    m_png = m_info = nullptr;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

namespace {
Png_Messages g_write_messages;
}

void Png_Writer::open(const std::string& path, std::int32_t width, std::int32_t height, const std::string& shown_as) {
    // Opening again first drops any PNG in progress.
    discard();
    m_path = shown_as.empty() ? path : shown_as;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        throw Png_Error("cannot create " + m_path + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &g_write_messages, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The structs are stored before the info check, so discard frees the write struct when only
    // the info struct failed.
    m_png = png;
    m_info = info;
    if (!info)
        throw Png_Error("out of memory writing " + m_path);
    // setjmp answers nonzero when on_png_error jumps back here during the libpng calls below.
    if (setjmp(png_jmpbuf(png))) {
        discard();
        throw Png_Error("cannot write " + m_path + ": " + g_write_messages.text);
    }
    png_init_io(png, m_file);
    // Eight bits per channel and RGB make each row passed to write_row width × 3 bytes.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
}

void Png_Writer::write_row(const std::uint8_t* rgb) {
    auto png = static_cast<png_structp>(m_png);
    if (!png)
        throw Png_Error("the PNG " + m_path + " is not open");
    // The jump target is set again in each method, because the one set in open belongs to a frame
    // that has already returned.
    if (setjmp(png_jmpbuf(png))) {
        discard();
        throw Png_Error("cannot write " + m_path + ": " + g_write_messages.text);
    }
    png_write_row(png, rgb);
}

void Png_Writer::finish() {
    auto png = static_cast<png_structp>(m_png);
    if (!png)
        throw Png_Error("the PNG " + m_path + " is not open");
    if (setjmp(png_jmpbuf(png))) {
        discard();
        throw Png_Error("cannot write " + m_path + ": " + g_write_messages.text);
    }
    png_write_end(png, nullptr);
    // The flush is checked before discard closes the file, so buffered data that fails to reach
    // the file still raises an error.
    const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    discard();
    if (!flushed)
        throw Png_Error("cannot write " + m_path + ": " + std::strerror(errno));
}
