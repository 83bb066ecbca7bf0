/*
 * Walks a PNG file's chunks in memory from the signature to IEND. For each chunk it checks the
 * frame, the type, the length and the CRC, computed with zlib's crc32. It also checks the order
 * rules for IHDR, IDAT and critical chunks. It stops at the first fault and answers its text,
 * giving the byte offset where that helps.
 */
#include "host/png_chunks.h"

#include <zlib.h>

#include <cstring>

namespace {

// A chunk's length, type and CRC around its data.
constexpr std::size_t CHUNK_FRAME_BYTES = 12;
constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

std::uint32_t big_endian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The critical chunks of the format; a critical chunk is one whose first letter is upper case.
bool is_known_critical(const char* type) {
    for (const char* known : {"IHDR", "PLTE", "IDAT", "IEND"})
        if (std::memcmp(type, known, 4) == 0)
            return true;
    return false;
}

std::uint32_t chunk_crc(const std::uint8_t* type_and_data, std::uint32_t length) {
    // zlib takes lengths as uInt; a chunk's data (at most 2^31 - 1 bytes) and its type fit.
    const uLong crc = crc32(0L, Z_NULL, 0);
    return static_cast<std::uint32_t>(crc32(crc, type_and_data, static_cast<uInt>(length) + 4));
}

}  // namespace

std::string png_chunk_fault(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof PNG_SIGNATURE || std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return "no PNG signature";
    std::size_t at = sizeof PNG_SIGNATURE;
    bool first = true;
    bool seen_data = false;
    for (;;) {
        // at never passes size, because it moves only past chunks already checked to fit, so this
        // subtraction cannot wrap.
        if (size - at < CHUNK_FRAME_BYTES)
            return "the file ends before its IEND chunk";
        const std::uint32_t length = big_endian(data + at);
        char type[5] = {};
        std::memcpy(type, data + at + 4, 4);
        for (int i = 0; i < 4; ++i)
            if (!is_letter(static_cast<std::uint8_t>(type[i])))
                return "a chunk at byte " + std::to_string(at) + " has no valid type";
        // The length limit is checked before the fit, so an oversized length gets its own reason.
        if (length > MAX_CHUNK_LENGTH)
            return "the " + std::string(type) + " chunk at byte " + std::to_string(at) + " is longer than a chunk may be";
        // The frame is known to fit here, so subtracting 12 from the remaining bytes cannot wrap
        // before the comparison with the length.
        if (size - at - CHUNK_FRAME_BYTES < length)
            return "the file ends inside its " + std::string(type) + " chunk";
        // The CRC covers the type and the data and follows the data; for an IEND of length 0 it
        // sits at bytes 8 to 11 of the chunk.
        if (chunk_crc(data + at + 4, length) != big_endian(data + at + 8 + length))
            return "the " + std::string(type) + " chunk at byte " + std::to_string(at) + " has a wrong CRC";
        if (first && std::memcmp(type, "IHDR", 4) != 0)
            return "the file does not begin with an IHDR chunk";
        // Bit 0x20 clear means an upper case first letter, which marks a critical chunk.
        if ((type[0] & 0x20) == 0 && !is_known_critical(type))
            return "unknown critical chunk " + std::string(type);
        first = false;
        seen_data = seen_data || std::memcmp(type, "IDAT", 4) == 0;
        at += CHUNK_FRAME_BYTES + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return seen_data ? std::string() : "the file holds no image data";
    }
}
