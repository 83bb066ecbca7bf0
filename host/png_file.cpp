#include "host/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "host/input_file.h"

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

void on_png_warning(png_structp, png_const_charp) {}

// The decoding that may jump: set-up of the transformations and the row reads. Answers false
// after a libpng error; its message is in `messages`.
bool decode(png_structp png, png_infop info, std::FILE* file, Rgba_Image& image, std::vector<png_bytep>& rows,
            bool& too_large) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_user_limits(png, PNG_MAX_EDGE, PNG_MAX_EDGE);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (static_cast<std::int64_t>(width) * height > PNG_MAX_PIXELS) {
        too_large = true;
        return false;
    }
    const int color_type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout");

    image.width = static_cast<std::int32_t>(width);
    image.height = static_cast<std::int32_t>(height);
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

Rgba_Image read_png(const std::string& path) {
    std::uintmax_t size = 0;
    std::string reason;
    const Input_File file = open_input_file(path, size, reason);
    if (!file)
        throw Png_Error("cannot open the image " + path + ": " + reason);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        throw Png_Error("the image " + path + " is not a PNG file");

    Png_Messages messages;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw Png_Error("out of memory reading the image " + path);
    }
    png_set_sig_bytes(png, 8);
    Rgba_Image image;
    std::vector<png_bytep> rows;
    bool too_large = false;
    const bool decoded = decode(png, info, file.get(), image, rows, too_large);
    png_destroy_read_struct(&png, &info, nullptr);
    if (too_large)
        throw Png_Error("the image " + path + " is too large (more than " + std::to_string(PNG_MAX_PIXELS) +
                        " pixels)");
    if (!decoded)
        throw Png_Error("the image " + path + " is damaged: " + messages.text);
    return image;
}

Png_Writer::~Png_Writer() { discard(); }

void Png_Writer::discard() {
    if (m_png) {
        auto png = static_cast<png_structp>(m_png);
        auto info = static_cast<png_infop>(m_info);
        png_destroy_write_struct(&png, &info);
    }
    m_png = m_info = nullptr;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

namespace {
Png_Messages g_write_messages;
}

void Png_Writer::open(const std::string& path, std::int32_t width, std::int32_t height) {
    discard();
    m_path = path;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        throw Png_Error("cannot create " + path + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &g_write_messages, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    m_png = png;
    m_info = info;
    if (!info)
        throw Png_Error("out of memory writing " + path);
    if (setjmp(png_jmpbuf(png))) {
        discard();
        throw Png_Error("cannot write " + path + ": " + g_write_messages.text);
    }
    png_init_io(png, m_file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
}

void Png_Writer::write_row(const std::uint8_t* rgb) {
    auto png = static_cast<png_structp>(m_png);
    if (!png)
        throw Png_Error("the PNG " + m_path + " is not open");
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
    const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    discard();
    if (!flushed)
        throw Png_Error("cannot write " + m_path + ": " + std::strerror(errno));
}
