// The interface between the driver and the print-engine library QRNMOD12: its entry points,
// the output callback, the result codes and the records that cross into it.
//
// The engine is a 32-bit library: the records are fixed to the byte there (little-endian,
// 32-bit integers unless a field says otherwise, 4-byte pointers) and every call uses the
// callee-pops convention of 32-bit Windows. In a native 64-bit build the pointer fields
// take 8 bytes and the fields after them move accordingly.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__i386__)
#define RASTER_ENGINE_CALL __attribute__((stdcall))
#else
#define RASTER_ENGINE_CALL
#endif

// Results of the entry points: 0 for success, a negative code otherwise.
inline constexpr std::int32_t RASTER_ENGINE_OK = 0;
inline constexpr std::int32_t RASTER_ENGINE_ERROR_CALL_ORDER = -2;    // "API Call Procedure Violation"
inline constexpr std::int32_t RASTER_ENGINE_ERROR_MEMORY_WRITE = -4;  // "Failed to write to memory."
inline constexpr std::int32_t RASTER_ENGINE_ERROR_BAD_HANDLE = -5;    // "Incorrect handle used."
inline constexpr std::int32_t RASTER_ENGINE_ERROR_UNKNOWN = -10;      // "An error has occurred. ..."
inline constexpr std::int32_t RASTER_ENGINE_ERROR_SPOOLER = -15;      // "Spooler Error"

extern "C" {

// A job of the engine, opaque to the driver.
struct RASTER_Engine_Job;
using RASTER_Engine_Job_Handle = RASTER_Engine_Job*;

// Receives every piece of printer data the engine produces, from within its entry points.
// The driver's callback returns 1.
using RASTER_Engine_Output_Callback = std::int32_t(RASTER_ENGINE_CALL*)(void* context, const void* data,
                                                                         std::int32_t length);

struct RASTER_Engine_Quality_Block;
struct RASTER_Engine_Color_Block;

// Job parameters handed to InitJob. Sizes are in dots of the job's resolution.
struct RASTER_Engine_Job_Block {
  std::int16_t version;                // 4
  std::int16_t unused_2;
  std::int32_t print_mode;             // mode int 2
  std::int32_t color_process;          // mode int 3; 0 for grey or 1-bit output
  std::int32_t resolution_x;           // mode int 5: dots per inch across the band rows
  std::int32_t resolution_y;           // mode int 6: dots per inch down the page
  std::int32_t head_resolution_x;      // mode int 7
  std::int32_t head_resolution_y;      // mode int 8
  std::int32_t paper_width;
  std::int32_t paper_height;
  std::int32_t printable_width;
  std::int32_t printable_height;
  std::int32_t image_width;            // the printable width again
  std::int32_t image_height;           // the printable height again
  std::int32_t left_margin;            // 0
  std::int32_t top_margin;             // 42 or 84 for roll and sheet, 0 for save roll
  std::int32_t media_type;             // mode int 0
  std::int32_t mode_int_10;
  std::int32_t job_flag_one;           // 1
  std::int32_t print_direction;        // mode int 9, OR 4 for bidirectional printing
  std::int32_t media_flags;
  std::int32_t reserved_80;            // 0
  std::int32_t paper_source;           // 530 roll, 256 save roll, 4 sheet
  std::int32_t paper_code;
  std::int16_t paper_code_end;         // -1
  std::int16_t unused_94;
  std::int32_t reserved_96;            // 0
  std::int32_t color_mode;             // mode int 4; 0 in the grey table
  std::int32_t reserved_104;           // 0
  std::int32_t geometry_reserved_108;  // 0
  std::int32_t reserved_112;           // 0
  RASTER_Engine_Quality_Block* quality;
  RASTER_Engine_Color_Block* color;
};

// Print quality for the paper, part of the job.
struct RASTER_Engine_Quality_Block {
  std::int16_t version;          // 1
  std::int16_t unused_2;
  std::int32_t quality_flags;    // 63
  std::int32_t ink_density;      // 1024 = the paper's nominal density
  std::int16_t feed_offset;
  std::int16_t pass_delay_time;  // drying time per head pass
  std::int16_t paper_thickness;
  std::int16_t paper_suction;    // 100, 50, 30, 10 or 6
  std::int32_t cut_method;
};

// Colour processing, part of the job.
struct RASTER_Engine_Color_Block {
  std::int16_t version;                    // 1
  std::int16_t unused_2;
  const std::int32_t* color_mode_record;   // ints 1 to 15 of the colour mode record
  std::int32_t color_table_kind;           // 2
  std::int32_t reserved[6];                // 0
};

// Page parameters handed to InitPage.
struct RASTER_Engine_Page_Block {
  std::int16_t version;              // 1
  std::int16_t unused_2;
  std::int32_t color_correction;     // the colour mode value; 0 for grey output
  std::int32_t reserved_8;           // 0
  std::int32_t page_flag_one;        // 1
  std::int32_t reserved_16[6];       // 0
  std::int32_t gamma;                // 150, 180 or 220: the gamma x 100
  std::int32_t reserved_44[3];       // 0
};

// The engine's component files and the output callback, handed to InitJob. Paths are
// zero-terminated 8-bit strings in code page 1252.
struct RASTER_Engine_Component_Block {
  const char* primary_component_path;      // "QRNMOD41.DLL"
  const char* secondary_component_path;    // "QRNMOD02.DLL"
  const char* const* ink_component_paths;  // "QRNMOD0A.DLL" or "QRNMOD1A.DLL", then null
  std::int32_t component_flag_one;         // 1
  RASTER_Engine_Output_Callback output;
  std::int32_t reserved_20;                // 0
};

// A rectangle of pixels, right and bottom exclusive.
struct RASTER_Engine_Rect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// The pixels of one band: rows one after the other, 4 bytes R, G, B, 0 per pixel.
struct RASTER_Engine_Band_Buffer {
  std::int32_t bytes_per_row;
  const std::uint8_t* pixels;
};

// Cleared by the driver before each BandOut and not read afterwards.
struct RASTER_Engine_Band_Status {
  std::int32_t values[3];
};

// Entry points, looked up by these names.
using RASTER_Engine_InitJob = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle* job,
                                                                 const RASTER_Engine_Job_Block* job_block,
                                                                 const RASTER_Engine_Component_Block* components);
using RASTER_Engine_InitPage = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job,
                                                                  const RASTER_Engine_Page_Block* page);
using RASTER_Engine_BandOut = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job,
                                                                 const RASTER_Engine_Rect* band,
                                                                 const RASTER_Engine_Band_Buffer* pixels,
                                                                 std::int32_t reserved,
                                                                 const RASTER_Engine_Rect* page_position,
                                                                 RASTER_Engine_Band_Status* status);
using RASTER_Engine_TerminatePage = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job);
using RASTER_Engine_DestroyJob = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job);
// Ends the page being sent, if any, and readies the job for the next InitPage.
using RASTER_Engine_ResetJob = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job);
// TerminatePage with an options word; no option is defined, pass 0.
using RASTER_Engine_TerminatePageEx = std::int32_t(RASTER_ENGINE_CALL*)(RASTER_Engine_Job_Handle job,
                                                                         std::int32_t options);

}  // extern "C"

inline constexpr const char* RASTER_ENGINE_LIBRARY_NAME = "QRNMOD12.DLL";
inline constexpr const char* RASTER_ENGINE_PRIMARY_COMPONENT_NAME = "QRNMOD41.DLL";
inline constexpr const char* RASTER_ENGINE_SECONDARY_COMPONENT_NAME = "QRNMOD02.DLL";
inline constexpr const char* RASTER_ENGINE_INK_COMPONENT_NAME_STANDARD = "QRNMOD0A.DLL";
inline constexpr const char* RASTER_ENGINE_INK_COMPONENT_NAME_OPTION = "QRNMOD1A.DLL";

// The layouts are fixed where the engine lives: 4-byte pointers.
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(void*) == 4);
static_assert(offsetof(RASTER_Engine_Job_Block, print_mode) == 4);
static_assert(offsetof(RASTER_Engine_Job_Block, color_process) == 8);
static_assert(offsetof(RASTER_Engine_Job_Block, resolution_x) == 12);
static_assert(offsetof(RASTER_Engine_Job_Block, head_resolution_y) == 24);
static_assert(offsetof(RASTER_Engine_Job_Block, paper_width) == 28);
static_assert(offsetof(RASTER_Engine_Job_Block, printable_width) == 36);
static_assert(offsetof(RASTER_Engine_Job_Block, image_height) == 48);
static_assert(offsetof(RASTER_Engine_Job_Block, left_margin) == 52);
static_assert(offsetof(RASTER_Engine_Job_Block, top_margin) == 56);
static_assert(offsetof(RASTER_Engine_Job_Block, media_type) == 60);
static_assert(offsetof(RASTER_Engine_Job_Block, mode_int_10) == 64);
static_assert(offsetof(RASTER_Engine_Job_Block, job_flag_one) == 68);
static_assert(offsetof(RASTER_Engine_Job_Block, print_direction) == 72);
static_assert(offsetof(RASTER_Engine_Job_Block, media_flags) == 76);
static_assert(offsetof(RASTER_Engine_Job_Block, paper_source) == 84);
static_assert(offsetof(RASTER_Engine_Job_Block, paper_code) == 88);
static_assert(offsetof(RASTER_Engine_Job_Block, paper_code_end) == 92);
static_assert(offsetof(RASTER_Engine_Job_Block, reserved_96) == 96);
static_assert(offsetof(RASTER_Engine_Job_Block, color_mode) == 100);
static_assert(offsetof(RASTER_Engine_Job_Block, geometry_reserved_108) == 108);
static_assert(offsetof(RASTER_Engine_Job_Block, reserved_112) == 112);
static_assert(offsetof(RASTER_Engine_Job_Block, quality) == 116);
static_assert(offsetof(RASTER_Engine_Job_Block, color) == 120);
static_assert(sizeof(RASTER_Engine_Job_Block) == 124);

static_assert(offsetof(RASTER_Engine_Quality_Block, quality_flags) == 4);
static_assert(offsetof(RASTER_Engine_Quality_Block, ink_density) == 8);
static_assert(offsetof(RASTER_Engine_Quality_Block, feed_offset) == 12);
static_assert(offsetof(RASTER_Engine_Quality_Block, pass_delay_time) == 14);
static_assert(offsetof(RASTER_Engine_Quality_Block, paper_thickness) == 16);
static_assert(offsetof(RASTER_Engine_Quality_Block, paper_suction) == 18);
static_assert(offsetof(RASTER_Engine_Quality_Block, cut_method) == 20);
static_assert(sizeof(RASTER_Engine_Quality_Block) == 24);

static_assert(offsetof(RASTER_Engine_Color_Block, color_mode_record) == 4);
static_assert(offsetof(RASTER_Engine_Color_Block, color_table_kind) == 8);
static_assert(offsetof(RASTER_Engine_Color_Block, reserved) == 12);
static_assert(sizeof(RASTER_Engine_Color_Block) == 36);

static_assert(offsetof(RASTER_Engine_Page_Block, color_correction) == 4);
static_assert(offsetof(RASTER_Engine_Page_Block, reserved_8) == 8);
static_assert(offsetof(RASTER_Engine_Page_Block, page_flag_one) == 12);
static_assert(offsetof(RASTER_Engine_Page_Block, reserved_16) == 16);
static_assert(offsetof(RASTER_Engine_Page_Block, gamma) == 40);
static_assert(offsetof(RASTER_Engine_Page_Block, reserved_44) == 44);
static_assert(sizeof(RASTER_Engine_Page_Block) == 56);

static_assert(offsetof(RASTER_Engine_Component_Block, secondary_component_path) == 4);
static_assert(offsetof(RASTER_Engine_Component_Block, ink_component_paths) == 8);
static_assert(offsetof(RASTER_Engine_Component_Block, component_flag_one) == 12);
static_assert(offsetof(RASTER_Engine_Component_Block, output) == 16);
static_assert(offsetof(RASTER_Engine_Component_Block, reserved_20) == 20);
static_assert(sizeof(RASTER_Engine_Component_Block) == 24);

static_assert(offsetof(RASTER_Engine_Band_Buffer, pixels) == 4);
static_assert(sizeof(RASTER_Engine_Band_Buffer) == 8);
#endif

// These hold at every pointer width.
static_assert(sizeof(RASTER_Engine_Rect) == 16);
static_assert(sizeof(RASTER_Engine_Band_Status) == 12);
static_assert(offsetof(RASTER_Engine_Job_Block, quality) >= 116);
static_assert(offsetof(RASTER_Engine_Quality_Block, cut_method) == 20 && sizeof(RASTER_Engine_Quality_Block) == 24);
static_assert(sizeof(RASTER_Engine_Page_Block) == 56);
static_assert(offsetof(RASTER_Engine_Job_Block, reserved_112) == 112);
