#pragma once

// A PNG image decoded on a thread of its own while its rows are used: the file is read and
// its chunks and header checked when the decoder is made, so that a file that is no PNG, cut
// short, damaged in its chunks or too large is refused at once; the rows are then decoded
// top to bottom into one buffer, and a row is handed out as soon as it is complete.
// Interlaced images are decoded whole before their first row is handed out.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/drawing.h"

class Png_Row_Decoder {
public:
    // Reads and checks the file and starts decoding its rows. Throws Png_Error naming the
    // file and the reason.
    explicit Png_Row_Decoder(const std::string& path);
    // Stops the decoding where it is and waits for its thread.
    ~Png_Row_Decoder();
    Png_Row_Decoder(const Png_Row_Decoder&) = delete;
    Png_Row_Decoder& operator=(const Png_Row_Decoder&) = delete;

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }

    // Row y (0 the top row, below height()) as 8-bit R, G, B, A, once it is decoded; waits
    // for it. Throws Png_Error naming the file when the rows cannot be decoded (damage found
    // only by inflating the image data), also for rows decoded before the damage was found.
    const std::uint8_t* row(std::int32_t y) const;
    // Waits until every row is decoded; throws Png_Error as row() does.
    void wait_for_all_rows() const;

private:
    // m_rows_done once the decoding failed.
    static constexpr std::int32_t DECODING_FAILED = -1;

    void read_file();
    void read_header();
    void release_reader();
    void run() noexcept;
    bool decode_rows();
    void publish(std::int32_t rows_done);
    [[noreturn]] void throw_failure() const;

    std::string m_path;
    std::vector<std::uint8_t> m_file;  // the whole file; the decoding thread releases it
    struct Input {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::size_t at = 0;  // where libpng reads next
    } m_input;
    char m_message[256] = "unknown libpng error";
    void* m_png = nullptr;   // png_structp
    void* m_info = nullptr;  // png_infop
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_interlaced = false;
    std::size_t m_row_bytes = 0;
    std::unique_ptr<std::uint8_t[]> m_pixels;
    std::vector<std::uint8_t*> m_row_starts;  // for an interlaced image, read whole

    // Rows 0 .. m_rows_done - 1 are complete; DECODING_FAILED once the decoding failed. Only
    // the decoding thread stores it, under m_lock; readers load it without the lock first.
    std::atomic<std::int32_t> m_rows_done{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_rows_ready;
    std::string m_failure;  // written before DECODING_FAILED is published
    std::thread m_thread;   // last: it starts when everything else is in place
};
