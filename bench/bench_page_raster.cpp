// A full page of the 44-inch printer through the page raster: an ARCH E sheet (36 x 48 in)
// at 720 dpi in 32-bit colour, created, drawn and read back row by row the way the output
// side reads it. Two kinds of page: a CAD drawing that inks 2% of the sheet in thin lines,
// a fully inked one (written by rows, and pixel by pixel), and a photograph enlarged over the
// whole page.
//
// Counters: Mpx/s = page pixels per second through create + draw + read + release;
// draw_s / read_s = the two phases per page; resident_MB = growth of the process's resident
// memory while the page existed (its peak, measured after drawing and after reading);
// tiles_MB = the memory the image's tiles take (whole, packed and shared). Run each case in its own process (see
// scripts/bench.sh) so that memory the allocator kept from one case does not hide the
// next case's cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "device/raster_buffer.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/row_provider.h"

namespace {

constexpr std::int32_t kDpi = 720;
constexpr std::int32_t kWidth = 36 * kDpi;   // 25920
constexpr std::int32_t kHeight = 48 * kDpi;  // 34560
constexpr double kPixels = double(kWidth) * double(kHeight);
constexpr std::int32_t kKind32 = 3;
constexpr std::uint32_t kInk = 0xFF1E140Au;

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// One straight stroke of a pen `width` pixels wide: horizontal, vertical or at 45 degrees.
struct Stroke {
    enum Direction { Horizontal, Vertical, Diagonal } direction;
    std::int32_t x;
    std::int32_t y;
    std::int32_t length;
};

// A CAD drawing's worth of thin lines: strokes of 0.5 to 12 inches in random places,
// 40% horizontal, 40% vertical, 20% diagonal, until they ink 2% of the sheet.
std::vector<Stroke> drawingStrokes(std::int32_t penWidth)
{
    std::mt19937 random(4850);
    std::uniform_int_distribution<std::int32_t> length(kDpi / 2, 12 * kDpi);
    std::uniform_int_distribution<int> direction(0, 9);
    std::vector<Stroke> strokes;
    double inked = 0;
    while (inked < 0.02 * kPixels) {
        const std::int32_t n = length(random);
        const int d = direction(random);
        Stroke s{d < 4 ? Stroke::Horizontal : d < 8 ? Stroke::Vertical : Stroke::Diagonal, 0, 0, n};
        const std::int32_t spanX = s.direction == Stroke::Vertical ? penWidth : n + penWidth;
        const std::int32_t spanY = s.direction == Stroke::Horizontal ? penWidth : n;
        s.x = std::uniform_int_distribution<std::int32_t>(0, kWidth - spanX)(random);
        s.y = std::uniform_int_distribution<std::int32_t>(0, kHeight - spanY)(random);
        strokes.push_back(s);
        inked += double(n) * penWidth;
    }
    return strokes;
}

// Draws a stroke with single-pixel writes, as the dot and polygon callbacks do.
void draw(Raster_Buffer& raster, const Stroke& s, std::int32_t penWidth)
{
    switch (s.direction) {
    case Stroke::Horizontal:
        for (std::int32_t y = s.y; y < s.y + penWidth; ++y) {
            for (std::int32_t x = s.x; x < s.x + s.length; ++x) {
                raster.put32(x, y, kInk);
            }
        }
        break;
    case Stroke::Vertical:
        for (std::int32_t y = s.y; y < s.y + s.length; ++y) {
            for (std::int32_t x = s.x; x < s.x + penWidth; ++x) {
                raster.put32(x, y, kInk);
            }
        }
        break;
    case Stroke::Diagonal:
        for (std::int32_t i = 0; i < s.length; ++i) {
            for (std::int32_t k = 0; k < penWidth; ++k) {
                raster.put32(s.x + i + k, s.y + i, kInk);
            }
        }
        break;
    }
}

// Reads every row through the image's row provider into a buffer sized as the output side
// sizes it, and folds a little of each row so the reads cannot be optimised away.
std::uint32_t readBack(const Raster_Buffer& raster)
{
    auto provider = raster.image()->createRowProvider();
    Imaging::DataBuffer buffer;
    if (!provider || !buffer.setSize(std::int64_t{kWidth} * 4)) {
        return 0;
    }
    std::uint32_t fold = 0;
    while (provider->rowsLeft() > 0 && provider->nextRow(buffer)) {
        const std::uint8_t* row = buffer.data();
        fold += row[0] ^ row[kWidth * 2] ^ row[kWidth * 4 - 1];
        benchmark::DoNotOptimize(row);
        benchmark::ClobberMemory();
    }
    return fold;
}

using Drawing = void (*)(Raster_Buffer&, const std::vector<Stroke>&, std::int32_t);

void drawStrokes(Raster_Buffer& raster, const std::vector<Stroke>& strokes, std::int32_t penWidth)
{
    for (const Stroke& s : strokes) {
        draw(raster, s, penWidth);
    }
}

void inkEveryRow(Raster_Buffer& raster, const std::vector<Stroke>&, std::int32_t)
{
    std::vector<std::uint32_t> row(kWidth);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        std::fill(row.begin(), row.end(), kInk + std::uint32_t(y));
        raster.put_row(0, y, kWidth, row.data());
    }
}

void inkEveryPixel(Raster_Buffer& raster, const std::vector<Stroke>&, std::int32_t)
{
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            raster.put32(x, y, kInk ^ std::uint32_t(x));
        }
    }
}

// A photograph enlarged over the whole page, as the driver hands it over: a row for each
// page row, sampled from 3000 x 4000 pixels of random colour (each about 8.6 page pixels
// square), so that most rows repeat the one before.
void inkEnlargedImage(Raster_Buffer& raster, const std::vector<Stroke>&, std::int32_t)
{
    constexpr std::int32_t kSourceWidth = 3000;
    constexpr std::int32_t kSourceHeight = 4000;
    std::mt19937 random(7);
    std::vector<std::uint32_t> source(kSourceWidth);
    std::vector<std::uint32_t> row(kWidth);
    std::int32_t sampled = -1;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        const auto sourceRow = static_cast<std::int32_t>(std::int64_t{y} * kSourceHeight / kHeight);
        if (sourceRow != sampled) {
            for (std::uint32_t& pixel : source) {
                pixel = random() & 0x00FFFFFFu;
            }
            for (std::int32_t x = 0; x < kWidth; ++x) {
                row[static_cast<std::size_t>(x)] =
                    source[static_cast<std::size_t>(std::int64_t{x} * kSourceWidth / kWidth)];
            }
            sampled = sourceRow;
        }
        raster.put_row(0, y, kWidth, row.data());
    }
}

void runPage(benchmark::State& state, Drawing drawing, std::int32_t penWidth)
{
    const std::vector<Stroke> strokes = penWidth > 0 ? drawingStrokes(penWidth) : std::vector<Stroke>{};
    double drawSeconds = 0;
    double readSeconds = 0;
    double residentGrowth = 0;
    double tileBytes = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        const auto t0 = std::chrono::steady_clock::now();
        Raster_Buffer raster;
        raster.create(kWidth, kHeight, kKind32, kKind32, 3);
        if (raster.image() == nullptr || raster.image_access() == nullptr) {
            state.SkipWithError("the page raster could not be created");
            return;
        }
        drawing(raster, strokes, penWidth);
        const auto t1 = std::chrono::steady_clock::now();
        const double afterDraw = residentBytes();
        benchmark::DoNotOptimize(readBack(raster));
        const auto t2 = std::chrono::steady_clock::now();
        residentGrowth = std::max({residentGrowth, afterDraw - before, residentBytes() - before});
        tileBytes = double(raster.image()->tileMemoryBytes());
        if (!raster.image()->isValid()) {
            state.SkipWithError("tiles ran out of memory");
            return;
        }
        raster.release();
        drawSeconds += std::chrono::duration<double>(t1 - t0).count();
        readSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double pages = double(state.iterations());
    state.counters["Mpx/s"] = benchmark::Counter(kPixels / 1e6 * pages, benchmark::Counter::kIsRate);
    state.counters["draw_s"] = drawSeconds / pages;
    state.counters["read_s"] = readSeconds / pages;
    state.counters["resident_MB"] = residentGrowth / 1e6;
    state.counters["tiles_MB"] = tileBytes / 1e6;
    state.counters["page_MB"] = kPixels * 4 / 1e6;
    state.counters["maxrss_MB"] = peakResidentBytes() / 1e6;
}

void BM_SparsePage_4px(benchmark::State& state)
{
    runPage(state, drawStrokes, 4);  // one 720-dpi dot wide: the thinnest line there is
}
void BM_SparsePage_7px(benchmark::State& state)
{
    runPage(state, drawStrokes, 7);  // a 0.25 mm pen
}
void BM_DensePage_putRow(benchmark::State& state)
{
    runPage(state, inkEveryRow, 0);
}
void BM_DensePage_put32(benchmark::State& state)
{
    runPage(state, inkEveryPixel, 0);
}
void BM_EnlargedImage_putRow(benchmark::State& state)
{
    runPage(state, inkEnlargedImage, 0);
}

// Sparse pages first: a process that already held a dense page would measure them late.
BENCHMARK(BM_SparsePage_4px)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SparsePage_7px)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DensePage_putRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DensePage_put32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EnlargedImage_putRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
