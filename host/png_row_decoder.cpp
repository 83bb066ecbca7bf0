/*
 * Decodes a PNG into one buffer of 8-bit R, G, B, A rows on a thread of its own while other
 * threads take the rows already finished. The constructor reads the whole file into memory, checks
 * its signature and chunks, sets up libpng's transformations and allocates the pixels before the
 * thread starts, so most damage is reported at once. The thread publishes a count of finished rows
 * under a mutex and wakes waiting readers; row() waits on that count. libpng's structures and the
 * file bytes are freed by the thread once decoding ends, or by the constructor when it fails.
 */
#include "host/png_row_decoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "host/input_file.h"
#include "host/png_chunks.h"
#include "host/png_file.h"

namespace {

// libpng reports errors through longjmp; the message is kept in the decoder's buffer for the
// exception thrown after the jump, so that no C++ object is skipped over by it.
constexpr std::size_t MESSAGE_BYTES = 256;

// Installed as libpng's error handler: the error pointer is the decoder's m_message, so the text
// is copied there (cut to 255 characters) and control jumps back to the active setjmp in
// read_header_and_transform or decode_rows, so no exception crosses libpng's C frames.
void on_png_error(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), MESSAGE_BYTES, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the decoding.
void on_png_warning(png_structp, png_const_charp) {}

// The set-up of the transformations to 8-bit R, G, B, A. Answers false after a libpng error
// (its message is in the error buffer) and sets `too_large` for an image of too many pixels.
bool read_header_and_transform(png_structp png, png_infop info, bool& too_large) {
    // A libpng error anywhere below, including the png_error for the row layout, comes back here
    // with setjmp answering nonzero.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Edges above 32768 are refused by libpng while it reads the header, before the pixel count
    // below is computed.
    png_set_user_limits(png, PNG_MAX_EDGE, PNG_MAX_EDGE);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Example: 8192 x 8192 is exactly 2^26 pixels and passes; 8193 x 8192 is refused.
    if (static_cast<std::int64_t>(width) * height > PNG_MAX_PIXELS) {
        too_large = true;
        return false;
    }
    const int color_type = png_get_color_type(png, info);
    // Each step brings one form to 8-bit RGB: 16-bit samples are cut to 8, palettes and low-depth
    // grey are expanded, a tRNS colour key becomes alpha, grey is copied to three channels, and an
    // opaque 0xFF alpha is appended after the colour when the image has none.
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
    // libpng then applies the interlace passes itself, so png_read_image in decode_rows gets
    // finished rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transformations a row must be exactly four bytes per pixel; any other layout is
    // turned into a libpng error so that it takes the same jump as damage.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    return true;
}

}  // namespace

Png_Row_Decoder::Png_Row_Decoder(const std::string& path) : m_path(path) {
    // read_file creates no libpng state, so its throws need no clean-up; from read_header on, the
    // libpng structures exist and the handlers below free them, since a constructor that throws
    // runs no destructor.
    read_file();
    try {
        read_header();
        // The thread starts last, once the pixels and header fields are set; std::thread reports a
        // failure to start as std::system_error.
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        release_reader();
        throw Png_Error("cannot decode the image " + m_path + ": " + error.what());
    } catch (...) {
        release_reader();
        throw;
    }
}

Png_Row_Decoder::~Png_Row_Decoder() {
    // The flag is checked only between rows of a non-interlaced image, so an interlaced one is
    // read through png_read_image before the join returns.
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void Png_Row_Decoder::read_file() {
    std::uintmax_t size = 0;
    std::string reason;
    const Input_File file = open_input_file(m_path, size, reason);
    if (!file)
        throw Png_Error("cannot open the image " + m_path + ": " + reason);
    // The signature is read and compared before the buffer is sized, so a file that is no PNG is
    // refused without allocating for it.
    std::uint8_t signature[sizeof PNG_SIGNATURE] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        std::memcmp(signature, PNG_SIGNATURE, sizeof signature) != 0)
        throw Png_Error("the image " + m_path + " is not a PNG file");
    try {
        m_file.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw Png_Error("out of memory reading the image " + m_path);
    }
    // The signature already read goes to the buffer's front, so the buffer holds the whole file
    // from its first byte.
    std::memcpy(m_file.data(), signature, sizeof signature);
    const std::size_t rest = m_file.size() - sizeof signature;
    if (std::fread(m_file.data() + sizeof signature, 1, rest, file.get()) != rest) {
        // A short read is a read error when the stream says so; otherwise the file ended early.
        if (std::ferror(file.get()))
            throw Png_Error("cannot read the image " + m_path + ": " + std::strerror(errno));
        throw Png_Error("the image " + m_path + " is damaged: the file ends before its IEND chunk");
    }
    // A non-empty answer is the reason the chunks are refused; the check covers the whole buffer
    // before libpng sees any of it.
    const std::string fault = png_chunk_fault(m_file.data(), m_file.size());
    if (!fault.empty())
        throw Png_Error("the image " + m_path + " is damaged: " + fault);
    // libpng reads from this cursor through the callback set in read_header.
    m_input = Input{m_file.data(), m_file.size(), 0};
}

void Png_Row_Decoder::read_header() {
    // m_message is the error pointer, so on_png_error writes its text there.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, m_message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Stored before the null check so that release_reader frees the read struct when only the info
    // struct could not be made.
    m_png = png;
    m_info = info;
    if (!info)
        throw Png_Error("out of memory reading the image " + m_path);
    png_set_read_fn(png, &m_input, [](png_structp reader, png_bytep out, png_size_t count) {
        auto* input = static_cast<Input*>(png_get_io_ptr(reader));
        // Subtracting instead of adding cannot overflow, as at never passes size; a request beyond
        // the end becomes a libpng error.
        if (input->size - input->at < count)
            png_error(reader, "the file ends early");
        std::memcpy(out, input->data + input->at, count);
        input->at += count;
    });
    bool too_large = false;
    if (!read_header_and_transform(png, info, too_large)) {
        if (too_large)
            throw Png_Error("the image " + m_path + " is too large (more than " + std::to_string(PNG_MAX_PIXELS) +
                            " pixels)");
        throw Png_Error("the image " + m_path + " is damaged: " + m_message);
    }
    // Both edges are at most 32768 by the user limits, so they fit std::int32_t, and the buffer is
    // at most 4 x 2^26 = 2^28 bytes.
    m_width = static_cast<std::int32_t>(png_get_image_width(png, info));
    m_height = static_cast<std::int32_t>(png_get_image_height(png, info));
    m_interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    m_row_bytes = static_cast<std::size_t>(m_width) * 4;
    // Not cleared: every byte is written by the decoding before its row is handed out.
    m_pixels.reset(new (std::nothrow) std::uint8_t[m_row_bytes * static_cast<std::size_t>(m_height)]);
    if (!m_pixels)
        throw Png_Error("out of memory for the image " + m_path);
    if (m_interlaced) {
        // png_read_image takes one pointer per row, all into the same buffer.
        m_row_starts.resize(static_cast<std::size_t>(m_height));
        for (std::int32_t y = 0; y < m_height; ++y)
            m_row_starts[static_cast<std::size_t>(y)] = m_pixels.get() + static_cast<std::size_t>(y) * m_row_bytes;
    }
}

void Png_Row_Decoder::release_reader() {
    if (m_png) {
        auto png = static_cast<png_structp>(m_png);
        auto info = static_cast<png_infop>(m_info);
        // The info struct is passed only when it exists; png_destroy_read_struct frees both.
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    m_png = m_info = nullptr;
    m_input = Input{};
    // Swapping with an empty vector gives the file's memory back, which clear() would keep.
    std::vector<std::uint8_t>().swap(m_file);
}

void Png_Row_Decoder::run() noexcept {
    const bool decoded = decode_rows();
    // Called on the decoding thread, so the file bytes and libpng state are freed as soon as
    // decoding ends, before a failure is published.
    release_reader();
    if (decoded || m_stop.load(std::memory_order_relaxed))
        return;
    try {
        // m_failure is written before publish takes the lock, and row() reads it only after seeing
        // DECODING_FAILED, so the text is complete when read.
        m_failure = "the image " + m_path + " is damaged: " + m_message;
    } catch (...) {
        // Without memory for the text the failure is still reported, in general words.
    }
    publish(DECODING_FAILED);
}

// The part of the decoding that libpng may leave by a jump: nothing in it owns a resource.
bool Png_Row_Decoder::decode_rows() {
    auto png = static_cast<png_structp>(m_png);
    // After a libpng error the jump returns here and false makes run publish DECODING_FAILED in
    // place of the count.
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (m_interlaced) {
        png_read_image(png, m_row_starts.data());
    } else {
        // publish(y) after row y marks rows 0 .. y - 1 done, so each row is handed out one row
        // late: for a height of 3 the counts are 0, 1, 2 in the loop and 3 only after
        // png_read_end.
        for (std::int32_t y = 0; y < m_height; ++y) {
            // A stop answers true, so run publishes no failure for it.
            if (m_stop.load(std::memory_order_relaxed))
                return true;
            png_read_row(png, m_pixels.get() + static_cast<std::size_t>(y) * m_row_bytes, nullptr);
            // The last row waits for the end of the file, so that damage after the rows still
            // stops the image before all of it is drawn.
            publish(y);
        }
    }
    // Reads the chunks after the image data; damage there still fails the whole image.
    png_read_end(png, nullptr);
    publish(m_height);
    return true;
}

void Png_Row_Decoder::publish(std::int32_t rows_done) {
    {
        // The store is made under the lock so it cannot fall between a waiter's test of the count
        // and its wait, which would lose the wake-up.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_rows_done.store(rows_done, std::memory_order_release);
    }
    m_rows_ready.notify_all();
}

const std::uint8_t* Png_Row_Decoder::row(std::int32_t y) const {
    // A finished row is returned without the lock; the acquire load pairs with the release store
    // in publish, so the row's bytes are seen complete.
    if (m_rows_done.load(std::memory_order_acquire) <= y) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_rows_ready.wait(guard, [&] {
            const std::int32_t done = m_rows_done.load(std::memory_order_relaxed);
            // DECODING_FAILED is -1, below every row index, so after a failure the fast path never
            // succeeds and each call ends here and throws, also for rows that were decoded.
            return done > y || done == DECODING_FAILED;
        });
        if (m_rows_done.load(std::memory_order_relaxed) == DECODING_FAILED)
            throw_failure();
    }
    return m_pixels.get() + static_cast<std::size_t>(y) * m_row_bytes;
}

void Png_Row_Decoder::wait_for_all_rows() const {
    // The last row is published only after png_read_end, so this also waits for the end of the
    // file.
    if (m_height > 0)
        row(m_height - 1);
}

void Png_Row_Decoder::throw_failure() const {
    // An empty m_failure means run could not build the text; the general message still names the
    // file.
    throw Png_Error(m_failure.empty() ? "the image " + m_path + " could not be decoded" : m_failure);
}
