#pragma once

#include <cstddef>
#include <cstdint>

namespace Imaging {

// The words of a packed tile from its values and indices: `words` (a multiple of eight)
// 32-bit words into `out`, word i being values[index i], the indices `bits` (2, 3 or 4) each,
// lowest bits first, eight words' indices in `bits` whole bytes. `values` holds 1 << bits
// entries. Eight words with the indices of the eight before are a copy of them (rows of
// enlarged images, vertical edges). Answers which of the first 64 stretches have the
// indices of the stretch before: bit s for stretch s (bit 0 never).
std::uint64_t unpackIndices(const std::uint32_t* values, const std::uint8_t* indices, std::uint32_t bits,
                            std::size_t words, std::uint8_t* out);

}  // namespace Imaging
