#include "ui/custom_settings_dialog.h"
#include "ui/custom_settings_state.h"

// The colour picker of the outside library "color.dll", loaded at the first pick of a dialog
// and never freed.

namespace {

// The picker's exports: InitColorDLL prepares the library; DoColorDialog shows the index
// colours drawn with the device context and answers the chosen index.
using Init_Color_Dll = void (*)();
using Do_Color_Dialog = int (*)(CDC* device_context, int current_index, int color_count, int, int);

constexpr int PICKER_COLOR_COUNT = 256;

}  // namespace

bool CDlgCustomSettings::PickOtherColor(int row)
{
    if (m_hColorDll == nullptr) {
        m_hColorDll = AfxLoadLibrary(L"color.dll");
        if (m_hColorDll != nullptr) {
            if (auto init = reinterpret_cast<Init_Color_Dll>(GetProcAddress(m_hColorDll, "InitColorDLL")))
                init();
        }
    }
    if (m_hColorDll == nullptr)
        return false;
    auto pick = reinterpret_cast<Do_Color_Dialog>(GetProcAddress(m_hColorDll, "DoColorDialog"));
    if (pick == nullptr)
        return false;

    // The picker draws into a memory device context like the dialog's, with the swatch palette.
    CDC* window_dc = GetDC();
    CDC picker_dc;
    picker_dc.CreateCompatibleDC(window_dc);
    ReleaseDC(window_dc);
    CPalette* previous_palette = nullptr;
    if (ColorSwatchPalette != nullptr)
        previous_palette = picker_dc.SelectPalette(ColorSwatchPalette, FALSE);
    const int index = ColorToIndexColor(m_crRowColor[row]);
    const int answer = pick(&picker_dc, index, PICKER_COLOR_COUNT, 0, 0);
    if (previous_palette != nullptr)
        picker_dc.SelectPalette(previous_palette, FALSE);
    picker_dc.DeleteDC();
    if (answer == index || answer < 1 || answer > 255)
        return false;
    m_crRowColor[row] = RASTER_INDEX_COLORS[answer];
    m_cbColor[row].SetCustomColor(m_crRowColor[row]);
    m_crCustomColorWork = m_crRowColor[row];
    return true;
}
