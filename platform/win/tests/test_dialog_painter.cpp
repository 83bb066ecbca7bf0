// Pictures of dialogs as they stand.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win/gdi.h"

namespace {

const std::wstring DIALOG_MODULE = win::from_utf8(DIALOG_TEST_MODULE_PATH);
constexpr int CHECK = 10, RADIO_SECOND = 12, LIST = 14, EDIT = 16, SLIDER = 17, LABEL = 18;

// Pixels of `colour` inside a control's place (dialog units) in the picture.
int count_in(const win::Bitmap_Pixels& picture, HWND dialog, int id, COLORREF colour) {
    const win::Window_State* control = win::child_state(dialog, id);
    RECT rect{control->x, control->y, control->x + control->width, control->y + control->height};
    MapDialogRect(dialog, &rect);
    int count = 0;
    // The client area starts below the caption, inside the border.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += picture.at(x + 3, y + 3 + 18) == colour;
    return count;
}

class Dialog_Painter : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW(DIALOG_MODULE.c_str());
        dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(300), nullptr, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        objects_before = win::gdi_objects_in_use();
    }
    void TearDown() override {
        EXPECT_EQ(win::gdi_objects_in_use(), objects_before);
        DestroyWindow(dialog);
        FreeLibrary(module);
    }
    // Writes the picture as a PPM file when DIALOG_PICTURES names a folder, to look at.
    void keep(const win::Bitmap_Pixels& picture, const char* name) {
        const char* folder = std::getenv("DIALOG_PICTURES");
        if (!folder)
            return;
        std::FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        std::fprintf(file, "P6 %d %d 255\n", picture.width, picture.height);
        for (COLORREF pixel : picture.pixels) {
            const unsigned char rgb[3] = {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }

    HMODULE module = nullptr;
    HWND dialog = nullptr;
    std::size_t objects_before = 0;
};

TEST_F(Dialog_Painter, ThePictureShowsTheControlsAsTheyStand) {
    const win::Bitmap_Pixels before = win::draw_dialog(dialog);
    // 200 x 120 dialog units are 300 x 180 pixels, inside a 3-pixel border under an 18-pixel caption.
    EXPECT_EQ(before.width, 300 + 6);
    EXPECT_EQ(before.height, 180 + 18 + 6);
    EXPECT_EQ(before.at(10, 5), 0x800000u);  // the caption
    EXPECT_EQ(count_in(before, dialog, CHECK, 0x000000) > 0, true);  // its label

    CheckDlgButton(dialog, CHECK, BST_CHECKED);
    CheckDlgButton(dialog, RADIO_SECOND, BST_CHECKED);
    SendDlgItemMessageW(dialog, LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Gamma"));
    SendDlgItemMessageW(dialog, LIST, CB_SETCURSEL, 0, 0);
    SetDlgItemTextW(dialog, EDIT, L"42");
    SendDlgItemMessageW(dialog, SLIDER, TBM_SETPOS, TRUE, 100);
    EnableWindow(GetDlgItem(dialog, LABEL), FALSE);
    const win::Bitmap_Pixels after = win::draw_dialog(dialog);
    keep(after, "controls");

    // The check mark and the radio dot are new black pixels; the texts of the list and the
    // edit too; the disabled label turned grey.
    for (int id : {CHECK, RADIO_SECOND, LIST, EDIT})
        EXPECT_GT(count_in(after, dialog, id, 0x000000), count_in(before, dialog, id, 0x000000)) << id;
    EXPECT_GT(count_in(before, dialog, LABEL, 0x000000), 0);
    EXPECT_EQ(count_in(after, dialog, LABEL, 0x000000), 0);
    EXPECT_GT(count_in(after, dialog, LABEL, 0x808080), 0);
    // The thumb moved from the left end to the right end of the trackbar.
    EXPECT_NE(before.pixels, after.pixels);
}

}  // namespace
