#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "platform/win/user_actions.h"
#include "ui/custom_settings_state.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

std::string golden(const char* name) { return GoldenFormText(name); }

// The Custom Properties dialog of a generation-10 or -11 build: the working definitions file
// lives in the driver module's own folder, not in the temp folder.
class Custom_Settings_Edition : public Custom_Settings_Test {
protected:
    static fs::path module_folder(const Driver_Install& install) {
        return fs::path(install.driver_path()).parent_path();
    }
};

TEST_F(Custom_Settings_Edition, KeepsItsWorkingFileBesideTheModule) {
    ASSERT_STRNE(raster_edition::current().release, "12");
    declare_printer_items();
    const fs::path folder = module_folder(*m_install);
    EXPECT_FALSE(run_dialog({}));
    EXPECT_EQ(std::wstring(DefinitionFolder), folder.wstring() + L"/");
    EXPECT_EQ(std::wstring(DefinitionFilePath), (folder / "orvel4850.px_").wstring());
    EXPECT_EQ(file_bytes(folder / "orvel4850.px_"), golden("default-form.px_"));
    EXPECT_FALSE(fs::exists(m_temp.path / "orvel4850.px_")) << "nothing in the temp folder";

    // A valid file there is read, and kept as it is.
    std::ofstream(folder / "orvel4850.px_", std::ios::binary) << golden("accepting-form.px_");
    run_dialog({});
    EXPECT_EQ(DefinitionTextValid, 1);
    EXPECT_EQ(file_bytes(folder / "orvel4850.px_"), golden("accepting-form.px_"));
}

// The same driver module in another folder finds no working file there and starts from the
// defaults; the first folder's file stays as it was.
TEST_F(Custom_Settings_Edition, AModuleMovedToAnotherFolderStartsFromTheDefaults) {
    declare_printer_items();
    const fs::path first = module_folder(*m_install);
    std::ofstream(first / "orvel4850.px_", std::ios::binary) << golden("accepting-form.px_");
    {
        const Driver_Install moved;
        const fs::path second = module_folder(moved);
        ASSERT_NE(second, first);
        run_dialog({});
        EXPECT_EQ(DefinitionTextValid, 0);
        EXPECT_EQ(std::wstring(DefinitionFilePath), (second / "orvel4850.px_").wstring());
        EXPECT_EQ(file_bytes(second / "orvel4850.px_"), golden("default-form.px_"));
    }
    EXPECT_EQ(file_bytes(first / "orvel4850.px_"), golden("accepting-form.px_"));
}

constexpr int EXPORT_BUTTON = 1034, IMPORT_BUTTON = 1033;

std::vector<std::wstring> shown_box_texts() {
    std::vector<std::wstring> texts;
    for (const win::Shown_Message_Box& box : win::shown_message_boxes())
        texts.push_back(box.text);
    return texts;
}

// Export refuses the module's folder, which holds the working file, and copies into any
// other, the temp folder included.
TEST_F(Custom_Settings_Edition, ExportRefusesTheModulesFolderAndCopiesIntoTheTempFolder) {
    declare_printer_items();
    const fs::path folder = module_folder(*m_install);
    ExportAllowed = 1;
    EXPECT_FALSE(run_dialog({win::User_Action::click(EXPORT_BUTTON),
                             win::User_Action::choose_file((folder / "orvel4850.px_").wstring()),
                             win::User_Action::answer_message_box(IDOK)}));
    EXPECT_EQ(shown_box_texts(), std::vector<std::wstring>{L"The selected folder cannot be used for export."});
    EXPECT_EQ(file_bytes(folder / "orvel4850.px_"), golden("default-form.px_"));

    ExportAllowed = 1;
    EXPECT_FALSE(run_dialog({win::User_Action::click(EXPORT_BUTTON),
                             win::User_Action::choose_file((m_temp.path / "exported.px_").wstring())}));
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_EQ(file_bytes(m_temp.path / "orvel4850.px_"), golden("default-form.px_"));
}

// The working file in the module's folder cannot be imported onto itself.
TEST_F(Custom_Settings_Edition, ImportRefusesTheWorkingFileItself) {
    declare_printer_items();
    const fs::path folder = module_folder(*m_install);
    EXPECT_FALSE(run_dialog({win::User_Action::click(IMPORT_BUTTON),
                             win::User_Action::choose_file((folder / "orvel4850.px_").wstring()),
                             win::User_Action::answer_message_box(IDOK)}));
    EXPECT_EQ(shown_box_texts(), std::vector<std::wstring>{L"You cannot import the selected file."});
    EXPECT_EQ(file_bytes(folder / "orvel4850.px_"), golden("default-form.px_"));
}

}  // namespace
