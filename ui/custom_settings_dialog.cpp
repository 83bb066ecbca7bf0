/*
 * Builds the Custom Properties dialog, exchanges its values with the controls, and routes control
 * notifications to their handlers. The constructor gives every colour row the first fixed name and
 * no saved custom colour. DoDataExchange moves the checks, the six colour lists and the three text
 * lists by control ID. Afterwards, it gives each list whose stored colour came from the picker
 * that colour as its custom swatch.
 */
#include "ui/custom_settings_dialog.h"

#include "ui/paper_config_defaults.h"
#include "ui/resources/resource.h"

CDlgCustomSettings::CDlgCustomSettings(HT_Smart_Pointer<HT_RASTER_Plotter_Definition> definition, CWnd* parent)
    : CDialog(IDD, parent),
      m_hColorDll(nullptr),
      m_bChangeColor(0),
      m_bDraw2Black(0),
      m_bConvertColor1(0),
      m_bConvertColor2(0),
      m_bConvertColor3(0),
      m_crRowColor{},
      m_nOtherColorRow{},
      m_bColorModeAvailable(1),
      m_nColorMode(0),
      m_nGamma(0),
      m_nPaperType(0),
      m_nBidirectional(0),
      m_nCartridgeOption(0),
      m_nDeviceId(0),
      m_fResolution(0.0f),
      m_crCustomColorWork(RASTER_NO_CUSTOM_COLOR),
      m_definition(definition)
{
    // Each row starts with the string at IDS_COLOR_WHITE and RASTER_NO_CUSTOM_COLOR. A row that
    // has never been closed up therefore gives the picker no custom colour.
    for (int row = 0; row < ColorRowCount; ++row) {
        m_strRowColorName[row].LoadString(IDS_COLOR_WHITE);
        m_crSavedCustomColor[row] = RASTER_NO_CUSTOM_COLOR;
    }
}

// The items are released last first, then the definition; the colour picker library stays
// loaded.
CDlgCustomSettings::~CDlgCustomSettings()
{
    m_itemCartrigeOpt.release();
    m_itemVacuumIndex.release();
    m_itemPaperThick.release();
    m_itemPathDelayTime.release();
    m_itemInkDensity.release();
    m_itemFeedOffset.release();
    m_itemCutAdjustMode.release();
    m_itemColorCorrectMode.release();
    m_itemBothSideProcess.release();
    m_itemPaperKindMode.release();
    m_itemGammaMode.release();
    m_itemDeviceId.release();
    m_itemSwap3.release();
    m_itemSwap2.release();
    m_itemSwap1.release();
    m_itemCompare3.release();
    m_itemCompare2.release();
    m_itemCompare1.release();
    m_itemConvertColor3.release();
    m_itemConvertColor2.release();
    m_itemConvertColor1.release();
    m_itemDraw2Black.release();
    m_itemChangeColor.release();
    m_definition.release();
}

// Whatever class, title, style, rectangle or ID is passed, the window is always made from the IDD
// template under `parent`.
BOOL CDlgCustomSettings::Create(LPCWSTR, LPCWSTR, DWORD, const RECT&, CWnd* parent, UINT, CCreateContext*)
{
    return CDialog::Create(IDD, parent);
}

BOOL CDlgCustomSettings::PreCreateWindow(CREATESTRUCTW& create) { return CDialog::PreCreateWindow(create); }

INT_PTR CDlgCustomSettings::DoModal() { return CDialog::DoModal(); }

void CDlgCustomSettings::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    // These check box IDs match the BN_CLICKED handlers in the message map: 1001 switches colour
    // conversion, 1005 converts all to black, and 1021 to 1023 are the three row checks.
    DDX_Check(exchange, 1001, m_bChangeColor);
    DDX_Check(exchange, 1005, m_bDraw2Black);
    DDX_Check(exchange, 1021, m_bConvertColor1);
    DDX_Check(exchange, 1022, m_bConvertColor2);
    DDX_Check(exchange, 1023, m_bConvertColor3);
    // A list showing no row (a stored screen colour that is none of the eight) keeps showing
    // none: loading the name would select "White" in its place, and OK would then store White.
    for (int row = 0; row < ColorRowCount; ++row) {
        // Binding each list to its CColorComboBox member means that member's DrawItem paints the
        // list's owner-drawn rows.
        DDX_Control(exchange, ColorRowControls[row], m_cbColor[row]);
        if (exchange->m_bSaveAndValidate || m_cbColor[row].GetCurSel() != CB_ERR)
            DDX_CBString(exchange, ColorRowControls[row], m_strRowColorName[row]);
    }
    // Colour mode, gamma and paper type are exchanged here as list text. Their indices in
    // m_nColorMode, m_nGamma and m_nPaperType are set by the selection-change handlers instead.
    DDX_CBString(exchange, 1011, m_strColorMode);
    DDX_CBString(exchange, 1012, m_strGamma);
    DDX_CBString(exchange, 1002, m_strPaperType);
    // A stored colour that came from the colour picker shows as the swatch of "Other Colors".
    for (int row = 0; row < ColorRowCount; ++row) {
        const COLORREF color = m_crRowColor[row];
        // A colour counts as picked when it is not a fixed row value but is found in entries 1 to
        // 255 of RASTER_INDEX_COLORS. A colour found in neither table leaves the list's custom
        // colour as it was.
        if (FixedColorRow(color) < 0 && ColorToIndexColor(color) != 0)
            m_cbColor[row].SetCustomColor(color);
    }
}

// This is an exact float comparison. Every other value, including the 0 set by the constructor,
// counts as not 360.
bool CDlgCustomSettings::AtResolution360() const { return m_fResolution == 360.0f; }

// Section reads and writes use this converted value rather than m_fResolution itself.
float CDlgCustomSettings::SectionResolution() const { return DialogSectionResolution(m_fResolution); }

// Colour mode 1011, gamma 1012 and paper type 1002 each get edit-change, edit-update and
// selection-change handlers. The colour lists 1004 and 1006 to 1010 get only close-up handlers,
// and 1037, 1038 and 1039 select cartridge options 0, 1 and 2.
BEGIN_MESSAGE_MAP(CDlgCustomSettings, CDialog)
    ON_BN_CLICKED(1003, &CDlgCustomSettings::OnBnClickedHelp)
    ON_WM_HELPINFO()
    ON_BN_CLICKED(1001, &CDlgCustomSettings::OnBnClickedApplyColorConversion)
    ON_BN_CLICKED(1005, &CDlgCustomSettings::OnBnClickedConvertAllToBlack)
    ON_BN_CLICKED(1021, &CDlgCustomSettings::OnBnClickedApply1)
    ON_BN_CLICKED(1022, &CDlgCustomSettings::OnBnClickedApply2)
    ON_BN_CLICKED(1023, &CDlgCustomSettings::OnBnClickedApply3)
    ON_CBN_CLOSEUP(1004, &CDlgCustomSettings::OnCbnCloseupOriginalColor1)
    ON_CBN_CLOSEUP(1006, &CDlgCustomSettings::OnCbnCloseupOriginalColor2)
    ON_CBN_CLOSEUP(1007, &CDlgCustomSettings::OnCbnCloseupOriginalColor3)
    ON_CBN_CLOSEUP(1008, &CDlgCustomSettings::OnCbnCloseupConvertedColor1)
    ON_CBN_CLOSEUP(1009, &CDlgCustomSettings::OnCbnCloseupConvertedColor2)
    ON_CBN_CLOSEUP(1010, &CDlgCustomSettings::OnCbnCloseupConvertedColor3)
    ON_CBN_EDITCHANGE(1011, &CDlgCustomSettings::OnCbnEditchangeColorMode)
    ON_CBN_EDITUPDATE(1011, &CDlgCustomSettings::OnCbnEditupdateColorMode)
    ON_CBN_SELCHANGE(1011, &CDlgCustomSettings::OnCbnSelchangeColorMode)
    ON_CBN_EDITCHANGE(1012, &CDlgCustomSettings::OnCbnEditchangeGamma)
    ON_CBN_EDITUPDATE(1012, &CDlgCustomSettings::OnCbnEditupdateGamma)
    ON_CBN_SELCHANGE(1012, &CDlgCustomSettings::OnCbnSelchangeGamma)
    ON_CBN_EDITCHANGE(1002, &CDlgCustomSettings::OnCbnEditchangePaperType)
    ON_CBN_EDITUPDATE(1002, &CDlgCustomSettings::OnCbnEditupdatePaperType)
    ON_CBN_SELCHANGE(1002, &CDlgCustomSettings::OnCbnSelchangePaperType)
    ON_BN_CLICKED(1032, &CDlgCustomSettings::OnBnClickedPaperConfig)
    ON_BN_CLICKED(1034, &CDlgCustomSettings::OnBnClickedExport)
    ON_BN_CLICKED(1033, &CDlgCustomSettings::OnBnClickedImport)
    ON_BN_CLICKED(1028, &CDlgCustomSettings::OnBnClickedBidirectional)
    ON_BN_CLICKED(1038, &CDlgCustomSettings::OnBnClickedCartridgeOption1)
    ON_BN_CLICKED(1039, &CDlgCustomSettings::OnBnClickedCartridgeOption2)
    ON_BN_CLICKED(1037, &CDlgCustomSettings::OnBnClickedCartridgeOption0)
END_MESSAGE_MAP()
