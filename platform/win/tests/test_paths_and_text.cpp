/*
 * Checks the Windows-style path, string and system helpers on this system: _wsplitpath_s,
 * _wcsicmp, _wmakepath_s, code page 1252 and UTF-8 conversion, GetVersionExW, GetTempPathW and the
 * quoting of texts for report lines. The temporary-path tests share the TempPath fixture. It
 * points the shared temp folder and the current folder at its own temporary folder, then puts
 * TMPDIR, the current folder and the shared folder back afterwards. Each of those tests can
 * therefore set or unset TMPDIR as it likes. The other tests are independent table checks that
 * share no state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <utility>

#include "tests/temporary_folder.h"

#include "platform/win/shown_text.h"
#include "platform/win/windows.h"

namespace {

// One row of the split table: a path and the four parts expected back, each an empty string when
// the path has no such part.
struct Split_Case {
    const wchar_t* path;
    const wchar_t* drive;
    const wchar_t* dir;
    const wchar_t* fname;
    const wchar_t* ext;
};

TEST(SplitPath, SplitsEitherSeparatorIntoDriveFolderNameAndExtension) {
    // Either separator counts, even mixed in one path; only a letter and a colon count as a drive;
    // the extension starts at the last dot of the final name, so the dot in the folder b.c is not
    // taken; a path ending in a separator has no name.
    const Split_Case cases[] = {
        {L"/opt/host/bin/plothost", L"", L"/opt/host/bin/", L"plothost", L""},
        {L"C:\\App\\host.exe", L"C:", L"\\App\\", L"host", L".exe"},
        {L"/a/b.c/name.tar.gz", L"", L"/a/b.c/", L"name.tar", L".gz"},
        {L"relative\\mixed/file.DRC", L"", L"relative\\mixed/", L"file", L".DRC"},
        {L"file", L"", L"", L"file", L""},
        {L"/trailing/", L"", L"/trailing/", L"", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        // drive needs only a letter, a colon and the zero, so 3 places.
        wchar_t drive[3], dir[256], fname[256], ext[256];
        ASSERT_EQ(_wsplitpath_s(c.path, drive, 3, dir, 256, fname, 256, ext, 256), 0) << c.path;
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, APartTooLongForItsBufferFailsAndClearsEveryPart) {
    wchar_t drive[3], dir[8], fname[256], ext[256];
    // "/a/much/longer/folder/" needs 22 characters and the zero, but dir has only 8 places, so
    // ERANGE is answered; the name is cleared too, though its buffer had room.
    EXPECT_EQ(_wsplitpath_s(L"/a/much/longer/folder/x.y", drive, 3, dir, 8, fname, 256, ext, 256), ERANGE);
    EXPECT_STREQ(dir, L"");
    EXPECT_STREQ(fname, L"");
}

TEST(SplitPath, NullPartsAreSkipped) {
    wchar_t fname[256];
    // A null part given with size 0 is skipped, so only the name is asked for.
    EXPECT_EQ(_wsplitpath_s(L"/x/y/z.dll", nullptr, 0, nullptr, 0, fname, 256, nullptr, 0), 0);
    EXPECT_STREQ(fname, L"z");
}

TEST(CompareWithoutCase, OnlyTheCaseOfAsciiLettersIsIgnored) {
    // Only the letters A to Z are folded to lower case before comparing; a string that is a prefix
    // of the other sorts first, and paths are compared as text, not resolved.
    EXPECT_EQ(_wcsicmp(L"/Tmp/ORVEL4850.PX_", L"/tmp/orvel4850.px_"), 0);
    EXPECT_EQ(_wcsicmp(L"", L""), 0);
    EXPECT_LT(_wcsicmp(L"/tmp/a", L"/TMP/B"), 0);
    EXPECT_GT(_wcsicmp(L"/tmp/ab", L"/tmp/A"), 0);
    EXPECT_LT(_wcsicmp(L"/tmp", L"/tmp/"), 0);
    // '_' lies between the upper and lower case letters: folding decides the order.
    EXPECT_GT(_wcsicmp(L"a", L"_"), 0);
    // Without folding, 'A' (0x41) would sort before '_' (0x5F); folded to 'a' (0x61) it sorts
    // after.
    EXPECT_GT(_wcsicmp(L"A", L"_"), 0);
    EXPECT_NE(_wcsicmp(L"/tmp/./", L"/tmp/"), 0);
}

// A folder without a trailing separator gets one, an extension without a dot gets one, and a
// folder or extension that already has them does not get a second one.
TEST(MakePath, PutsASeparatorAfterAFolderWithoutOneAndADotBeforeTheExtension) {
    wchar_t path[MAX_PATH];
    ASSERT_EQ(_wmakepath_s(path, MAX_PATH, L"", L"/drivers/en-US", L"moduleRes", L"dll"), 0);
    EXPECT_STREQ(path, L"/drivers/en-US/moduleRes.dll");
    ASSERT_EQ(_wmakepath_s(path, MAX_PATH, L"", L"/drivers/", L"moduleRes", L".dll"), 0);
    EXPECT_STREQ(path, L"/drivers/moduleRes.dll");
    wchar_t small[8];
    // "/drivers/moduleRes.dll" needs 22 characters and the zero, against 8 places, so ERANGE is
    // answered and the buffer is left empty.
    EXPECT_EQ(_wmakepath_s(small, 8, L"", L"/drivers/", L"moduleRes", L"dll"), ERANGE);
    EXPECT_STREQ(small, L"");
}

TEST(CodePage1252, MapsItsCharactersAndReplacesTheOthers) {
    const wchar_t text[] = L"A\u00e9\u20ac\u0101";  // A, e-acute, euro sign, a-macron (not in 1252)
    char out[8] = {};
    BOOL used_default = FALSE;
    // Passing length 4 leaves the wide string's zero out, so exactly 4 bytes come back and none of
    // them is a closing zero.
    ASSERT_EQ(WideCharToMultiByte(CP_1252, 0, text, 4, out, sizeof out, nullptr, &used_default), 4);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 'A');
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xE9);
    EXPECT_EQ(static_cast<unsigned char>(out[2]), 0x80);
    EXPECT_EQ(out[3], '?');
    EXPECT_TRUE(used_default);

    wchar_t back[8] = {};
    // Only the three bytes that had a mapping are turned back, and they give the first three
    // characters again.
    ASSERT_EQ(MultiByteToWideChar(CP_1252, 0, out, 3, back, 8), 3);
    EXPECT_EQ(std::wstring(back, 3), std::wstring(L"A\u00e9\u20ac"));
}

TEST(CodePage1252, AnswersTheSizeForAnEmptyBufferAndFailsOnATooSmallOne) {
    // With length -1 the closing zero is converted too, so "abc" needs 4 bytes; a null buffer of
    // size 0 only asks for that count.
    EXPECT_EQ(WideCharToMultiByte(CP_1252, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char out[2];
    EXPECT_EQ(WideCharToMultiByte(CP_1252, 0, L"abc", -1, out, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(Utf8, RoundTripsAndReplacesMalformedInput) {
    const std::wstring text = L"Gr\u00fc\u00dfe \u20ac \U0001F600";
    EXPECT_EQ(win::from_utf8(win::to_utf8(text)), text);
    // Malformed input is replaced rather than refused: a lead byte at the end, each byte of a cut
    // three-byte sequence and a byte that can never start one each become one U+FFFD, so
    // "\xE2\x82" gives two.
    EXPECT_EQ(win::from_utf8("a\xC3"), std::wstring(L"a\uFFFD"));
    EXPECT_EQ(win::from_utf8("\xE2\x82"), std::wstring(L"\uFFFD\uFFFD"));
    EXPECT_EQ(win::from_utf8("\xFF" "b"), std::wstring(L"\uFFFDb"));
}

TEST(SystemVersion, AnswersThePlatformIdOfTheNtFamily) {
    OSVERSIONINFOW info{};
    // The size field must be set before the call; 276 is accepted, while 4 is refused with FALSE.
    info.dwOSVersionInfoSize = 276;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, 2u);
    OSVERSIONINFOW too_small{};
    too_small.dwOSVersionInfoSize = 4;
    EXPECT_FALSE(GetVersionExW(&too_small));
}

// GetTempPathW with TMPDIR and the shared folder of the test's own, put back afterwards.
class TempPath : public ::testing::Test {
protected:
    void SetUp() override {
        // TMPDIR is saved only when it is set, so TearDown can tell unsetting it from putting back
        // a value.
        if (const char* tmpdir = std::getenv("TMPDIR"))
            m_saved_tmpdir = tmpdir;
        m_saved_folder = std::filesystem::current_path();
        ASSERT_FALSE(m_shared.path.empty());
        // The shared temp folder and the current folder both point at this test's temporary
        // folder, so the per-user folder and any relative TMPDIR end up inside it.
        win::set_shared_temp_folder(m_shared.path.string());
        std::filesystem::current_path(m_shared.path);
    }
    void TearDown() override {
        // The current folder leaves the temporary folder before the member that holds it is
        // destroyed; the shared folder goes back to /tmp, and TMPDIR is restored or removed.
        std::filesystem::current_path(m_saved_folder);
        win::set_shared_temp_folder("/tmp");
        if (m_saved_tmpdir)
            setenv("TMPDIR", m_saved_tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // The answer, or nothing when there is none.
    static std::optional<std::string> temp_path() {
        wchar_t buffer[1024];
        // GetTempPathW answers the number of characters written, without the zero, or 0 when it
        // refuses; 0 becomes nullopt.
        const DWORD length = GetTempPathW(1024, buffer);
        if (length == 0)
            return std::nullopt;
        return win::to_utf8(std::wstring(buffer, length));
    }
    // The per-user folder expected when TMPDIR is unset: the shared folder, then "win-temp-" and
    // the effective user id.
    std::string own_folder() const { return m_shared.path.string() + "/win-temp-" + std::to_string(geteuid()); }

    Temporary_Folder m_shared{"win-shared-temp"};

private:
    // Empty when TMPDIR was not set at the start.
    std::optional<std::string> m_saved_tmpdir;
    std::filesystem::path m_saved_folder;
};

// TMPDIR is answered as a full path ending with a separator; a relative one is taken from
// the current folder.
TEST_F(TempPath, TmpdirIsAnsweredAsAFullPath) {
    const std::string here = m_shared.path.string();
    // A relative TMPDIR is resolved against the current folder, which SetUp made the shared
    // folder, and its dot segments are removed; the trailing separator is added only when it is
    // missing.
    const std::pair<const char*, std::string> cases[] = {
        {"/var/tmp", "/var/tmp/"},
        {"/var/tmp/", "/var/tmp/"},
        {"rel", here + "/rel/"},
        {"./a/../b/", here + "/b/"},
    };
    for (const auto& [tmpdir, expected] : cases) {
        SCOPED_TRACE(tmpdir);
        setenv("TMPDIR", tmpdir, 1);
        EXPECT_EQ(temp_path(), expected);
    }
    setenv("TMPDIR", "/var/tmp", 1);
    wchar_t small[4];
    EXPECT_EQ(GetTempPathW(4, small), 10u);  // "/var/tmp/" wants 10 characters
}

// Without TMPDIR: the user's own folder, made private on first use, never the shared one.
TEST_F(TempPath, WithoutTmpdirTheUsersOwnPrivateFolder) {
    unsetenv("TMPDIR");
    EXPECT_EQ(temp_path(), own_folder() + "/");
    // lstat, not stat, so a link standing in that place cannot pass for a folder.
    struct stat info{};
    ASSERT_EQ(::lstat(own_folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may read, write or enter the folder, and the owner is the effective user.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(temp_path(), own_folder() + "/");  // found again
}

// Where the user's folder should be, anything but a private folder of the user's is refused:
// a link planted by someone else, a file, a folder that others may enter.
TEST_F(TempPath, ThePlaceTakenByAnythingElseIsRefused) {
    unsetenv("TMPDIR");
    const std::filesystem::path elsewhere = m_shared.path / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    // The link's target is itself private to the user, so a link is refused for being a link and
    // not for where it points.
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
    // Four ways of taking the place: a link to another folder, a plain file, a folder others may
    // read and enter, and a private folder later opened to everyone.
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_directory_symlink(elsewhere, own_folder()); },
        [&] { std::ofstream(own_folder()) << "a file"; },
        [&] { ::mkdir(own_folder().c_str(), 0755); },
        [&] { ::mkdir(own_folder().c_str(), 0700); ::chmod(own_folder().c_str(), 0777); },
    };
    for (std::size_t i = 0; i < std::size(plants); ++i) {
        SCOPED_TRACE(i);
        // Clears the place before each plant; remove deletes a link itself, not its target, so
        // elsewhere keeps its contents.
        std::filesystem::remove(own_folder());
        plants[i]();
        EXPECT_EQ(temp_path(), std::nullopt);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // Nothing was created through the planted link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace

namespace {

// Texts shown in a report line: nothing of theirs cuts or splits the line, and a long one is
// cut with its length.
TEST(ShownText, EscapesWhatWouldBreakALineAndCutsLongTexts) {
    struct Case {
        std::wstring text;
        std::wstring shown;
    };
    const Case cases[] = {
        {L"Defaults will be used.", L"\"Defaults will be used.\""},
        {L"", L"\"\""},
        {L"say \"hi\" \\ there", L"\"say \\\"hi\\\" \\\\ there\""},
        {std::wstring(L"a\0b", 3), L"\"a\\u0000b\""},
        {L"one\ntwo\r\tthree\b\f", L"\"one\\ntwo\\r\\tthree\\b\\f\""},
        {L"\x01\x1b[31m\x7f\x9b", L"\"\\u0001\\u001B[31m\\u007F\\u009B\""},
        {L"line\x2028para\x2029", L"\"line\\u2028para\\u2029\""},
        {L"\xD800 \x110000", L"\"\\uD800 \\uFFFD\""},
        {L"Größe €", L"\"Größe €\""},
        {std::wstring(160, L'a'), L"\"" + std::wstring(160, L'a') + L"\""},
        {std::wstring(161, L'a'), L"\"" + std::wstring(160, L'a') + L"...\" (161 characters)"},
        {std::wstring(1048576, L'a'), L"\"" + std::wstring(160, L'a') + L"...\" (1048576 characters)"},
        // The bound counts the escapes: no escape is cut in half.
        {std::wstring(100, L'\0'), L"\"" + [] {
             // 26 escapes of 6 characters make 156; a 27th would need 162, past the bound of 160,
             // so the cut comes after 26 whole escapes.
             std::wstring escapes;
             for (int i = 0; i < 26; ++i)
                 escapes += L"\\u0000";
             return escapes;
         }() + L"...\" (100 characters)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::shown_text(c.text), c.shown) << win::to_utf8(c.shown);
    }
    // The UTF-8 form escapes the same way and keeps a valid two-byte sequence as its own bytes.
    EXPECT_EQ(win::shown_utf8_text(std::string("a\0\n\xC3\xA9", 5)), "\"a\\u0000\\n\xC3\xA9\"");
}

}  // namespace
