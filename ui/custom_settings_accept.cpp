#include <cstring>
#include <memory>

#include "platform/host/ht_plotter_configuration.h"
#include "shared/custom_config_keys.h"
#include "ui/custom_settings_dialog.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_files.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_writers.h"

namespace {

// Hands a new data object of the item's kind to the item, which keeps its own copy; nothing is
// written when the dialog holds no item for the key or the data object cannot be made.
template <class Data, class Value>
void write_item(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, Value value)
{
    if (!item)
        return;
    std::unique_ptr<Data> data(new Data());
    if (!data)
        return;
    data->set_value(value);
    item->set_data(data.get());
}

void write_long(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, std::int32_t value)
{
    write_item<HT_Std_Long_Custom_Data>(item, value);
}

void write_boolean(const HT_Smart_Pointer<HT_Custom_Config_Item>& item, BOOL value)
{
    write_item<HT_Std_Boolean_Custom_Data>(item, static_cast<std::uint8_t>(value != 0 ? 1 : 0));
}

}  // namespace

void CDlgCustomSettings::OnOK()
{
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition ? m_definition->get_plotter_configuration() : nullptr;
    if (!UpdateData(TRUE))
        return;
    ExportAllowed = 1;
    WriteCurrentItems();
    StoreShownValues();
    // The working file is rewritten in the accepting form from every section.
    BuildAcceptedDefinitionText();
    WriteWorkingFile();
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        configuration ? configuration->get_custom_configuration() : nullptr;
    WriteOtherResolutionItems(items.get());
    EndDialog(IDOK);
}

void CDlgCustomSettings::WriteCurrentItems()
{
    const HT_Smart_Pointer<HT_Custom_Config_Item>* const color_items[ColorRowCount] = {
        &m_itemCompare1, &m_itemCompare2, &m_itemCompare3, &m_itemSwap1, &m_itemSwap2, &m_itemSwap3};
    // A list without a selected row has no colour to store: its item keeps the stored one
    // rather than the list's answer for a missing row (-1, which would read as white).
    for (int row = 0; row < ColorRowCount; ++row) {
        const LRESULT selected = SendDlgItemMessageW(ColorRowControls[row], CB_GETCURSEL, 0, 0);
        if (selected == CB_ERR)
            continue;
        const LRESULT color = SendDlgItemMessageW(ColorRowControls[row], CB_GETITEMDATA,
                                                  static_cast<WPARAM>(selected), 0);
        write_long(*color_items[row], static_cast<std::int32_t>(color));
    }
    write_boolean(m_itemChangeColor, m_bChangeColor);
    write_boolean(m_itemDraw2Black, m_bDraw2Black);
    write_boolean(m_itemConvertColor1, m_bConvertColor1);
    write_boolean(m_itemConvertColor2, m_bConvertColor2);
    write_boolean(m_itemConvertColor3, m_bConvertColor3);
    write_long(m_itemDeviceId, m_nDeviceId);
    write_long(m_itemPaperKindMode, m_nPaperType);
    write_long(m_itemGammaMode, m_nGamma);
    write_long(m_itemColorCorrectMode, m_nColorMode);
    write_long(m_itemBothSideProcess, m_nBidirectional);
    write_long(m_itemCartrigeOpt, m_nCartridgeOption);
    WritePaperConfigItems();
}

void CDlgCustomSettings::WriteOtherResolutionItems(const HT_Custom_Configurations* items)
{
    const bool other_is_360 = !AtResolution360();
    // A paper type that selects no section (one the configuration held from elsewhere) has no
    // values of the other resolution: the values shown would land in its items, so they keep
    // what they hold.
    const bool loaded =
        LoadSectionValues(m_nPaperType, other_is_360 ? 360.0f : 720.0f, m_nCartridgeOption, &m_nGamma,
                          &m_nBidirectional, &CurrentPaperConfig.inkdensity, &CurrentPaperConfig.delaytime,
                          &CurrentPaperConfig.feedoffset, &CurrentPaperConfig.vacuum, &CurrentPaperConfig.adjustmode,
                          &CurrentPaperConfig.paperthick) != 0;
    auto rebind = [&](HT_Smart_Pointer<HT_Custom_Config_Item>& item, const RASTER_Advanced_Keys& keys) {
        item.release();
        if (items != nullptr)
            item = items->find(other_is_360 ? keys.at_360 : keys.at_720);
    };
    rebind(m_itemGammaMode, RASTER_KEYS_GAMMA);
    rebind(m_itemBothSideProcess, RASTER_KEYS_BIDIRECTIONAL);
    rebind(m_itemCutAdjustMode, RASTER_KEYS_CUT_METHOD);
    rebind(m_itemFeedOffset, RASTER_KEYS_FEED_OFFSET);
    rebind(m_itemInkDensity, RASTER_KEYS_INK_DENSITY);
    rebind(m_itemPathDelayTime, RASTER_KEYS_DRYING_DELAY);
    rebind(m_itemPaperThick, RASTER_KEYS_PAPER_THICKNESS);
    rebind(m_itemVacuumIndex, RASTER_KEYS_SUCTION);
    if (!loaded)
        return;
    write_long(m_itemGammaMode, m_nGamma);
    write_long(m_itemBothSideProcess, m_nBidirectional);
    WritePaperConfigItems();
}

void CDlgCustomSettings::WritePaperConfigItems()
{
    write_long(m_itemCutAdjustMode, CurrentPaperConfig.adjustmode);
    write_long(m_itemFeedOffset, CurrentPaperConfig.feedoffset);
    write_long(m_itemInkDensity, CurrentPaperConfig.inkdensity);
    write_long(m_itemPathDelayTime, CurrentPaperConfig.delaytime);
    write_long(m_itemPaperThick, CurrentPaperConfig.paperthick);
    write_long(m_itemVacuumIndex, CurrentPaperConfig.vacuum);
}
