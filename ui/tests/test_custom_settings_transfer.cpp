// Export and Import of the Advanced Definitions file, driven through the Custom Properties
// dialog: the file dialogs' settings, the refusals and their messages, and that a file copied
// onto itself, a huge, unreadable or short-reading file, or a path too long for the work
// buffers never loses the working file or writes where the user did not choose.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/file_dialogs.h"
#include "shared/custom_config_keys.h"
#include "tests/ends_in_time.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_text.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"

namespace fs = std::filesystem;
using win::User_Action;

namespace {

constexpr int ExportButton = 1034, ImportButton = 1033, GammaList = 1012, Bidirectional = 1028;

const std::wstring ErrorTitle = L"Custom Properties Error";
const std::wstring ExportNotAllowed =
    L"You cannot export until the Custom Properties settings have been set.\n\n"
    L"Push the OK button to close Custom Properties,\nthen re-open Custom Properties to export.";
const std::wstring FolderRefused = L"The selected folder cannot be used for export.";
const std::wstring WorkingFileRefused = L"You cannot import the selected file.";
const std::wstring WrongKind = L"You cannot import this kind of file.";
const std::wstring CannotRead = L"The selected file cannot be read.";
const std::wstring Incorrect = L"Contents of the selected file are incorrect.";

User_Action Cancel()
{
    return User_Action::press(win::Dialog_Key::cancel);
}

User_Action Choose(const fs::path& path)
{
    return User_Action::choose_file(path.wstring());
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class Custom_Settings_Transfer : public Custom_Settings_Test {
protected:
    void SetUp() override
    {
        Custom_Settings_Test::SetUp();
        declare_printer_items(0, 0);
        // The working file as the last OK wrote it.
        ASSERT_TRUE(run_dialog({User_Action::click(IDOK)}));
        accepted = working_file();
        ASSERT_FALSE(accepted.empty());
        fs::create_directory(elsewhere);
    }

    // The messages of the last run: their texts, each checked for the title, the flags and
    // the owner.
    std::vector<std::wstring> messages() const
    {
        std::vector<std::wstring> texts;
        for (const win::Shown_Message_Box& box : win::shown_message_boxes()) {
            EXPECT_EQ(box.caption, ErrorTitle);
            EXPECT_EQ(box.type, 0x10u);
            EXPECT_NE(box.owner, nullptr);
            texts.push_back(box.text);
        }
        return texts;
    }

    // Runs Export or Import with the file dialog's answer, answers the message when one is
    // expected, and closes the dialog with Cancel.
    void run_transfer(int button, const fs::path& chosen, bool message_expected)
    {
        std::vector<User_Action> actions{User_Action::click(button), Choose(chosen)};
        if (message_expected)
            actions.push_back(User_Action::answer_message_box(IDOK));
        actions.push_back(Cancel());
        ASSERT_FALSE(run_dialog(actions));
        EXPECT_FALSE(win::script_failure());
    }

    // A valid definitions text whose block for basic paper, 720 dpi, option 0 carries gamma
    // and bothway as given.
    static std::string text_with(int gamma, int bothway)
    {
        std::string text = DefaultFormText();
        const std::string first_720 = "<dpi720>\n      <blackink0>\n        <gamma>1</gamma><bothway>0</bothway>";
        const std::string replaced = "<dpi720>\n      <blackink0>\n        <gamma>" + std::to_string(gamma) +
                                     "</gamma><bothway>" + std::to_string(bothway) + "</bothway>";
        return ReplaceNth(text, first_720, replaced);
    }

    fs::path working_path() const { return m_temp.path / "orvel4850.px_"; }

    std::string accepted;
    fs::path elsewhere = m_temp.path / "elsewhere";
};

TEST_F(Custom_Settings_Transfer, ExportAfterCancelIsRefusedWithoutAFileDialog)
{
    ASSERT_FALSE(run_dialog({Cancel()}));
    ASSERT_FALSE(run_dialog({User_Action::click(ExportButton), User_Action::answer_message_box(IDOK), Cancel()}));
    EXPECT_EQ(messages(), std::vector<std::wstring>{ExportNotAllowed});
    EXPECT_TRUE(win::shown_file_dialogs().empty());
    EXPECT_FALSE(win::script_failure());
}

TEST_F(Custom_Settings_Transfer, ExportWritesTheWorkingFileUnderItsOwnNameIntoTheChosenFolder)
{
    run_transfer(ExportButton, elsewhere / "settings.txt", false);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(fs::exists(elsewhere / "settings.txt"), false);
    std::ifstream copy(elsewhere / "orvel4850.px_", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), accepted);

    const auto dialogs = win::shown_file_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const win::Shown_File_Dialog& d = dialogs[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.struct_size, sizeof(OPENFILENAMEW));
    EXPECT_EQ(d.default_extension, L"px_");
    EXPECT_EQ(d.initial_name, L"orvel4850.px_");
    EXPECT_EQ(d.flags, 6u);
    EXPECT_EQ(d.filter, (std::vector<std::wstring>{L"Advanced Definitions (orvel4850.px_)", L"*.px_"}));
    EXPECT_EQ(d.initial_folder, L"c:\\");
    EXPECT_EQ(d.title, L"Select Folder");
    // No owner of its own: the active window, the Custom Properties dialog.
    EXPECT_NE(d.owner, nullptr);
}

TEST_F(Custom_Settings_Transfer, ExportNeverEmptiesTheWorkingFile)
{
    fs::create_directory_symlink(m_temp.path, elsewhere / "link");
    struct Target {
        const char* name;
        fs::path chosen;
        std::vector<std::wstring> messages;
    };
    const Target targets[] = {
        // The working folder as typed in another case is still the working folder.
        {"other_case", fs::path(Upper(m_temp.path.string())) / "x.px_", {FolderRefused}},
        // Reached through "." or a link, the target is the working file itself: the copy is
        // refused by the system and the file stays whole.
        {"dot", m_temp.path / "." / "x.px_", {}},
        {"link", elsewhere / "link" / "x.px_", {}},
    };
    for (const Target& t : targets) {
        ExportAllowed = 1;
        run_transfer(ExportButton, t.chosen, !t.messages.empty());
        EXPECT_EQ(messages(), t.messages) << t.name;
        EXPECT_EQ(working_file(), accepted) << t.name;
    }
}

// An export made earlier into the chosen folder is replaced whole by the working file's
// bytes, also where a FIFO stands in its place (which must not make Export wait for a reader).
TEST_F(Custom_Settings_Transfer, ExportReplacesWhatStandsUnderTheNameInTheFolder)
{
    const fs::path exported = elsewhere / "orvel4850.px_";
    const std::function<void()> earlier[] = {
        [&] { std::ofstream(exported, std::ios::binary) << accepted << "and an older, longer tail"; },
        [&] { ASSERT_EQ(::mkfifo(exported.c_str(), 0600), 0); },
    };
    for (std::size_t i = 0; i < std::size(earlier); ++i) {
        SCOPED_TRACE(i);
        fs::remove(exported);
        earlier[i]();
        ExportAllowed = 1;  // the Cancel that closed the last dialog cleared it
        EXPECT_TRUE(ends_in_time([&] { run_transfer(ExportButton, elsewhere / "x.px_", false); }, exported.string()));
        EXPECT_TRUE(messages().empty());
        ASSERT_TRUE(fs::is_regular_file(exported));
        EXPECT_EQ(file_bytes(exported), accepted);
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    }
}

TEST_F(Custom_Settings_Transfer, ExportPathsLongerThanTheWorkBuffersWriteNothing)
{
    // A folder of 300 characters, in two levels since one name may not be that long.
    const fs::path deep = elsewhere / std::string(150, 'd') / std::string(150, 'e');
    fs::create_directories(deep);
    run_transfer(ExportButton, deep / "x.px_", true);
    EXPECT_EQ(messages(), std::vector<std::wstring>{FolderRefused});
    EXPECT_FALSE(fs::exists(deep / "orvel4850.px_"));
    // Nothing was written anywhere else either: no cut-down path.
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

TEST_F(Custom_Settings_Transfer, ImportLoadsTheChosenFileIntoTheSectionsAndTheWorkingFile)
{
    // The shown block (basic, 720, option 0) carries gamma 2 and bothway 0; the dialog opened
    // with bothway 1 checked.
    set_long(RASTER_KEYS_BIDIRECTIONAL.at_720, 1);
    const std::string imported = text_with(2, 0);
    std::ofstream(elsewhere / "ORVEL4850.PX_", std::ios::binary) << imported;
    ASSERT_TRUE(run_dialog({User_Action::click(ImportButton), Choose(elsewhere / "ORVEL4850.PX_"),
                            User_Action::click(IDOK)}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(control(controls, GammaList).selection, 2);
    EXPECT_EQ(control(controls, Bidirectional).check, BST_UNCHECKED);
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 2);
    EXPECT_EQ(item_value(RASTER_KEYS_BIDIRECTIONAL.at_720), 0);

    const auto dialogs = win::shown_file_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const win::Shown_File_Dialog& d = dialogs[0];
    EXPECT_FALSE(d.save);
    EXPECT_EQ(d.default_extension, L"px_");
    EXPECT_EQ(d.initial_name, L"*.px_");
    EXPECT_EQ(d.flags, 0x1004u);
    EXPECT_EQ(d.filter, (std::vector<std::wstring>{L"Advanced Definitions (orvel4850.px_)", L"*.px_"}));
    EXPECT_EQ(d.initial_folder, L"c:\\");
    EXPECT_EQ(d.title, L"Select Advanced Definitions File to Import");
}

TEST_F(Custom_Settings_Transfer, ABidirectionalValueOtherThan0Or1LeavesTheCheck)
{
    set_long(RASTER_KEYS_BIDIRECTIONAL.at_720, 1);
    std::ofstream(elsewhere / "orvel4850.px_", std::ios::binary) << text_with(2, 5);
    run_transfer(ImportButton, elsewhere / "orvel4850.px_", false);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(control(controls, GammaList).selection, 2);
    EXPECT_EQ(control(controls, Bidirectional).check, BST_CHECKED);
}

TEST_F(Custom_Settings_Transfer, ImportThenCancelLeavesTheImportedFileForTheNextOpening)
{
    const std::string imported = text_with(2, 0);
    std::ofstream(elsewhere / "orvel4850.px_", std::ios::binary) << imported;
    run_transfer(ImportButton, elsewhere / "orvel4850.px_", false);
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 0);  // Cancel wrote no item
    EXPECT_EQ(working_file(), imported);

    ASSERT_FALSE(run_dialog({Cancel()}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(std::string(DefinitionText), imported);
}

// Imports that are refused: the message, and the working file and sections untouched.
TEST_F(Custom_Settings_Transfer, RefusedImportsChangeNothing)
{
    const std::string valid = text_with(2, 0);
    std::ofstream(elsewhere / "old-orvel4850.px_", std::ios::binary) << valid;
    std::ofstream(elsewhere / "orvel4850.px_", std::ios::binary) << "";
    const fs::path folder_named_like_the_file = elsewhere / "unreadable" / "orvel4850.px_";
    fs::create_directories(folder_named_like_the_file);
    const fs::path huge = elsewhere / "huge" / "orvel4850.px_";
    fs::create_directories(huge.parent_path());
    std::ofstream(huge, std::ios::binary) << valid;
    fs::resize_file(huge, 0x1'0000'0000ull + valid.size());
    // A chosen path longer than the path buffer, in levels of short enough names.
    fs::path long_path = elsewhere;
    for (int level = 0; level < 5; ++level)
        long_path /= std::string(220, static_cast<char>('a' + level));
    fs::create_directories(long_path);
    long_path /= "orvel4850.px_";
    std::ofstream(long_path, std::ios::binary) << valid;

    struct Refusal {
        const char* name;
        fs::path chosen;
        std::wstring message;
    };
    // The working file named in capitals is the working file itself where names are compared
    // without regard to case; this file system tells them apart, so the name gets a file.
    const fs::path working_in_capitals = m_temp.path / "ORVEL4850.PX_";
    std::ofstream(working_in_capitals, std::ios::binary) << valid;

    std::vector<Refusal> refusals = {
        {"working_file", working_path(), WorkingFileRefused},
        {"working_file_in_capitals", working_in_capitals, WorkingFileRefused},
        {"other_name", elsewhere / "old-orvel4850.px_", WrongKind},
        {"empty", elsewhere / "orvel4850.px_", Incorrect},
        {"unreadable", folder_named_like_the_file, CannotRead},
        {"huge", huge, Incorrect},
        {"path_longer_than_its_buffer", long_path, CannotRead},
    };
    // A file that reads short of its size, as one that shrinks after its size was taken.
    struct stat info{};
    if (stat("/sys/devices/system/cpu/online", &info) == 0 && info.st_size > 64) {
        fs::create_directories(elsewhere / "short");
        fs::create_symlink("/sys/devices/system/cpu/online", elsewhere / "short" / "orvel4850.px_");
        refusals.push_back({"reads_short", elsewhere / "short" / "orvel4850.px_", CannotRead});
    }

    // The sections as every opening splits them from the working file.
    ASSERT_FALSE(run_dialog({Cancel()}));
    char sections_before[DefinitionSectionCount][DefinitionSectionCapacity];
    std::memcpy(sections_before, DefinitionSections, sizeof sections_before);
    for (const Refusal& r : refusals) {
        run_transfer(ImportButton, r.chosen, true);
        EXPECT_EQ(messages(), std::vector<std::wstring>{r.message}) << r.name;
        EXPECT_EQ(working_file(), accepted) << r.name;
        EXPECT_EQ(std::memcmp(sections_before, DefinitionSections, sizeof sections_before), 0) << r.name;
    }
}

// A FIFO or a device of the right name is no file to import: refused at once as unreadable,
// where opening a FIFO for reading would wait for a writer that never comes.
TEST_F(Custom_Settings_Transfer, ImportOfAFifoOrADeviceCannotBeRead)
{
    const fs::path fifo = elsewhere / "fifo" / "orvel4850.px_";
    const fs::path device = elsewhere / "device" / "orvel4850.px_";
    fs::create_directories(fifo.parent_path());
    fs::create_directories(device.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", device);
    for (const fs::path& chosen : {fifo, device}) {
        SCOPED_TRACE(chosen);
        EXPECT_TRUE(ends_in_time([&] { run_transfer(ImportButton, chosen, true); }, fifo.string()));
        EXPECT_EQ(messages(), std::vector<std::wstring>{CannotRead});
        EXPECT_EQ(working_file(), accepted);
    }
}

TEST_F(Custom_Settings_Transfer, ImportOfTheWorkingFileThroughADotLeavesItWhole)
{
    run_transfer(ImportButton, m_temp.path / "." / "orvel4850.px_", false);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(working_file(), accepted);
}

}  // namespace
