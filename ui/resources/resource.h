/*
 * String table ids, also carried by the language resource module, in two runs: colour names from 3
 * and error messages from 100.
 */
#pragma once

// Ids of the module's resources. The language resource module carries the same ids.

// String table.
constexpr unsigned IDS_BY_MAKER = 2;
// The eight named colours and the other colour take consecutive ids 3 to 11, white first and other
// last.
constexpr unsigned IDS_COLOR_WHITE = 3;
constexpr unsigned IDS_COLOR_RED = 4;
constexpr unsigned IDS_COLOR_YELLOW = 5;
constexpr unsigned IDS_COLOR_GREEN = 6;
constexpr unsigned IDS_COLOR_CYAN = 7;
constexpr unsigned IDS_COLOR_BLUE = 8;
constexpr unsigned IDS_COLOR_MAGENTA = 9;
constexpr unsigned IDS_COLOR_BLACK = 10;
constexpr unsigned IDS_COLOR_OTHER = 11;
// The error ids take 100 to 117 without gaps, so ids 12 to 99 belong to no string here.
constexpr unsigned IDS_ERR_MEMORY_ALLOCATION = 100;
constexpr unsigned IDS_ERR_NULL_POINTER = 101;
constexpr unsigned IDS_ERR_DEVICE_INIT = 102;
constexpr unsigned IDS_ERR_DRIVER_INIT = 103;
constexpr unsigned IDS_ERR_FILE_WRITER_LOAD = 104;
constexpr unsigned IDS_ERR_CHECKPOINTING = 105;
constexpr unsigned IDS_ERR_MEMORY_AVAILABLE = 106;
constexpr unsigned IDS_ERR_IMAGE_CREATION = 107;
constexpr unsigned IDS_ERR_IMAGE_INVALID = 108;
constexpr unsigned IDS_ERR_WRITE_CONTEXT = 109;
constexpr unsigned IDS_ERR_STORE_FILE = 110;
constexpr unsigned IDS_ERR_IMAGE_NOT_COMPATIBLE = 111;
constexpr unsigned IDS_ERR_COMPRESSION = 112;
constexpr unsigned IDS_ERR_OUTPUT_STREAM = 113;
constexpr unsigned IDS_ERR_TEMP_FILE = 114;
constexpr unsigned IDS_ERR_PALETTE_INSTALL = 115;
constexpr unsigned IDS_ERR_COLOR_SYSTEM = 116;
constexpr unsigned IDS_ERR_LOW_MEMORY = 117;
