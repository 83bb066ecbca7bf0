// The working definitions file against what other programs and the system may do meanwhile:
// a FIFO or a link planted where it lives, a disk that fills up while it is written, and two
// programs that open the dialog at the same time. None of them may hang the dialog, write
// anywhere but the working file, or cost the user the settings the file holds.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/custom_config_keys.h"
#include "tests/ends_in_time.h"
#include "tests/file_size_limit.h"
#include "ui/custom_settings_state.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"

namespace fs = std::filesystem;
using win::User_Action;

namespace {

const std::wstring DAMAGED_TEXT = L"The contents of the definition file are incorrect.\nDefaults will be used.";

std::string golden(const char* name) { return GoldenFormText(name); }

std::vector<std::string> folder_entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Working_File : public Custom_Settings_Test {
protected:
    void SetUp() override
    {
        Custom_Settings_Test::SetUp();
        declare_printer_items();
        set_res_color_mem(256, 720.0f);
    }
    void TearDown() override
    {
        win::set_shared_temp_folder("/tmp");
        Custom_Settings_Test::TearDown();
    }

    fs::path working_path() const { return m_temp.path / "orvel4850.px_"; }

    // Opens the dialog and presses OK again and again for `duration` in a process of its own;
    // it ends with 0 when no opening ever found the working file damaged, 1 when one did.
    pid_t start_program_accepting(std::chrono::seconds duration)
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        int damaged = 0;
        for (const auto end = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < end;) {
            run_dialog({User_Action::click(IDOK)});
            for (const win::Shown_Message_Box& box : win::shown_message_boxes())
                damaged += box.text == DAMAGED_TEXT ? 1 : 0;
        }
        _exit(damaged == 0 ? 0 : 1);
    }
};

// Not openable as a file: the defaults take its place without a message, at once.
TEST_F(Working_File, AFifoInItsPlaceIsNotWaitedForAndTheDefaultsReplaceIt)
{
    ASSERT_EQ(::mkfifo(working_path().c_str(), 0600), 0);
    EXPECT_TRUE(ends_in_time([&] { run_dialog({}); }, working_path().string()));
    EXPECT_TRUE(win::shown_message_boxes().empty());
    ASSERT_TRUE(fs::is_regular_file(working_path()));
    EXPECT_EQ(working_file(), golden("default-form.px_"));
}

// Without TMPDIR the working file lives in the user's own temp folder: a link that someone
// planted under its name in the folder every user shares is never written through.
TEST_F(Working_File, ALinkPlantedInTheSharedTempFolderIsNotWrittenThrough)
{
    const fs::path shared = m_temp.path / "shared";
    fs::create_directory(shared);
    const fs::path victim = m_temp.path / "victim";
    std::ofstream(victim) << "someone's file";
    fs::create_symlink(victim, shared / "orvel4850.px_");
    fs::create_symlink(m_temp.path / "created-through-link", shared / "dangling");
    win::set_shared_temp_folder(shared.string());
    unsetenv("TMPDIR");

    EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    EXPECT_EQ(file_bytes(victim), "someone's file");
    const fs::path own = shared / ("win-temp-" + std::to_string(geteuid()));
    EXPECT_EQ(std::wstring(DefinitionFilePath), (own / "orvel4850.px_").wstring());
    EXPECT_TRUE(fs::is_regular_file(own / "orvel4850.px_"));
    EXPECT_EQ(folder_entries(shared), (std::vector<std::string>{"dangling", "orvel4850.px_", own.filename().string()}));
}

// A link in the working file's place is replaced by the file, whether it leads to a valid
// definitions file (read, then replaced at OK) or nowhere (replaced by the defaults at
// opening); what it led to is never written.
TEST_F(Working_File, ALinkInItsPlaceIsReplacedNotWrittenThrough)
{
    struct Case {
        const char* name;
        bool target_exists;
    };
    for (const Case c : {Case{"to a valid file", true}, Case{"dangling", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path target = m_temp.path / "elsewhere.px_";
        fs::remove(target);
        fs::remove(working_path());
        if (c.target_exists)
            std::ofstream(target, std::ios::binary) << golden("default-form.px_");
        fs::create_symlink(target, working_path());

        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
        EXPECT_TRUE(win::shown_message_boxes().empty());
        EXPECT_FALSE(fs::is_symlink(working_path()));
        EXPECT_EQ(fs::exists(target), c.target_exists);
        if (c.target_exists) {
            EXPECT_EQ(file_bytes(target), golden("default-form.px_"));
        }
    }
}

// A write that fails part-way, as on a full disk, leaves the earlier file whole: OK still
// ends the dialog without a message, and the next opening reads the earlier settings
// silently. An opening that cannot write the defaults leaves no part of them behind.
TEST_F(Working_File, AFailedWriteLeavesTheEarlierFileWhole)
{
    const std::string earlier = ReplaceNth(golden("accepting-form.px_"), "<inkdensity>0</inkdensity>",
                                           "<inkdensity>33</inkdensity>", 10);
    write_working_file(earlier);
    set_long(RASTER_KEYS_GAMMA.at_720, 2);
    {
        File_Size_Limit full_disk(16384);  // of the 17,441 bytes of the accepting form
        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    }
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 2);
    EXPECT_EQ(working_file(), earlier);
    EXPECT_EQ(folder_entries(m_temp.path), std::vector<std::string>{"orvel4850.px_"});
    run_dialog({});
    EXPECT_TRUE(win::shown_message_boxes().empty());

    fs::remove(working_path());
    {
        File_Size_Limit full_disk(16384);  // of the 17,477 bytes of the default form
        run_dialog({});
    }
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_TRUE(folder_entries(m_temp.path).empty());
}

// Two programs that open the dialog and press OK at the same time: neither ever reads a part
// of the other's text, so neither reports the file damaged, and the text that both accepted
// is what the file holds at the end.
TEST_F(Working_File, TwoProgramsAcceptingAtOnceNeverSeeAPart)
{
    write_working_file(
        ReplaceNth(golden("accepting-form.px_"), "<inkdensity>0</inkdensity>", "<inkdensity>33</inkdensity>", 10));
    ASSERT_TRUE(run_dialog({User_Action::click(IDOK)}));
    const std::string accepted = working_file();
    ASSERT_NE(accepted.find("<inkdensity>33</inkdensity>"), std::string::npos);

    const pid_t programs[] = {start_program_accepting(std::chrono::seconds(3)),
                              start_program_accepting(std::chrono::seconds(3))};
    for (const pid_t program : programs) {
        int status = -1;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program found the working file damaged";
    }
    EXPECT_EQ(working_file(), accepted);
    EXPECT_EQ(folder_entries(m_temp.path), std::vector<std::string>{"orvel4850.px_"});
}

}  // namespace
