#pragma once

// The Custom Properties dialog (template 101): colour conversion, paper type, cartridge
// option, colour mode, gamma, bidirectional printing, the Paper Config dialog and the export
// and import of the Advanced Definitions file. HT_RASTER_Plotter_Definition::CustomConfigure
// makes one per call, runs it modally and destroys it; only OK writes the configuration.
//
// Its code is split by concern:
//   custom_settings_dialog.cpp    construction, data exchange, the message map
//   custom_settings_rules.cpp     enabled states and the cartridge-option rule, shared by the
//                                 opening and the control handlers
//   custom_settings_opening.cpp   OnInitDialog
//   custom_settings_palette.cpp   the swatch palette made at the first opening
//   custom_settings_colors.cpp    the close-up handlers of the six colour lists
//   custom_settings_picker.cpp    the colour picker of "color.dll"
//   custom_settings_accept.cpp    OnOK
//   custom_settings_controls.cpp  the handlers of the other controls, Help and Cancel
//   custom_settings_transfer.cpp  Export and Import

#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/mfc/afxwin.h"
#include "plugin/plotter_definition.h"
#include "ui/color_combo_box.h"

class CDlgCustomSettings : public CDialog {
public:
    enum { IDD = 101 };

    // The colour rows: 0 to 2 the screen colours of substitutions 1 to 3, 3 to 5 their
    // printed colours; row k and row k + 3 form substitution k + 1. Their lists, in row order:
    static constexpr int ColorRowCount = 6;
    static constexpr int ColorRowControls[ColorRowCount] = {1004, 1006, 1007, 1008, 1009, 1010};
    // The "Apply" checks of substitutions 1 to 3.
    static constexpr int ApplyCheckControls[3] = {1021, 1022, 1023};

    CDlgCustomSettings(HT_Smart_Pointer<HT_RASTER_Plotter_Definition> definition, CWnd* parent);
    ~CDlgCustomSettings() override;

    BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTW& create) override;
    INT_PTR DoModal() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnBnClickedHelp();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnBnClickedApplyColorConversion();
    afx_msg void OnBnClickedConvertAllToBlack();
    afx_msg void OnBnClickedApply1();
    afx_msg void OnBnClickedApply2();
    afx_msg void OnBnClickedApply3();
    afx_msg void OnCbnCloseupOriginalColor1();
    afx_msg void OnCbnCloseupOriginalColor2();
    afx_msg void OnCbnCloseupOriginalColor3();
    afx_msg void OnCbnCloseupConvertedColor1();
    afx_msg void OnCbnCloseupConvertedColor2();
    afx_msg void OnCbnCloseupConvertedColor3();
    afx_msg void OnCbnEditchangeColorMode();
    afx_msg void OnCbnEditupdateColorMode();
    afx_msg void OnCbnSelchangeColorMode();
    afx_msg void OnCbnEditchangeGamma();
    afx_msg void OnCbnEditupdateGamma();
    afx_msg void OnCbnSelchangeGamma();
    afx_msg void OnCbnEditchangePaperType();
    afx_msg void OnCbnEditupdatePaperType();
    afx_msg void OnCbnSelchangePaperType();
    afx_msg void OnBnClickedPaperConfig();
    afx_msg void OnBnClickedExport();
    afx_msg void OnBnClickedImport();
    afx_msg void OnBnClickedBidirectional();
    afx_msg void OnBnClickedCartridgeOption1();
    afx_msg void OnBnClickedCartridgeOption2();
    afx_msg void OnBnClickedCartridgeOption0();

    DECLARE_MESSAGE_MAP()

    // Shared rules of the opening and the control handlers.

    // True when the dialog shows the 360 set of values: m_fResolution is exactly 360.0.
    bool AtResolution360() const;
    // The resolution of the definitions' section that holds the shown values: 360.0 or 720.0
    // (any resolution but exactly 360 shows and keeps the 720 set).
    float SectionResolution() const;
    // Enables or disables the control of that id; nothing when the dialog has none.
    void EnableControl(int id, BOOL enable);
    // Enables 1005, the three "Apply" checks and the six colour lists from m_bChangeColor,
    // m_bDraw2Black and m_bConvertColor1 to 3; 1001 stays enabled.
    void EnableColorConversionGroup();
    // Enables or disables the screen and printed colour lists of substitution 0 to 2.
    void EnableSubstitutionLists(int substitution, bool enable);
    // The cartridge option radios 1037 to 1039 by m_nPaperType: which are enabled, which is
    // checked, and m_nCartridgeOption forced into what the paper type allows.
    void ApplyCartridgeOptionRule();

private:
    // One close-up of colour row `row`: takes the list's selection into m_crRowColor and, for
    // "Other Colors", asks the colour picker.
    void CloseUpColorRow(int row);
    // Asks "color.dll" for a new index colour for row `row`; false when the picker is missing
    // or brought no new colour.
    bool PickOtherColor(int row);
    // Writes DefinitionText, up to its terminating zero, as the working file, when the file
    // has a place; a file that cannot be created or written is not reported.
    static void WriteWorkingFile();
    // OnInitDialog's steps.
    void ReadWorkingDefinitions();
    // Replaces the 24 DefinitionSections with the sections of `text`.
    static void ExtractAllSections(const char* text);
    void MakeColorSwatchPalette();
    void BindColorRows(const HT_Custom_Configurations* items);
    void BindConversionChecks(const HT_Custom_Configurations* items);
    void BindPrinterSettings(const HT_Custom_Capabilities* capabilities, const HT_Custom_Configurations* items);
    void FillPaperTypeList();
    void FillColorModeList();
    void FillGammaList();
    // OnOK's steps.
    void WriteCurrentItems();
    void WriteOtherResolutionItems(const HT_Custom_Configurations* items);
    // The six items of CurrentPaperConfig, at the resolution the dialog holds them for.
    void WritePaperConfigItems();
    // The control handlers' steps.
    // Inverts the "Apply" check of colour row 0 to 2 and enables its two lists by it.
    void ToggleColorRow(int row, BOOL& convert);
    // Stores the shown values (gamma, bidirectional printing, CurrentPaperConfig) into the
    // section of the paper type, resolution and cartridge option held in the members.
    void StoreShownValues();
    // Loads them from that section and shows gamma and bidirectional printing.
    void LoadShownValues();
    void SelectCartridgeOption(int option);
    // A message box of Export and Import, titled "Custom Properties Error" with the stop icon.
    void ShowTransferError(LPCWSTR text);

protected:
    HMODULE m_hColorDll;
    BOOL m_bChangeColor;
    BOOL m_bDraw2Black;
    BOOL m_bConvertColor1;
    BOOL m_bConvertColor2;
    BOOL m_bConvertColor3;
    CColorComboBox m_cbColor[ColorRowCount];
    CString m_strRowColorName[ColorRowCount];
    COLORREF m_crRowColor[ColorRowCount];
    int m_nOtherColorRow[ColorRowCount];
    BOOL m_bColorModeAvailable;
    CString m_strColorMode;
    int m_nColorMode;
    CString m_strGamma;
    int m_nGamma;
    CString m_strPaperType;
    int m_nPaperType;
    int m_nBidirectional;
    int m_nCartridgeOption;
    int m_nDeviceId;
    float m_fResolution;
    COLORREF m_crCustomColorWork;
    COLORREF m_crSavedCustomColor[ColorRowCount];
    HT_Smart_Pointer<HT_RASTER_Plotter_Definition> m_definition;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemChangeColor;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemDraw2Black;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemConvertColor1;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemConvertColor2;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemConvertColor3;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemCompare1;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemCompare2;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemCompare3;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemSwap1;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemSwap2;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemSwap3;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemDeviceId;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemGammaMode;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemPaperKindMode;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemBothSideProcess;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemColorCorrectMode;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemCutAdjustMode;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemFeedOffset;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemInkDensity;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemPathDelayTime;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemPaperThick;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemVacuumIndex;
    HT_Smart_Pointer<HT_Custom_Config_Item> m_itemCartrigeOpt;
};
