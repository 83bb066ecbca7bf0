#include "ui/custom_settings_dialog.h"

// Enabled states and choices that the opening and the control handlers share.

namespace {

constexpr int CHECK_CONVERT_ALL_TO_BLACK = 1005;
// The cartridge option radios, by option.
constexpr int CARTRIDGE_RADIOS[3] = {1037, 1038, 1039};

// Which cartridge options a paper type allows, and the one it falls back to.
struct Cartridge_Rule {
    bool enabled[3];
    int fallback;
};

constexpr Cartridge_Rule cartridge_rule(int paper_type)
{
    switch (paper_type) {
    case 2:
    case 6:
        return {{true, true, false}, 0};
    case 4:
    case 5:
        return {{false, false, true}, 2};
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return {{true, false, false}, 0};
    default:
        return {{true, true, true}, 0};
    }
}

}  // namespace

void CDlgCustomSettings::EnableControl(int id, BOOL enable)
{
    if (const HWND control = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(control, enable);
}

void CDlgCustomSettings::EnableColorConversionGroup()
{
    const bool conversion = m_bChangeColor != 0;
    const bool rows = conversion && m_bDraw2Black == 0;
    const BOOL row_checks[3] = {m_bConvertColor1, m_bConvertColor2, m_bConvertColor3};
    EnableControl(CHECK_CONVERT_ALL_TO_BLACK, conversion);
    for (int k = 0; k < 3; ++k) {
        EnableControl(ApplyCheckControls[k], rows);
        EnableSubstitutionLists(k, rows && row_checks[k] != 0);
    }
}

void CDlgCustomSettings::EnableSubstitutionLists(int substitution, bool enable)
{
    EnableControl(ColorRowControls[substitution], enable);
    EnableControl(ColorRowControls[substitution + 3], enable);
}

// An option the paper type does not allow, or one outside 0 to 2 (written by something other
// than this dialog), becomes the paper type's fallback, so that one radio is always checked
// and the option always names a block of the definitions.
void CDlgCustomSettings::ApplyCartridgeOptionRule()
{
    const Cartridge_Rule rule = cartridge_rule(m_nPaperType);
    const bool allowed = m_nCartridgeOption >= 0 && m_nCartridgeOption < 3 && rule.enabled[m_nCartridgeOption];
    if (!allowed)
        m_nCartridgeOption = rule.fallback;
    for (int option = 0; option < 3; ++option) {
        EnableControl(CARTRIDGE_RADIOS[option], rule.enabled[option]);
        SendDlgItemMessageW(CARTRIDGE_RADIOS[option], BM_SETCHECK,
                            option == m_nCartridgeOption ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}
