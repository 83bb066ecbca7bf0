#pragma once

// PNG files put together byte by byte for tests: chunks with their CRCs, image data
// compressed (or not) as a test needs it, so that a file can be sound in its chunks and
// still wrong in what only inflating shows.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_bytes {

inline void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A chunk: length, type, data and the CRC of type and data.
inline std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

inline const std::string SIGNATURE("\x89PNG\r\n\x1A\n", 8);

// IHDR of an 8-bit RGB image (colour type 2), not interlaced.
inline std::string rgb_header(std::uint32_t width, std::uint32_t height) {
    std::string data;
    put_u32(data, width);
    put_u32(data, height);
    data += std::string("\x08\x02\x00\x00\x00", 5);
    return chunk("IHDR", data);
}

inline std::string deflated(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// The filtered rows of an RGB image (filter type 0 before each row) whose pixel (x, y) is
// (x, y, x + y) modulo 256.
inline std::string rgb_rows(std::uint32_t width, std::uint32_t rows) {
    std::string raw;
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw.push_back('\0');
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(x & 0xFF));
            raw.push_back(static_cast<char>(y & 0xFF));
            raw.push_back(static_cast<char>((x + y) & 0xFF));
        }
    }
    return raw;
}

// An RGB file of width x height whose IDAT holds `idat` as it stands.
inline std::string rgb_file(std::uint32_t width, std::uint32_t height, const std::string& idat) {
    return SIGNATURE + rgb_header(width, height) + chunk("IDAT", idat) + chunk("IEND", "");
}

// A sound RGB file of the pattern of rgb_rows.
inline std::string rgb_file(std::uint32_t width, std::uint32_t height) {
    return rgb_file(width, height, deflated(rgb_rows(width, height)));
}

}  // namespace png_bytes
