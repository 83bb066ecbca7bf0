/*
 * Prepares the Custom Properties dialog at each opening: it reads the working definitions file
 * into DefinitionText, or rebuilds the default text and writes it back when the file has no place,
 * cannot be opened or fails ValidateDefinitionText, and then splits that text into
 * DefinitionSections. OnInitDialog walks from m_definition to the capabilities and the custom
 * configuration, where a missing link leaves the later ones null. It binds each configuration key
 * to its m_item member and its dialog value. The colour rows are bound before the conversion
 * checks, whose items they release, and the paper type is bound before the cartridge rule that
 * reads it.
 */
#include <cstring>
#include <cwchar>
#include <string>

#include "editions/edition.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_res_color_mem.h"
#include "shared/custom_config_keys.h"
#include "shared/named_value_tables.h"
#include "shared/paper_types.h"
#include "ui/custom_settings_dialog.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_files.h"
#include "ui/definition_format.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_validation.h"
#include "ui/definition_writers.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* ERROR_TITLE = L"Custom Properties Error";
constexpr const wchar_t* DAMAGED_FILE_TEXT = L"The contents of the definition file are incorrect.\nDefaults will be used.";
constexpr UINT ERROR_FLAGS = MB_OK | MB_ICONSTOP;

constexpr int LIST_PAPER_TYPE = 1002;
constexpr int LIST_COLOR_MODE = 1011;
constexpr int LIST_GAMMA = 1012;
constexpr int TEXT_QUALITY = 1031;
constexpr int CHECK_BIDIRECTIONAL = 1028;

// The value of a configuration item: its data read as an integer; nothing when the item or
// its data is absent.
struct Item_Value {
    // The item is kept even when it has no data, so present can be false while item is non-null.
    HT_Smart_Pointer<HT_Custom_Config_Item> item;
    bool present = false;
    std::int32_t value = 0;
};

// Null items, a key that is not found, or an item without data all leave present false and value
// 0.
Item_Value read_item(const HT_Custom_Configurations* items, const wchar_t* key)
{
    Item_Value result;
    if (items == nullptr)
        return result;
    result.item = items->find(key);
    if (!result.item)
        return result;
    HT_Smart_Pointer<HT_Custom_Data> data = result.item->get_data();
    if (data) {
        result.present = true;
        result.value = data->get_integer_value();
    }
    return result;
}

// A key that the plotter capabilities declare: the value comes from the configuration's item
// of that key. Without the capability, or without an item to read, the value is `absent`.
Item_Value read_declared_item(const HT_Custom_Capabilities* capabilities, const HT_Custom_Configurations* items,
                              const wchar_t* key, std::int32_t absent)
{
    // The item found is returned even when the key is not declared; only the value falls back. For
    // paper thickness with absent 1, a declared key without data gives 1, and a found item under
    // an undeclared key still binds to its m_item member with the value 1.
    Item_Value result = read_item(items, key);
    const bool declared = capabilities != nullptr && capabilities->find(key);
    if (!declared || !result.present) {
        result.present = false;
        result.value = absent;
    }
    return result;
}

// Picks the key of the 360 set or the 720 set of a setting that depends on resolution.
const wchar_t* at_resolution(const RASTER_Advanced_Keys& keys, bool at_360) { return at_360 ? keys.at_360 : keys.at_720; }

// Copies `text` into `buffer` of `capacity` wide characters; false, with the buffer empty,
// when it does not fit with its terminating zero.
bool copy_path(wchar_t* buffer, std::size_t capacity, const wchar_t* first, const wchar_t* second)
{
    const std::size_t first_length = std::wcslen(first);
    const std::size_t second_length = std::wcslen(second);
    // With a capacity of 1024, lengths 1020 and 3 need 1020 + 3 + 1 = 1024 and fit exactly, while
    // 1021 and 3 need 1025 and fail.
    if (first_length + second_length + 1 > capacity) {
        buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, first, first_length);
    std::wmemcpy(buffer + first_length, second, second_length);
    buffer[first_length + second_length] = L'\0';
    return true;
}

// DefinitionFolder and DefinitionFilePath from the edition's working folder (the temp folder,
// or the driver module's own folder). Both stay empty, and the working file has no place,
// when there is no such folder or the paths do not fit.
bool place_working_file()
{
    const std::wstring folder = raster_edition::definition_folder(raster_edition::current());
    // DefinitionFolder is the folder copied alone. A failure of either copy clears both, so
    // WriteWorkingFile, which checks DefinitionFilePath, writes nothing.
    if (folder.empty() || !copy_path(DefinitionFolder, DefinitionPathCapacity, folder.c_str(), L"") ||
        !copy_path(DefinitionFilePath, DefinitionPathCapacity, folder.c_str(), DefinitionFileName)) {
        DefinitionFolder[0] = L'\0';
        DefinitionFilePath[0] = L'\0';
        return false;
    }
    return true;
}

// Reads the working file into DefinitionText. The text is cleared first, so nothing of an
// earlier, longer text stays behind it; a file too long for the text, or read short, leaves
// it empty, which fails the check. False when the file cannot be opened.
bool read_working_file()
{
    const HANDLE file = FileOpenRead(DefinitionFilePath);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::memset(DefinitionText, 0, DefinitionTextCapacity);
    const DWORD size = FileGetSize(file);
    // Reading only when the size is below the capacity keeps at least the last byte zero, so the
    // text stays terminated. A size of INVALID_FILE_SIZE reads nothing and leaves the text empty.
    if (size != INVALID_FILE_SIZE && size < DefinitionTextCapacity && FileReadAll(file, DefinitionText, size) != size)
        std::memset(DefinitionText, 0, DefinitionTextCapacity);
    FileClose(file);
    return true;
}

}  // namespace

void CDlgCustomSettings::WriteWorkingFile()
{
    // Replaced whole: another program opening the dialog meanwhile reads the earlier text or
    // this one, and a write that fails (a full disk) leaves the earlier file as it was.
    if (DefinitionFilePath[0] != L'\0')
        FileReplaceAll(DefinitionFilePath, DefinitionText, static_cast<DWORD>(std::strlen(DefinitionText)));
}

BOOL CDlgCustomSettings::OnInitDialog()
{
    // The definitions and their sections are in place before any control is filled or bound below.
    ReadWorkingDefinitions();
    ExtractAllSections(DefinitionText);
    m_crCustomColorWork = RASTER_NO_CUSTOM_COLOR;
    CDialog::OnInitDialog();
    MakeColorSwatchPalette();

    // Each pointer is null when the one it comes from is null, so without a definition every key
    // reads as absent and the fallbacks below are used.
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition ? m_definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    HT_Smart_Pointer<HT_Custom_Capabilities> custom_capabilities =
        capabilities ? capabilities->get_custom_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        configuration ? configuration->get_custom_configuration() : nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> res_color_mem =
        configuration ? configuration->get_res_color_mem_configuration() : nullptr;
    // A colour mode can be chosen only at a colour depth of 4 or 256. Without this configuration
    // m_fResolution keeps its earlier value, which picks the 360 or the 720 set; any value but
    // exactly 360.0, such as 300, gives the 720 set.
    if (res_color_mem) {
        const std::int32_t depth = res_color_mem->get_current_color_depth();
        m_bColorModeAvailable = depth == 4 || depth == 256;
        m_fResolution = res_color_mem->get_current_x_resolution();
    } else {
        m_bColorModeAvailable = 0;
    }

    BindColorRows(items.get());
    BindConversionChecks(items.get());
    EnableColorConversionGroup();
    BindPrinterSettings(custom_capabilities.get(), items.get());
    // CDialog::OnInitDialog has already exchanged the unbound members once; this second exchange
    // shows the values bound above.
    UpdateData(FALSE);
    // TRUE lets the system give the focus to the first control.
    return TRUE;
}

void CDlgCustomSettings::ReadWorkingDefinitions()
{
    // Cleared first, so a valid result from an earlier opening does not carry over when this
    // opening has no file to read.
    DefinitionTextValid = 0;
    const bool has_place = place_working_file();
    if (has_place && read_working_file()) {
        DefinitionTextValid = ValidateDefinitionText(DefinitionText);
        // Only a file that was read and then failed the check is reported; a missing place or an
        // unopenable file falls to the defaults silently.
        if (DefinitionTextValid == 0)
            MessageBoxW(DAMAGED_FILE_TEXT, ERROR_TITLE, ERROR_FLAGS);
    }
    // The default text becomes the working file, so the next opening finds it; when there is no
    // place, nothing is written.
    if (DefinitionTextValid == 0) {
        std::memset(DefinitionText, 0, DefinitionTextCapacity);
        BuildDefaultDefinitionText();
        WriteWorkingFile();
    }
}

void CDlgCustomSettings::ExtractAllSections(const char* text)
{
    // The section index is 2 * paper + dpi, so paper 3 at dpi 1 is section 7.
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int dpi = 0; dpi < 2; ++dpi) {
            ExtractDpiSection(text, DefinitionPaperTags[paper], DefinitionDpiTags[dpi],
                              DefinitionSections[2 * paper + dpi], DefinitionSectionCapacity);
        }
    }
}

void CDlgCustomSettings::BindColorRows(const HT_Custom_Configurations* items)
{
    HT_Smart_Pointer<HT_Custom_Config_Item>* const row_items[ColorRowCount] = {
        &m_itemCompare1, &m_itemCompare2, &m_itemCompare3, &m_itemSwap1, &m_itemSwap2, &m_itemSwap3};
    const wchar_t* const keys[ColorRowCount] = {
        RASTER_SUBSTITUTION_KEYS[0].compare, RASTER_SUBSTITUTION_KEYS[1].compare, RASTER_SUBSTITUTION_KEYS[2].compare,
        RASTER_SUBSTITUTION_KEYS[0].swap,    RASTER_SUBSTITUTION_KEYS[1].swap,    RASTER_SUBSTITUTION_KEYS[2].swap};
    // All eleven item pointers are released first, so a key that the configuration lacks leaves
    // its member null; BindConversionChecks then refills only the conversion items that have data.
    m_itemChangeColor.release();
    m_itemDraw2Black.release();
    m_itemConvertColor1.release();
    m_itemConvertColor2.release();
    m_itemConvertColor3.release();
    for (HT_Smart_Pointer<HT_Custom_Config_Item>* item : row_items)
        item->release();

    // Each row starts named white, with no other-colour row, and disabled. Only a row whose item
    // has data is enabled, takes its colour and fills its list, rows 3 to 5 through
    // FillColorComboWithOther. A row without data keeps its earlier m_crRowColor.
    // EnableColorConversionGroup, which OnInitDialog calls next, replaces these enabled states.
    for (int row = 0; row < ColorRowCount; ++row) {
        m_strRowColorName[row].LoadString(IDS_COLOR_WHITE);
        m_nOtherColorRow[row] = 0;
        m_crCustomColorWork = RASTER_NO_CUSTOM_COLOR;
        m_cbColor[row].SetCustomColor(RASTER_NO_CUSTOM_COLOR);
        EnableControl(ColorRowControls[row], FALSE);
        Item_Value value = read_item(items, keys[row]);
        if (value.present) {
            EnableControl(ColorRowControls[row], TRUE);
            *row_items[row] = value.item;
            m_crRowColor[row] = static_cast<COLORREF>(value.value);
            if (row < 3)
                FillColorCombo(m_cbColor[row], m_crRowColor[row], &m_strRowColorName[row]);
            else
                FillColorComboWithOther(m_cbColor[row], m_crRowColor[row], &m_strRowColorName[row]);
            m_nOtherColorRow[row] = RASTER_OTHER_COLOR_ROW;
        }
        m_crSavedCustomColor[row] = m_crCustomColorWork;
    }
}

void CDlgCustomSettings::BindConversionChecks(const HT_Custom_Configurations* items)
{
    struct Check {
        const wchar_t* key;
        HT_Smart_Pointer<HT_Custom_Config_Item>* item;
        BOOL* member;
    };
    const Check checks[] = {
        {RASTER_KEY_CHANGE_COLOR, &m_itemChangeColor, &m_bChangeColor},
        {RASTER_KEY_DRAW_TO_BLACK, &m_itemDraw2Black, &m_bDraw2Black},
        {RASTER_SUBSTITUTION_KEYS[0].convert, &m_itemConvertColor1, &m_bConvertColor1},
        {RASTER_SUBSTITUTION_KEYS[1].convert, &m_itemConvertColor2, &m_bConvertColor2},
        {RASTER_SUBSTITUTION_KEYS[2].convert, &m_itemConvertColor3, &m_bConvertColor3},
    };
    // Any nonzero value becomes 1. A key without data leaves its member at its earlier value and
    // its item null, as BindColorRows released it.
    for (const Check& check : checks) {
        Item_Value value = read_item(items, check.key);
        if (value.present) {
            *check.item = value.item;
            *check.member = value.value != 0 ? 1 : 0;
        }
    }
}

void CDlgCustomSettings::BindPrinterSettings(const HT_Custom_Capabilities* capabilities,
                                             const HT_Custom_Configurations* items)
{
    // Fixed once here: every key below that depends on resolution, and the quality label, follow
    // the same 360 or 720 set.
    const bool at_360 = AtResolution360();
    // bind stores the item even when the key is undeclared or has no data; in that case it returns
    // the given fallback.
    auto bind = [&](const wchar_t* key, HT_Smart_Pointer<HT_Custom_Config_Item>& item, std::int32_t absent) {
        Item_Value value = read_declared_item(capabilities, items, key, absent);
        item = value.item;
        return value.value;
    };

    m_nDeviceId = bind(RASTER_KEY_DEVICE_ID, m_itemDeviceId, 0);
    m_nPaperType = bind(RASTER_KEY_PAPER_KIND, m_itemPaperKindMode, 0);
    FillPaperTypeList();
    m_nColorMode = bind(RASTER_KEY_COLOR_CORRECT_MODE, m_itemColorCorrectMode, 0);
    FillColorModeList();
    SetDlgItemTextW(TEXT_QUALITY, at_360 ? L"Quality Selection: Fast" : L"Quality Selection: High");
    m_nCartridgeOption = bind(RASTER_KEY_CARTRIDGE_OPTION, m_itemCartrigeOpt, 0);
    // Runs after the paper type is bound, because the rule reads m_nPaperType and may replace
    // m_nCartridgeOption with that paper type's fallback.
    ApplyCartridgeOptionRule();

    m_nGamma = bind(at_resolution(RASTER_KEYS_GAMMA, at_360), m_itemGammaMode, 0);
    FillGammaList();
    m_nBidirectional = bind(at_resolution(RASTER_KEYS_BIDIRECTIONAL, at_360), m_itemBothSideProcess, 0);
    // Only 0 and 1 set the check; any other value leaves the box as it was.
    if (m_nBidirectional == 0 || m_nBidirectional == 1)
        SendDlgItemMessageW(CHECK_BIDIRECTIONAL, BM_SETCHECK, m_nBidirectional ? BST_CHECKED : BST_UNCHECKED, 0);
    CurrentPaperConfig.adjustmode = bind(at_resolution(RASTER_KEYS_CUT_METHOD, at_360), m_itemCutAdjustMode, 0);
    CurrentPaperConfig.feedoffset = bind(at_resolution(RASTER_KEYS_FEED_OFFSET, at_360), m_itemFeedOffset, 0);
    CurrentPaperConfig.inkdensity = bind(at_resolution(RASTER_KEYS_INK_DENSITY, at_360), m_itemInkDensity, 0);
    CurrentPaperConfig.delaytime = bind(at_resolution(RASTER_KEYS_DRYING_DELAY, at_360), m_itemPathDelayTime, 0);
    // Paper thickness falls back to 1; the other five Paper Config values fall back to 0.
    CurrentPaperConfig.paperthick = bind(at_resolution(RASTER_KEYS_PAPER_THICKNESS, at_360), m_itemPaperThick, 1);
    CurrentPaperConfig.vacuum = bind(at_resolution(RASTER_KEYS_SUCTION, at_360), m_itemVacuumIndex, 0);
}

void CDlgCustomSettings::FillPaperTypeList()
{
    SendDlgItemMessageW(LIST_PAPER_TYPE, CB_RESETCONTENT, 0, 0);
    // Rows are inserted at their table index, so the selection index is the paper type itself.
    for (int row = 0; RASTER_PAPER_TYPE_NAMES[row][0] != L'\0'; ++row) {
        SendDlgItemMessageW(LIST_PAPER_TYPE, CB_INSERTSTRING, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(RASTER_PAPER_TYPE_NAMES[row]));
    }
    // An index past the last row makes CB_SETCURSEL select nothing.
    SendDlgItemMessageW(LIST_PAPER_TYPE, CB_SETCURSEL, static_cast<WPARAM>(m_nPaperType), 0);
}

void CDlgCustomSettings::FillColorModeList()
{
    // Without colour modes the list is neither reset nor filled, only disabled, while m_nColorMode
    // keeps its bound value.
    if (m_bColorModeAvailable) {
        SendDlgItemMessageW(LIST_COLOR_MODE, CB_RESETCONTENT, 0, 0);
        for (int row = 0; RASTER_COLOR_MODE_TABLE[row].name[0] != L'\0'; ++row) {
            SendDlgItemMessageW(LIST_COLOR_MODE, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(RASTER_COLOR_MODE_TABLE[row].name));
        }
        SendDlgItemMessageW(LIST_COLOR_MODE, CB_SETCURSEL, static_cast<WPARAM>(m_nColorMode), 0);
    }
    EnableControl(LIST_COLOR_MODE, m_bColorModeAvailable);
}

void CDlgCustomSettings::FillGammaList()
{
    SendDlgItemMessageW(LIST_GAMMA, CB_RESETCONTENT, 0, 0);
    for (int row = 0; RASTER_GAMMA_TABLE[row].name[0] != L'\0'; ++row)
        SendDlgItemMessageW(LIST_GAMMA, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RASTER_GAMMA_TABLE[row].name));
    // m_nGamma is used as the row position within the list filled from RASTER_GAMMA_TABLE.
    SendDlgItemMessageW(LIST_GAMMA, CB_SETCURSEL, static_cast<WPARAM>(m_nGamma), 0);
}
