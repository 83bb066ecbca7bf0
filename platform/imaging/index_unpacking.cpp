/*
 * Rebuilds the 32-bit words of a packed tile from a table of values and a few bits of index per
 * word, eight words (a stretch) at a time. unpackIndices chooses, at each call, between an AVX2
 * path and a plain path by a flag set once when the library loads and changeable through the test
 * control; both give the same bytes and the same answer. A stretch whose index bytes equal the
 * stretch before is not looked up again: the plain path copies the eight words already written,
 * the vector path stores its kept register again, and either marks the stretch in the answer.
 */
#include "platform/imaging/index_unpacking.h"

#include "platform/imaging/imaging_test_controls.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RASTER_IMAGING_AVX2 1
#endif

namespace Imaging {

namespace {

constexpr std::size_t kStretchWords = 8;
constexpr std::size_t kStretchBytes = kStretchWords * sizeof(std::uint32_t);

// The bit of the stretch starting at word i in the answer of unpackIndices.
inline std::uint64_t repeatBit(std::size_t i)
{
    // Word 16 is in stretch 2 and gives bit 2; stretches from 64 on still unpack but are not
    // reported.
    const std::size_t stretch = i / kStretchWords;
    return stretch < 64 ? std::uint64_t{1} << stretch : 0;
}

// The indices of one stretch of eight words: `bits` bytes, lowest first.
inline std::uint32_t stretchIndices(const std::uint8_t* indices, std::uint32_t bits)
{
    // With bits 2, index bytes {0xE4, 0x00} make 0x00E4, which holds indices 0, 1, 2, 3, 0, 0, 0,
    // 0 for words 0 to 7.
    std::uint32_t stretch = 0;
    for (std::uint32_t b = 0; b < bits; ++b) {
        stretch |= static_cast<std::uint32_t>(indices[b]) << (8 * b);
    }
    return stretch;
}

std::uint64_t unpackPlain(const std::uint32_t* values, const std::uint8_t* indices, std::uint32_t bits,
                          std::size_t words, std::uint8_t* out)
{
    std::uint64_t repeats = 0;
    // With bits 3 the mask is 7, so each index selects one of eight values.
    const std::uint32_t mask = (1u << bits) - 1;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < words; i += kStretchWords, indices += bits) {
        const std::uint32_t stretch = stretchIndices(indices, bits);
        std::uint8_t* to = out + i * sizeof(std::uint32_t);
        // The test on i keeps the first stretch from matching the starting zero and copying from
        // before the start of out.
        if (i > 0 && stretch == previous) {
            // The copy reads the stretch just written to out, so out must hold the previous
            // stretch's words, as it does in this loop.
            std::memcpy(to, to - kStretchBytes, kStretchBytes);
            repeats |= repeatBit(i);
            continue;
        }
        previous = stretch;
        std::uint32_t spread[kStretchWords];
        for (std::size_t k = 0; k < kStretchWords; ++k) {
            spread[k] = values[(stretch >> (bits * k)) & mask];
        }
        std::memcpy(to, spread, kStretchBytes);
    }
    return repeats;
}

#ifdef RASTER_IMAGING_AVX2
// Eight words at once: each lane shifts its index out of the stretch and picks its value with
// a permutation (two of them, blended, for sixteen values).
__attribute__((target("avx2"))) std::uint64_t unpackAvx2(const std::uint32_t* values, const std::uint8_t* indices,
                                                         std::uint32_t bits, std::size_t words, std::uint8_t* out)
{
    std::uint64_t repeats = 0;
    // Lane k shifts right by k * bits, bringing index k down to the lowest bits.
    const __m256i shifts = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(bits)));
    const __m256i mask = _mm256_set1_epi32(static_cast<int>((1u << bits) - 1));
    // With bits 2 the table holds only four values, so they are set one by one instead of loading
    // eight words; lanes 4 to 7 are never chosen because the mask is 3.
    const __m256i low = bits == 2 ? _mm256_setr_epi32(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                                      static_cast<int>(values[2]), static_cast<int>(values[3]), 0, 0, 0, 0)
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
    // The permutation uses only the low three bits of each lane, so with bits 4 values 8 to 15
    // need their own register; otherwise high is unused.
    const __m256i high = bits == 4 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + 8)) : low;
    std::uint32_t previous = 0;
    // Kept across iterations so that a repeated stretch stores the same eight words again.
    __m256i spread = _mm256_setzero_si256();
    for (std::size_t i = 0; i < words; i += kStretchWords, indices += bits) {
        const std::uint32_t stretch = stretchIndices(indices, bits);
        if (i > 0 && stretch == previous) {
            repeats |= repeatBit(i);
        } else {
            previous = stretch;
            const __m256i index =
                _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(stretch)), shifts), mask);
            spread = _mm256_permutevar8x32_epi32(low, index);
            if (bits == 4) {
                // Indices 8..15 take the high values: bit 3 moved to the sign picks them.
                const __m256i upper = _mm256_permutevar8x32_epi32(high, index);
                // Shifting by 28 moves index bit 3 into bit 31, the sign bit blendv tests: index 9
                // takes lane 1 of high, index 1 lane 1 of low.
                spread = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(spread), _mm256_castsi256_ps(upper),
                                                              _mm256_castsi256_ps(_mm256_slli_epi32(index, 28))));
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * sizeof(std::uint32_t)), spread);
    }
    return repeats;
}

bool machineHasAvx2()
{
    // Initialisation must come before __builtin_cpu_supports when it runs during static
    // initialisation, as it does for g_vectorUnpacking.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool g_vectorUnpacking = machineHasAvx2();
#endif

}  // namespace

std::uint64_t unpackIndices(const std::uint32_t* values, const std::uint8_t* indices, std::uint32_t bits,
                            std::size_t words, std::uint8_t* out)
{
#ifdef RASTER_IMAGING_AVX2
    if (g_vectorUnpacking) {
        return unpackAvx2(values, indices, bits, words, out);
    }
#endif
    return unpackPlain(values, indices, bits, words, out);
}

namespace testing {
void useVectorUnpacking(bool use)
{
#ifdef RASTER_IMAGING_AVX2
    // Asking for the vector path has no effect on a machine without AVX2.
    g_vectorUnpacking = use && machineHasAvx2();
#else
    (void)use;
#endif
}
}  // namespace testing

}  // namespace Imaging
