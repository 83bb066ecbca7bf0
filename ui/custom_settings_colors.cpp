/*
 * Handles the close-up of each of the six colour lists by row number: 0 to 2 for the original
 * colours and 3 to 5 for the converted ones. CloseUpColorRow reads the selected row's item data as
 * that row's colour and runs the picker when "Other Colors" is chosen. It then stores the colour
 * on the "Other Colors" row and reselects a fixed row if the colour matches one.
 */
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_configuration.h"
#include "ui/custom_settings_dialog.h"

// The close-up handlers of the six colour lists and the colour picker of "color.dll".

void CDlgCustomSettings::OnCbnCloseupOriginalColor1() { CloseUpColorRow(0); }
void CDlgCustomSettings::OnCbnCloseupOriginalColor2() { CloseUpColorRow(1); }
void CDlgCustomSettings::OnCbnCloseupOriginalColor3() { CloseUpColorRow(2); }
void CDlgCustomSettings::OnCbnCloseupConvertedColor1() { CloseUpColorRow(3); }
void CDlgCustomSettings::OnCbnCloseupConvertedColor2() { CloseUpColorRow(4); }
void CDlgCustomSettings::OnCbnCloseupConvertedColor3() { CloseUpColorRow(5); }

void CDlgCustomSettings::CloseUpColorRow(int row)
{
    const HT_Smart_Pointer<HT_Custom_Config_Item>* const row_items[ColorRowCount] = {
        &m_itemCompare1, &m_itemCompare2, &m_itemCompare3, &m_itemSwap1, &m_itemSwap2, &m_itemSwap3};
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition ? m_definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    CWnd* list = GetDlgItem(ColorRowControls[row]);
    // Nothing happens unless the definition gives both capabilities and a configuration, the list
    // control exists, and the row's item is set.
    if (!capabilities || !configuration || list == nullptr || !*row_items[row])
        return;

    CColorComboBox& combo = m_cbColor[row];
    // The picker works on m_crCustomColorWork, which is seeded from this row's saved custom colour
    // and copied back at the end, so each row keeps its own custom colour between close-ups.
    m_crCustomColorWork = m_crSavedCustomColor[row];
    const int selected = combo.GetCurSel();
    m_crRowColor[row] = static_cast<COLORREF>(combo.GetItemData(selected));
    if (selected == m_nOtherColorRow[row])
        PickOtherColor(row);
    // The colour stored here is the item data that OK writes when "Other Colors" stays selected.
    combo.SetItemData(m_nOtherColorRow[row], m_crRowColor[row]);
    SelectColorRow(combo, m_crRowColor[row]);
    m_crSavedCustomColor[row] = m_crCustomColorWork;
}
