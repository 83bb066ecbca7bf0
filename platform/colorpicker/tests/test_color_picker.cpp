// The colour picker library as the driver finds and calls it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win/user_actions.h"
#include "platform/win/windows.h"
#include "tests/temporary_folder.h"

namespace {

// Declared only so the entry-point signatures match; the tests never look inside a `CDC`.
class CDC;
using Init_Color_Dll = void (*)();
using Do_Color_Dialog = int (*)(CDC*, int, int, int, int);

// The driver loads the library by its bare name; the host installation has it in bin/.
class Color_Picker : public ::testing::Test {
protected:
    // Every test starts with no queued user actions and with the program path inside the host
    // installation, which is where the bare library name is resolved.
    void SetUp() override {
        win::reset_user_actions();
        win::set_program_path((std::filesystem::path(HOST_ROOT) / "bin" / "plothost").wstring());
    }
    // Clears the program path and the action queue so the missing-library test cannot affect other
    // suites.
    void TearDown() override {
        win::set_program_path(L"");
        win::reset_user_actions();
    }
};

TEST_F(Color_Picker, AnswersTheUsersIndexAndRecordsEveryCall) {
    HMODULE library = LoadLibraryW(L"color.dll");
    ASSERT_NE(library, nullptr);
    auto init = reinterpret_cast<Init_Color_Dll>(GetProcAddress(library, "InitColorDLL"));
    auto pick = reinterpret_cast<Do_Color_Dialog>(GetProcAddress(library, "DoColorDialog"));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(pick, nullptr);

    // Two scripted answers: a pick of index 10, then a cancel; a third call finds the queue empty.
    win::queue_actions({win::User_Action::pick_color(10), win::User_Action::cancel_color_picker()});
    init();
    // An arbitrary pointer value, used only to check that the call records the device context it
    // was given.
    auto* dc = reinterpret_cast<CDC*>(0x1000);
    EXPECT_EQ(pick(dc, 5, 256, 0, 0), 10);
    // The cancel returns the current index passed in, here 10.
    EXPECT_EQ(pick(dc, 10, 256, 0, 0), 10);  // cancelled: the index it opened with
    // With no action left, the call also returns its current index, and the script is marked as
    // run out.
    EXPECT_EQ(pick(nullptr, 7, 256, 0, 0), 7);  // nothing left to answer
    EXPECT_TRUE(win::script_ran_out());

    // Only the one `InitColorDLL` call counts as a preparation; dialog calls do not add to it.
    EXPECT_EQ(win::color_picker_preparations(), 1);
    const auto calls = win::color_picker_calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].device_context, dc);
    EXPECT_EQ(calls[0].current_index, 5);
    EXPECT_EQ(calls[0].color_count, 256);
    EXPECT_EQ(calls[0].first_reserved, 0);
    EXPECT_EQ(calls[0].second_reserved, 0);
    EXPECT_EQ(calls[0].answer, 10);
    EXPECT_TRUE(calls[0].answered_by_user);
    // The cancelled call is recorded as not answered by the user even though its returned value
    // equals the earlier pick.
    EXPECT_FALSE(calls[1].answered_by_user);
    FreeLibrary(library);
}

TEST_F(Color_Picker, AnIndexOutsideThePaletteDoesNotFit) {
    HMODULE library = LoadLibraryW(L"color.dll");
    auto pick = reinterpret_cast<Do_Color_Dialog>(GetProcAddress(library, "DoColorDialog"));
    ASSERT_NE(pick, nullptr);
    // With 256 colours the valid indices are 0 to 255, so 256 is one past the end.
    win::queue_actions({win::User_Action::pick_color(256)});
    // The bad pick is refused: the call returns the current index 3 and records a script failure
    // instead.
    EXPECT_EQ(pick(nullptr, 3, 256, 0, 0), 3);
    ASSERT_TRUE(win::script_failure());
    EXPECT_EQ(win::script_failure()->reason, L"the colour picker has no index 256 (0 to 255)");
    FreeLibrary(library);
}

// Libraries built without one export still load, and only the missing symbol resolves to null.
TEST_F(Color_Picker, ALibraryCanLackAnEntryPointOrBeMissing) {
    HMODULE without_init = LoadLibraryW(win::from_utf8(WITHOUT_INIT_PATH).c_str());
    ASSERT_NE(without_init, nullptr);
    EXPECT_EQ(GetProcAddress(without_init, "InitColorDLL"), nullptr);
    EXPECT_NE(GetProcAddress(without_init, "DoColorDialog"), nullptr);
    HMODULE without_dialog = LoadLibraryW(win::from_utf8(WITHOUT_DIALOG_PATH).c_str());
    ASSERT_NE(without_dialog, nullptr);
    EXPECT_NE(GetProcAddress(without_dialog, "InitColorDLL"), nullptr);
    EXPECT_EQ(GetProcAddress(without_dialog, "DoColorDialog"), nullptr);
    FreeLibrary(without_init);
    FreeLibrary(without_dialog);

    // An installation folder without the library makes the bare-name load fail with
    // module-not-found; TearDown restores the program path.
    Temporary_Folder empty_installation("color-picker");
    win::set_program_path((empty_installation.path / "plothost").wstring());
    EXPECT_EQ(LoadLibraryW(L"color.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
