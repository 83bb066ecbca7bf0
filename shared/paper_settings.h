#pragma once

// Default advanced print values per paper type, resolution and cartridge option.

#include <cstdint>

// One set of the eight advanced print values. The field order is the order of the value
// elements in the Advanced Definitions file and of every operation that carries a set.
struct RASTER_Paper_Settings {
    std::int32_t gamma;       // row of RASTER_GAMMA_TABLE
    std::int32_t bothway;     // bidirectional printing: 0 off, 1 on
    std::int32_t inkdensity;  // colour density, percent
    std::int32_t delaytime;   // drying time per head pass, tenths of a second
    std::int32_t feedoffset;  // paper feed adjustment
    std::int32_t vacuum;      // paper suction: 0 standard, 1 to 4 the reduced steps
    std::int32_t adjustmode;  // cut method, row of RASTER_CUT_METHOD_TABLE
    std::int32_t paperthick;  // paper thickness, tenths of a millimetre
};

// Four rows per paper type and resolution: cartridge options 0, 1 and 2, then a row of
// zeros that no index reaches. Row = (paper type * 2 + (720 dpi ? 1 : 0)) * 4 + option.
//
//                     gamma bothway inkdensity delaytime feedoffset vacuum adjustmode paperthick
inline constexpr RASTER_Paper_Settings RASTER_PAPER_SETTINGS_TABLE[] = {
    // 0 basic, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  1},
    {1, 1,   0, 0,   0, 0, 0,  1},
    {1, 1,   0, 0,   0, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 0 basic, 720 dpi
    {1, 0,   0, 0, -17, 0, 0,  1},
    {1, 0,   0, 0, -17, 0, 0,  1},
    {1, 0, -30, 0, -17, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 1 heavymatte, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 1 heavymatte, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 2 postercard, 360 dpi
    {1, 1,   0, 0,   0, 0, 0, 13},
    {1, 1,   0, 0,   0, 0, 0, 13},
    {1, 1,   0, 0,   0, 0, 0, 13},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 2 postercard, 720 dpi
    {1, 0,   0, 0,   0, 0, 0, 13},
    {1, 0,   0, 0,   0, 0, 0, 13},
    {1, 0,   0, 0,   0, 0, 0, 13},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 3 vellum, 360 dpi
    {1, 1, -11, 0,  -5, 0, 0,  1},
    {1, 1,   0, 0,  12, 0, 0,  1},
    {1, 1,   0, 0,  12, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 3 vellum, 720 dpi
    {1, 0,   0, 0,  -5, 0, 0,  1},
    {1, 0,   0, 0,  -5, 0, 0,  1},
    {1, 0,   0, 0,  -5, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 4 ResinSheet, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  1},
    {1, 1,   0, 0,   0, 0, 0,  1},
    {1, 1,   0, 0,   0, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 4 ResinSheet, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  1},
    {1, 0,   0, 0,   0, 0, 0,  1},
    {1, 0,   0, 0,   0, 0, 0,  1},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 5 AdhesiveResinSheet, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 5 AdhesiveResinSheet, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 6 FineMatte, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {1, 1,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 6 FineMatte, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {1, 0,   0, 0,   0, 0, 0,  2},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 7 GlossPhotoA, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 7 GlossPhotoA, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 8 SatinPhotoA, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 8 SatinPhotoA, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 9 GlossPhotoB, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 9 GlossPhotoB, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 10 SatinPhotoB, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 10 SatinPhotoB, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 11 GlossFilm, 360 dpi
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {1, 1,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
    // 11 GlossFilm, 720 dpi
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {1, 0,   0, 0,   0, 0, 0,  0},
    {0, 0,   0, 0,   0, 0, 0,  0},
};

static_assert(sizeof RASTER_PAPER_SETTINGS_TABLE / sizeof RASTER_PAPER_SETTINGS_TABLE[0] == 96,
              "12 paper types x 2 resolutions x 4 rows");
