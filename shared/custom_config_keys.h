#pragma once

// The driver's items in the host's custom configuration. The dialogs write them; the device
// reads every one of them, from the configuration only, in the order of
// RASTER_CUSTOM_CONFIG_KEYS, when it receives its plotter definition.

#include <cstddef>

// How an item's value is read: a 32-bit integer, a Boolean (its low byte non-zero), or a
// colour (red in bits 0-7, green in bits 8-15, blue in bits 16-23).
enum class RASTER_Custom_Key_Kind { Long, Boolean, Color };

struct RASTER_Custom_Key {
    const wchar_t* name;
    RASTER_Custom_Key_Kind kind;
};

// Colour conversion.
inline constexpr const wchar_t* RASTER_KEY_BACK_COLOR = L"RASTER_RGB_Back_Color";
inline constexpr const wchar_t* RASTER_KEY_CHANGE_COLOR = L"RASTER_ChangeColor";
inline constexpr const wchar_t* RASTER_KEY_DRAW_TO_BLACK = L"RASTER_Draw2Black";

// The three colour substitutions: the switch, the colour replaced and its replacement.
struct RASTER_Substitution_Keys {
    const wchar_t* convert;
    const wchar_t* compare;
    const wchar_t* swap;
};
inline constexpr std::size_t RASTER_SUBSTITUTION_COUNT = 3;
inline constexpr RASTER_Substitution_Keys RASTER_SUBSTITUTION_KEYS[RASTER_SUBSTITUTION_COUNT] = {
    {L"RASTER_ConvertColor1", L"RASTER_RGB_Compare1_IndexColor", L"RASTER_RGB_Swap1_IndexColor"},
    {L"RASTER_ConvertColor2", L"RASTER_RGB_Compare2_IndexColor", L"RASTER_RGB_Swap2_IndexColor"},
    {L"RASTER_ConvertColor3", L"RASTER_RGB_Compare3_IndexColor", L"RASTER_RGB_Swap3_IndexColor"},
};

// Printer and paper.
inline constexpr const wchar_t* RASTER_KEY_DEVICE_ID = L"Device_ID";
inline constexpr const wchar_t* RASTER_KEY_PAPER_KIND = L"PaperKindMode";
inline constexpr const wchar_t* RASTER_KEY_COLOR_CORRECT_MODE = L"ColorCorrectMode";
inline constexpr const wchar_t* RASTER_KEY_CARTRIDGE_OPTION = L"CartrigeOpt";

// The advanced print values, each kept for 360 and for 720 dpi.
struct RASTER_Advanced_Keys {
    const wchar_t* at_360;
    const wchar_t* at_720;
};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_GAMMA = {L"GammaMode_360", L"GammaMode_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_BIDIRECTIONAL = {L"BothSideProcess_360", L"BothSideProcess_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_CUT_METHOD = {L"CutAdjustMode_360", L"CutAdjustMode_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_FEED_OFFSET = {L"FeedOffset_360", L"FeedOffset_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_INK_DENSITY = {L"InkDensity_360", L"InkDensity_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_DRYING_DELAY = {L"PathDelayTime_360", L"PathDelayTime_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_PAPER_THICKNESS = {L"PaperThick_360", L"PaperThick_720"};
inline constexpr RASTER_Advanced_Keys RASTER_KEYS_SUCTION = {L"VacuumIndex_360", L"VacuumIndex_720"};

// Every key, in the order the device reads them.
inline constexpr RASTER_Custom_Key RASTER_CUSTOM_CONFIG_KEYS[] = {
    {RASTER_KEY_BACK_COLOR,                   RASTER_Custom_Key_Kind::Color},
    {RASTER_KEY_CHANGE_COLOR,                 RASTER_Custom_Key_Kind::Boolean},
    {RASTER_KEY_DRAW_TO_BLACK,                RASTER_Custom_Key_Kind::Boolean},
    {RASTER_SUBSTITUTION_KEYS[0].convert,     RASTER_Custom_Key_Kind::Boolean},
    {RASTER_SUBSTITUTION_KEYS[0].compare,     RASTER_Custom_Key_Kind::Color},
    {RASTER_SUBSTITUTION_KEYS[0].swap,        RASTER_Custom_Key_Kind::Color},
    {RASTER_SUBSTITUTION_KEYS[1].convert,     RASTER_Custom_Key_Kind::Boolean},
    {RASTER_SUBSTITUTION_KEYS[1].compare,     RASTER_Custom_Key_Kind::Color},
    {RASTER_SUBSTITUTION_KEYS[1].swap,        RASTER_Custom_Key_Kind::Color},
    {RASTER_SUBSTITUTION_KEYS[2].convert,     RASTER_Custom_Key_Kind::Boolean},
    {RASTER_SUBSTITUTION_KEYS[2].compare,     RASTER_Custom_Key_Kind::Color},
    {RASTER_SUBSTITUTION_KEYS[2].swap,        RASTER_Custom_Key_Kind::Color},
    {RASTER_KEY_DEVICE_ID,                    RASTER_Custom_Key_Kind::Long},
    {RASTER_KEY_PAPER_KIND,                   RASTER_Custom_Key_Kind::Long},
    {RASTER_KEY_COLOR_CORRECT_MODE,           RASTER_Custom_Key_Kind::Long},
    {RASTER_KEY_CARTRIDGE_OPTION,             RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_GAMMA.at_360,                RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_GAMMA.at_720,                RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_BIDIRECTIONAL.at_360,        RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_BIDIRECTIONAL.at_720,        RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_CUT_METHOD.at_360,           RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_CUT_METHOD.at_720,           RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_FEED_OFFSET.at_360,          RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_FEED_OFFSET.at_720,          RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_INK_DENSITY.at_360,          RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_INK_DENSITY.at_720,          RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_DRYING_DELAY.at_360,         RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_DRYING_DELAY.at_720,         RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_PAPER_THICKNESS.at_360,      RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_PAPER_THICKNESS.at_720,      RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_SUCTION.at_360,              RASTER_Custom_Key_Kind::Long},
    {RASTER_KEYS_SUCTION.at_720,              RASTER_Custom_Key_Kind::Long},
};
