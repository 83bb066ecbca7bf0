// The row conversion that feeds the print engine: every pixel of the page passes through
// it once. Rows of an ARCH E sheet at 720 dpi (25930 pixels: the raster's width) in each
// page-raster form, converted into engine pixels.
//
// Counter: Mpx/s = converted pixels per second (reading the row from the image included).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "device/plot_state.h"
#include "device/raster_buffer.h"
#include "output/row_conversion.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/rgb_color.h"
#include "platform/imaging/row_provider.h"

namespace {

constexpr std::int32_t kWidth = 36 * 720 + 10;
constexpr std::int32_t kRows = 64;

// A strip of the page with every pixel inked in random colours, indices or bits.
void fill_page(Raster_Buffer& raster, std::int32_t bits)
{
    std::mt19937 random(4850);
    std::vector<std::uint32_t> words(kWidth);
    std::vector<std::uint8_t> bytes(kWidth);
    for (std::int32_t y = 0; y < kRows; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            words[x] = random();
            bytes[x] = static_cast<std::uint8_t>(words[x]);
        }
        if (bits == 24) {
            raster.put32_row(0, y, kWidth, words.data());
        } else if (bits == 8) {
            raster.put8_row(0, y, kWidth, bytes.data());
        } else {
            raster.put_row(0, y, kWidth, bytes.data());
        }
    }
}

void BM_ConvertRow(benchmark::State& state)
{
    const auto bits = static_cast<std::int32_t>(state.range(0));
    const auto grey = static_cast<std::int32_t>(state.range(1));
    Raster_Buffer raster;
    if (bits == 8) {
        Imaging::RgbColor palette[256] = {};
        raster.create_indexed(kWidth, kRows, palette);
        for (int i = 0; i < 256; ++i) {
            raster_index_rgb_table[i] = {i, 255 - i, i / 2};
        }
    } else {
        raster.create(kWidth, kRows, bits == 24 ? 3 : 0, 0, 3);
    }
    fill_page(raster, bits);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(kWidth) * 4);
    Imaging::DataBuffer buffer;
    buffer.setSize(raster.image()->rowBytes());
    std::unique_ptr<Imaging::RowProvider> rows = raster.image()->createRowProvider();
    std::int64_t pixels = 0;
    for (auto _ : state) {
        if (!raster_plotter_convert_row(*rows, buffer, bits, grey, kWidth, line.data())) {
            state.PauseTiming();
            rows = raster.image()->createRowProvider();
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(line.data());
        pixels += kWidth;
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ConvertRow)
    ->ArgNames({"bits", "grey"})
    ->Args({24, 0})
    ->Args({24, 1})
    ->Args({8, 0})
    ->Args({1, 0});

}  // namespace

BENCHMARK_MAIN();
