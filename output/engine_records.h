#pragma once

// Storage behind the component record that the device fills for the print engine: the paths
// of the engine's component files in code page 1252. It exists once per process; every fill
// rebuilds it, and it stays valid for the whole job.

#include <cstddef>

inline constexpr std::size_t RASTER_COMPONENT_PATH_CAPACITY = 1024;

struct RASTER_Engine_Component_Paths {
    char primary[RASTER_COMPONENT_PATH_CAPACITY];    // ...QRNMOD41.DLL
    char secondary[RASTER_COMPONENT_PATH_CAPACITY];  // ...QRNMOD02.DLL
    char ink[RASTER_COMPONENT_PATH_CAPACITY];        // ...QRNMOD0A.DLL or ...QRNMOD1A.DLL
    const char* ink_list[2];                         // the ink path, then null
};
extern RASTER_Engine_Component_Paths raster_engine_component_paths;

// Paper suction handed to the engine, by the "VacuumIndex" setting.
inline constexpr short RASTER_PAPER_SUCTION_TABLE[] = {100, 50, 30, 10, 6};
