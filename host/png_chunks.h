#pragma once

// The chunk structure of a PNG file, checked without decoding it: the signature, then
// chunks of a length, a type, data and a CRC, from IHDR to IEND.

#include <cstddef>
#include <cstdint>
#include <string>

// The eight bytes every PNG file begins with.
inline constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Checks every chunk from the signature to IEND: each one whole inside the file, of a length
// the format allows, with a type of four letters and a right CRC; IHDR first, at least one
// IDAT, and no critical chunk a reader would not know. Bytes after IEND are not looked at.
// Answers the reason the file is refused, or an empty text for a sound file.
std::string png_chunk_fault(const std::uint8_t* data, std::size_t size);
