// The Custom Properties dialog's handlers of its controls: the colour conversion checks,
// paper type, cartridge option, gamma, colour mode, bidirectional printing, the edit
// notifications of the lists, "Paper Config...", Help, the help key and Cancel.

#include "ui/custom_settings_dialog.h"

#include "platform/host/ht_html_help.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_sections.h"
#include "ui/dlg_detail_setting.h"
#include "ui/paper_config_defaults.h"

namespace {

constexpr int ApplyColorConversionCheck = 1001;
constexpr int ConvertAllToBlackCheck = 1005;
constexpr int PaperTypeList = 1002;
constexpr int GammaList = 1012;
constexpr int ColorModeList = 1011;
constexpr int BidirectionalCheck = 1028;

constexpr const wchar_t* HelpFile = L"drv_orvel_tq4850_en.chm";
constexpr const wchar_t* HelpTopic = L"html/menu02";

}  // namespace

void CDlgCustomSettings::OnBnClickedApplyColorConversion()
{
    m_bChangeColor = m_bChangeColor ? 0 : 1;
    CheckDlgButton(ApplyColorConversionCheck, m_bChangeColor ? BST_CHECKED : BST_UNCHECKED);
    EnableColorConversionGroup();
}

void CDlgCustomSettings::OnBnClickedConvertAllToBlack()
{
    m_bDraw2Black = m_bDraw2Black ? 0 : 1;
    CheckDlgButton(ConvertAllToBlackCheck, m_bDraw2Black ? BST_CHECKED : BST_UNCHECKED);
    EnableColorConversionGroup();
}

void CDlgCustomSettings::ToggleColorRow(int row, BOOL& convert)
{
    convert = convert ? 0 : 1;
    CheckDlgButton(ApplyCheckControls[row], convert ? BST_CHECKED : BST_UNCHECKED);
    EnableSubstitutionLists(row, convert != 0);
}

void CDlgCustomSettings::OnBnClickedApply1()
{
    ToggleColorRow(0, m_bConvertColor1);
}

void CDlgCustomSettings::OnBnClickedApply2()
{
    ToggleColorRow(1, m_bConvertColor2);
}

void CDlgCustomSettings::OnBnClickedApply3()
{
    ToggleColorRow(2, m_bConvertColor3);
}

// The values shown belong to the paper type, resolution and cartridge option held in the
// members; the section operations act only for exactly 360 or 720, so the resolution the
// dialog counts (every resolution other than 360 as 720) is the one passed, and a resolution
// other than 360 and 720 keeps its values in the 720 section, as its items are the 720 ones.
void CDlgCustomSettings::StoreShownValues()
{
    StoreSectionValues(m_nPaperType, SectionResolution(), m_nCartridgeOption, m_nGamma,
                       m_nBidirectional, CurrentPaperConfig.inkdensity, CurrentPaperConfig.delaytime,
                       CurrentPaperConfig.feedoffset, CurrentPaperConfig.vacuum, CurrentPaperConfig.adjustmode,
                       CurrentPaperConfig.paperthick);
}

void CDlgCustomSettings::LoadShownValues()
{
    LoadSectionValues(m_nPaperType, SectionResolution(), m_nCartridgeOption, &m_nGamma,
                      &m_nBidirectional, &CurrentPaperConfig.inkdensity, &CurrentPaperConfig.delaytime,
                      &CurrentPaperConfig.feedoffset, &CurrentPaperConfig.vacuum, &CurrentPaperConfig.adjustmode,
                      &CurrentPaperConfig.paperthick);
    SendDlgItemMessageW(GammaList, CB_SETCURSEL, static_cast<WPARAM>(m_nGamma), 0);
    // A bidirectional value other than 0 and 1 leaves the check as it is.
    if (m_nBidirectional == 1)
        CheckDlgButton(BidirectionalCheck, BST_CHECKED);
    else if (m_nBidirectional == 0)
        CheckDlgButton(BidirectionalCheck, BST_UNCHECKED);
}

void CDlgCustomSettings::OnCbnSelchangePaperType()
{
    const int row = static_cast<int>(SendDlgItemMessageW(PaperTypeList, CB_GETCURSEL, 0, 0));
    if (row != m_nPaperType)
        StoreShownValues();
    m_nPaperType = row;
    ApplyCartridgeOptionRule();
    LoadShownValues();
    ExportAllowed = 0;
}

void CDlgCustomSettings::SelectCartridgeOption(int option)
{
    if (m_nCartridgeOption != option) {
        StoreShownValues();
        m_nCartridgeOption = option;
        LoadShownValues();
    }
    m_nCartridgeOption = option;
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnBnClickedCartridgeOption0()
{
    SelectCartridgeOption(0);
}

void CDlgCustomSettings::OnBnClickedCartridgeOption1()
{
    SelectCartridgeOption(1);
}

void CDlgCustomSettings::OnBnClickedCartridgeOption2()
{
    SelectCartridgeOption(2);
}

void CDlgCustomSettings::OnCbnSelchangeGamma()
{
    m_nGamma = static_cast<int>(SendDlgItemMessageW(GammaList, CB_GETCURSEL, 0, 0));
    ExportAllowed = 0;
}

// The colour mode is not part of the definitions file, so Export stays allowed.
void CDlgCustomSettings::OnCbnSelchangeColorMode()
{
    m_nColorMode = static_cast<int>(SendDlgItemMessageW(ColorModeList, CB_GETCURSEL, 0, 0));
}

void CDlgCustomSettings::OnBnClickedBidirectional()
{
    m_nBidirectional = IsDlgButtonChecked(BidirectionalCheck) ? 1 : 0;
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnCbnEditchangeColorMode()
{
    UpdateData(TRUE);
}

void CDlgCustomSettings::OnCbnEditupdateColorMode()
{
    UpdateData(TRUE);
}

void CDlgCustomSettings::OnCbnEditchangeGamma()
{
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnCbnEditupdateGamma()
{
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnCbnEditchangePaperType()
{
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnCbnEditupdatePaperType()
{
    UpdateData(TRUE);
    ExportAllowed = 0;
}

void CDlgCustomSettings::OnBnClickedPaperConfig()
{
    CDlgDetailSetting dialog(nullptr);
    // No default row belongs to a paper type or cartridge option outside the dialog's ranges
    // (from a configuration written elsewhere): "Reset To Defaults" then changes nothing.
    PaperConfigDefaultsIndex = PaperConfigDefaultsRowFor(m_nPaperType, m_fResolution, m_nCartridgeOption);
    if (dialog.DoModal() == IDOK)
        ExportAllowed = 0;
}

void CDlgCustomSettings::OnBnClickedHelp()
{
    _DoHtmlHelp(HelpFile, HelpTopic, 0);
}

// The help key opens no help in this dialog.
BOOL CDlgCustomSettings::OnHelpInfo(HELPINFO*)
{
    return TRUE;
}

void CDlgCustomSettings::OnCancel()
{
    ExportAllowed = 0;
    CDialog::OnCancel();
}
