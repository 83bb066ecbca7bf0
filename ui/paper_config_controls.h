#pragma once

// The controls of the Paper Config dialog (template 133) and the rules by which it keeps the
// six paper values in their ranges: what each slider is set to, and how each edit's text is
// filtered into a number.

// Control ids of template 133.
inline constexpr int IDC_PAPER_THICKNESS_EDIT = 1033;
inline constexpr int IDC_FEED_ADJUSTMENT_EDIT = 1035;
inline constexpr int IDC_COLOR_DENSITY_EDIT = 1036;
inline constexpr int IDC_DRYING_TIME_EDIT = 1037;
inline constexpr int IDC_COLOR_DENSITY_SLIDER = 1034;
inline constexpr int IDC_DRYING_TIME_SLIDER = 1038;
inline constexpr int IDC_FEED_ADJUSTMENT_SLIDER = 1039;
inline constexpr int IDC_SUCTION_SLIDER = 1040;
inline constexpr int IDC_CUT_METHOD_LIST = 1032;
inline constexpr int IDC_RESET_TO_DEFAULTS = 1031;

// The typing limits of the edits, in characters.
inline constexpr int PaperConfigFeedAdjustmentLimit = 3;
inline constexpr int PaperConfigDryingTimeLimit = 2;
inline constexpr int PaperConfigPaperThicknessLimit = 2;
inline constexpr int PaperConfigColorDensityLimit = 3;

// What opening and "Reset To Defaults" give a slider before its position: its range (the
// colour density slider redraws at once, the others wait for the position), a tick at
// every `tick_frequency` steps and a page of one step.
struct Paper_Config_Slider_Settings {
    int slider;
    int minimum;
    int maximum;
    bool redraw_on_range;
    int tick_frequency;
};

inline constexpr int PaperConfigSliderPageSize = 1;

//                                                               slider                      range       redraw  ticks
inline constexpr Paper_Config_Slider_Settings PaperConfigColorDensitySlider   = {IDC_COLOR_DENSITY_SLIDER,   -50, 50, true,  50};
inline constexpr Paper_Config_Slider_Settings PaperConfigDryingTimeSlider     = {IDC_DRYING_TIME_SLIDER,       0, 50, false,  1};
inline constexpr Paper_Config_Slider_Settings PaperConfigFeedAdjustmentSlider = {IDC_FEED_ADJUSTMENT_SLIDER, -70, 70, false, 70};
inline constexpr Paper_Config_Slider_Settings PaperConfigSuctionSlider        = {IDC_SUCTION_SLIDER,           0,  4, false,  1};

// How an edit's text becomes its value: whether a leading sign may be typed, the range with
// the texts that replace a number outside it, the slider that follows the value (0: none)
// and whether the caret is put back at the end of the text.
struct Paper_Config_Edit_Rule {
    int edit;
    bool sign_allowed;
    int minimum;
    const wchar_t* minimum_text;
    int maximum;
    const wchar_t* maximum_text;
    int slider;
    bool caret_to_end;
};

//                                                           edit                       sign   minimum       maximum      slider                      caret
inline constexpr Paper_Config_Edit_Rule PaperConfigColorDensityRule   = {IDC_COLOR_DENSITY_EDIT,   true,  -50, L"-50", 50, L"50", IDC_COLOR_DENSITY_SLIDER,   true};
inline constexpr Paper_Config_Edit_Rule PaperConfigDryingTimeRule     = {IDC_DRYING_TIME_EDIT,     false,   0, L"0",   50, L"50", IDC_DRYING_TIME_SLIDER,     true};
inline constexpr Paper_Config_Edit_Rule PaperConfigFeedAdjustmentRule = {IDC_FEED_ADJUSTMENT_EDIT, true,  -70, L"-70", 70, L"70", IDC_FEED_ADJUSTMENT_SLIDER, true};
inline constexpr Paper_Config_Edit_Rule PaperConfigPaperThicknessRule = {IDC_PAPER_THICKNESS_EDIT, false,   0, L"0",   15, L"15", 0,                          false};
