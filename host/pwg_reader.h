#pragma once

// Reads printer data in PWG Raster form (as the print engine writes it) page by page and
// row by row, with libcups's raster reader.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

class Pwg_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Pwg_Page {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t x_dpi = 0;
    std::uint32_t y_dpi = 0;
    std::uint32_t bits_per_pixel = 0;  // 24 (RGB) or 8 (grey)
};

// Pages larger than this on either side are refused as damaged.
inline constexpr std::uint32_t PWG_MAX_EDGE = 1u << 20;

class Pwg_Reader {
public:
    // Opens the printer data in a file; throws Pwg_Error.
    explicit Pwg_Reader(const std::string& path);
    ~Pwg_Reader();
    Pwg_Reader(const Pwg_Reader&) = delete;
    Pwg_Reader& operator=(const Pwg_Reader&) = delete;

    // The next page's header; false when the data holds no further page. Throws Pwg_Error
    // for a page this reader does not understand.
    bool next_page(Pwg_Page& page);
    // The next row of the current page as 8-bit R, G, B (width x 3 bytes); throws Pwg_Error
    // when the data ends early.
    void read_row(std::uint8_t* rgb);

private:
    static long read_bytes(void* context, unsigned char* buffer, unsigned long bytes);

    std::string m_path;
    std::FILE* m_file = nullptr;
    void* m_raster = nullptr;  // cups_raster_t
    Pwg_Page m_page;
    std::vector<std::uint8_t> m_row;
};
