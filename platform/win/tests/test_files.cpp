/*
 * Tests the Win32 file calls in win:: against real POSIX files kept in a fresh temporary folder,
 * which SetUp makes for each test and TearDown removes with everything in it. Results are checked
 * with std::filesystem and std streams rather than through the same calls, so each claim rests on
 * what is on disk. Calls that could block on a FIFO run inside ends_in_time, and File_Size_Limit
 * makes writes fail as a full disk would. The lock conflict and file observers are process-wide
 * hooks, so every test that sets one puts back an empty or the previous observer before it
 * returns.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <vector>

#include "platform/win/windows.h"
#include "tests/ends_in_time.h"
#include "tests/file_size_limit.h"

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's inside this array, so it has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/win-files-XXXXXX";
        folder = mkdtemp(pattern);
    }
    // remove_all also takes the FIFOs and symbolic links the tests leave; a link is removed
    // without touching what it points to.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Builds the wide path that the Win32 calls take from a UTF-8 name inside the test folder.
    std::wstring path(const char* name) const { return win::from_utf8(folder + "/" + name); }
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    static std::string read_file(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder;
};

TEST_F(Files, WriteThenReadBackWithSizeAndSeek) {
    HANDLE file = CreateFileW(path("a.txt").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    // SetFilePointer answers the new position, here 6, just before "world".
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");  // a short read at the end is success
    // A read at the end of the file still succeeds, with a count of 0.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, DispositionsFollowTheSystem) {
    EXPECT_EQ(CreateFileW(path("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE created = CreateFileW(path("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    EXPECT_EQ(CreateFileW(path("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // OPEN_EXISTING on the folder itself must fail, since only files open.
    EXPECT_EQ(CreateFileW(win::from_utf8(folder).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);  // a folder is not a file
}

TEST_F(Files, StaleAndForeignHandlesAreRefused) {
    int not_a_file = 0;
    DWORD n = 0;
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &n, nullptr));
    // The address of an int was never handed out as a handle, so it is refused like
    // INVALID_HANDLE_VALUE.
    EXPECT_FALSE(WriteFile(&not_a_file, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(nullptr));
}

// Every call on a handle that has been closed fails with the invalid-handle error and
// touches no file, also when other files were opened since.
TEST_F(Files, EveryCallOnAClosedHandleFailsAsInvalid) {
    HANDLE closed = CreateFileW(path("b").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(closed, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(closed));
    // Opening another file after the close checks that the stale handle does not come to stand for
    // the new file.
    HANDLE other = CreateFileW(path("c").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);

    char buffer[4] = {};
    // n starts at 7 so the checks that it is 0 prove that a failing read or write resets the
    // count.
    DWORD n = 7;
    LONG high = 0;
    // A zeroed OVERLAPPED asks for a lock from offset 0.
    OVERLAPPED where{};
    const struct {
        const char* call;
        std::function<bool()> fails;
    } calls[] = {
        {"ReadFile", [&] { return !ReadFile(closed, buffer, sizeof buffer, &n, nullptr) && n == 0; }},
        {"WriteFile", [&] { return !WriteFile(closed, "data", 4, &n, nullptr) && n == 0; }},
        {"GetFileSize", [&] { return GetFileSize(closed, nullptr) == INVALID_FILE_SIZE; }},
        {"SetFilePointer", [&] { return SetFilePointer(closed, 0, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER; }},
        {"SetEndOfFile", [&] { return !SetEndOfFile(closed); }},
        {"LockFileEx", [&] { return !LockFileEx(closed, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where); }},
        {"CloseHandle", [&] { return !CloseHandle(closed); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        // The last error is cleared before each call, so the ERROR_INVALID_HANDLE checked
        // afterwards can only come from that call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // File b stays empty: the refused WriteFile wrote nothing.
    EXPECT_EQ(std::filesystem::file_size(folder + "/b"), 0u);
    EXPECT_EQ(GetFileSize(other, nullptr), 0u) << "the open file is untouched";
    EXPECT_TRUE(CloseHandle(other));
}

TEST_F(Files, EndOfFileCutsAtThePointer) {
    HANDLE file = CreateFileW(path("e").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    ASSERT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    // With the pointer at 4, the ten bytes are cut to "0123".
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);
    CloseHandle(file);
}

// Sizes and positions past 4 GiB take the high word in both directions (a sparse file: no
// disk space is used).
TEST_F(Files, SizeAndPointerPastFourGibibytesUseTheHighWord) {
    HANDLE file = CreateFileW(path("large").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // resize_file makes the file 4 GiB + 10 bytes long without writing them.
    std::filesystem::resize_file(folder + "/large", (std::uint64_t{1} << 32) + 10);  // 4 GiB + 10
    DWORD size_high = 0;
    // The size splits into a low word 10 and a high word 1.
    EXPECT_EQ(GetFileSize(file, &size_high), 10u);
    EXPECT_EQ(size_high, 1u);

    // A high word of 1 with a low word of 4 asks for the position 4 GiB + 4; the high word is
    // written back.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 4, &high, FILE_BEGIN), 4u);  // 4 GiB + 4
    EXPECT_EQ(high, 1);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "z", 1, &written, nullptr));
    std::ifstream in(folder + "/large", std::ios::binary);
    in.seekg(static_cast<std::streamoff>((std::uint64_t{1} << 32) + 4));
    EXPECT_EQ(in.get(), 'z');
    high = 0;
    // Moving by 0 from FILE_CURRENT reads the position: after the one-byte write it is 4 GiB + 5,
    // low word 5, high word 1; high is set to 0 first so the 1 has to come from the call.
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 5u);
    EXPECT_EQ(high, 1) << "the position's high word";
    CloseHandle(file);
}

// Two handles of one file, as two jobs would hold them: an exclusive lock of one refuses the
// other's until it is released or its handle closed.
TEST_F(Files, ExclusiveLockRefusesAnotherHandleUntilReleased) {
    // Both handles allow shared reading and writing, so the second open succeeds, and OPEN_ALWAYS
    // creates the file the first time.
    const auto open = [&] {
        return CreateFileW(path("lock").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, 0, nullptr);
    };
    HANDLE first = open(), second = open();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    // FAIL_IMMEDIATELY makes a refused lock return at once rather than wait for the holder.
    const DWORD now = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
    // Offset 0 and a length of MAXDWORD in both words cover the whole file.
    ASSERT_TRUE(LockFileEx(first, now, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_FALSE(LockFileEx(second, now, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    ASSERT_TRUE(UnlockFileEx(first, 0, MAXDWORD, MAXDWORD, &whole));
    ASSERT_TRUE(LockFileEx(second, now, 0, MAXDWORD, MAXDWORD, &whole));
    // Once second holds the lock, the refusal goes the other way.
    EXPECT_FALSE(LockFileEx(first, now, 0, MAXDWORD, MAXDWORD, &whole));
    CloseHandle(second);
    EXPECT_TRUE(LockFileEx(first, now, 0, MAXDWORD, MAXDWORD, &whole)) << "closing a handle releases its locks";
    CloseHandle(first);
}

// The observer hears of each lock held through another handle, with the path the file was
// opened by, whether the lock is refused at once or waited for; a lock that is free is not told.
TEST_F(Files, ALockHeldThroughAnotherHandleIsToldToTheObserver) {
    const auto open = [&] {
        return CreateFileW(path("held").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, 0, nullptr);
    };
    std::vector<std::wstring> told;
    // The observer gets the wide path as the file was opened, which is compared with path("held")
    // below.
    win::set_lock_conflict_observer([&told](const std::wstring& file) { told.push_back(file); });
    HANDLE first = open(), second = open();
    OVERLAPPED whole{};
    const DWORD now = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
    ASSERT_TRUE(LockFileEx(first, now, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_TRUE(told.empty()) << "a free lock was told";
    EXPECT_FALSE(LockFileEx(second, now, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    // The refusal is told exactly once, and the free lock taken before it is not told at all.
    EXPECT_EQ(told, std::vector<std::wstring>{path("held")});

    // A waiting lock is told before it waits: the holder lets go from the observer.
    told.clear();
    // Because the conflict is told before the wait, releasing first's lock here lets the waiting
    // lock below succeed instead of hanging.
    win::set_lock_conflict_observer([&](const std::wstring& file) {
        told.push_back(file);
        UnlockFileEx(first, 0, MAXDWORD, MAXDWORD, &whole);
    });
    // No FAIL_IMMEDIATELY: this lock would wait if the observer did not release first's lock.
    EXPECT_TRUE(LockFileEx(second, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_EQ(told, std::vector<std::wstring>{path("held")});
    // An empty function removes the observer, which captures this test's locals by reference.
    win::set_lock_conflict_observer({});
    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(Files, AFullDiskIsAFailedWriteWithTheCountWritten) {
    HANDLE full = CreateFileW(L"/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Systems without /dev/full skip the test rather than fail it.
    if (full == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no /dev/full";
    // Starts at 99 so the check that it is 0 proves the failing write set the count.
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(full, "data", 4, &written, nullptr));
    EXPECT_EQ(written, 0u);
    // The system's write error comes back as ERROR_WRITE_FAULT.
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    CloseHandle(full);
}

TEST_F(Files, CopyKeepsTheBytesAndHonoursFailIfExists) {
    HANDLE file = CreateFileW(path("src").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string big(200000, 'q');
    DWORD written = 0;
    WriteFile(file, big.data(), static_cast<DWORD>(big.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(CopyFileW(path("src").c_str(), path("dst").c_str(), TRUE));
    EXPECT_EQ(std::filesystem::file_size(folder + "/dst"), big.size());
    // With fail-if-exists TRUE the copy is refused, because dst already exists.
    EXPECT_FALSE(CopyFileW(path("src").c_str(), path("dst").c_str(), TRUE));
    // With FALSE the same copy overwrites dst.
    EXPECT_TRUE(CopyFileW(path("src").c_str(), path("dst").c_str(), FALSE));
    // A missing source fails and leaves no dst2 behind.
    EXPECT_FALSE(CopyFileW(path("absent").c_str(), path("dst2").c_str(), FALSE));
    EXPECT_FALSE(std::filesystem::exists(folder + "/dst2"));
}

// The same file reached through "./" or a symbolic link: the copy is refused as the system
// refuses it (a sharing violation) and the file keeps its bytes.
TEST_F(Files, CopyOntoTheSourceItselfIsRefusedAndKeepsTheFile) {
    // "the definitions" is 15 bytes; the size checked below has to stay 15.
    std::ofstream(folder + "/defs.px_") << "the definitions";
    std::filesystem::create_symlink(folder + "/defs.px_", folder + "/link.px_");
    // Both names reach the source file itself: one through "./", one through a symbolic link.
    const std::string targets[] = {folder + "/./defs.px_", folder + "/link.px_"};
    for (const std::string& target : targets) {
        for (BOOL fail_if_exists : {FALSE, TRUE}) {
            SCOPED_TRACE(target + (fail_if_exists ? " fail if exists" : ""));
            EXPECT_FALSE(CopyFileW(path("defs.px_").c_str(), win::from_utf8(target).c_str(), fail_if_exists));
            // With fail-if-exists the existing target is refused first with ERROR_FILE_EXISTS;
            // without it the copy is refused as a sharing violation.
            EXPECT_EQ(GetLastError(), fail_if_exists ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
            EXPECT_EQ(std::filesystem::file_size(folder + "/defs.px_"), 15u);
        }
    }
}

// Opening never waits for the other end of a FIFO, as the system never waits for a pipe's
// server: for reading it opens at once, for writing without a reader it fails at once.
TEST_F(Files, OpeningAFifoNeverWaitsForItsPeer) {
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // write_end starts as null, so its check against INVALID_HANDLE_VALUE proves that the open ran
    // and failed.
    HANDLE read_end = INVALID_HANDLE_VALUE, write_end = nullptr;
    DWORD write_error = ERROR_SUCCESS;  // the last error belongs to the thread that opened
    // The open has to return in time; an open that waited for a writer would fail this check.
    EXPECT_TRUE(ends_in_time([&] {
        read_end = CreateFileW(path("fifo").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }, fifo));
    ASSERT_NE(read_end, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(read_end), FILE_TYPE_PIPE);
    CloseHandle(read_end);
    // With no reader the write open fails at once, with ERROR_PIPE_NOT_CONNECTED.
    EXPECT_TRUE(ends_in_time([&] {
        write_end = CreateFileW(path("fifo").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        write_error = GetLastError();
    }, fifo));
    EXPECT_EQ(write_end, INVALID_HANDLE_VALUE);
    EXPECT_EQ(write_error, ERROR_PIPE_NOT_CONNECTED);
}

TEST_F(Files, TypesTellFilesDevicesAndPipes) {
    HANDLE file = CreateFileW(path("file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    HANDLE device = CreateFileW(L"/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(file), FILE_TYPE_DISK);
    EXPECT_EQ(GetFileType(device), FILE_TYPE_CHAR);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(FlushFileBuffers(device));
    CloseHandle(file);
    CloseHandle(device);
    // A closed handle has the type FILE_TYPE_UNKNOWN and sets ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetFileType(file), FILE_TYPE_UNKNOWN);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FlushFileBuffers(file));
}

// A copy never waits for a FIFO's peer and never takes a pipe for a file, either way.
TEST_F(Files, CopyRefusesFifosWithoutWaiting) {
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder + "/file") << "bytes";
    // Both start as TRUE, so the FALSE checks prove that each copy ran and failed.
    BOOL from_fifo = TRUE, into_fifo = TRUE;
    EXPECT_TRUE(ends_in_time([&] { from_fifo = CopyFileW(path("fifo").c_str(), path("copy").c_str(), FALSE); }, fifo));
    EXPECT_TRUE(ends_in_time([&] { into_fifo = CopyFileW(path("file").c_str(), path("fifo").c_str(), FALSE); }, fifo));
    EXPECT_FALSE(from_fifo);
    EXPECT_FALSE(into_fifo);
    // The copy out of the FIFO leaves no target file.
    EXPECT_FALSE(std::filesystem::exists(folder + "/copy"));
}

TEST_F(Files, MoveReplacesOnlyWhenAskedAndNeverAFolder) {
    std::ofstream(folder + "/new") << "new";
    std::ofstream(folder + "/old") << "old";
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused with ERROR_ALREADY_EXISTS,
    // and old keeps its bytes.
    EXPECT_FALSE(MoveFileExW(path("new").c_str(), path("old").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(read_file(folder + "/old"), "old");

    EXPECT_TRUE(MoveFileExW(path("new").c_str(), path("old").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(read_file(folder + "/old"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder + "/new"));

    EXPECT_TRUE(MoveFileExW(path("old").c_str(), path("moved").c_str(), 0));
    std::filesystem::create_directory(folder + "/sub");
    // Even with MOVEFILE_REPLACE_EXISTING a folder is never replaced; the error is
    // ERROR_ACCESS_DENIED.
    EXPECT_FALSE(MoveFileExW(path("moved").c_str(), path("sub").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(MoveFileExW(path("absent").c_str(), path("other").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A link at the target is replaced by the file; what it pointed to stays as it was.
TEST_F(Files, MoveReplacesALinkInsteadOfWritingThroughIt) {
    std::ofstream(folder + "/victim") << "someone's";
    std::ofstream(folder + "/new") << "new";
    std::filesystem::create_symlink(folder + "/victim", folder + "/target");
    // The link named target is replaced by the file itself rather than written through.
    ASSERT_TRUE(MoveFileExW(path("new").c_str(), path("target").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/target"));
    EXPECT_EQ(read_file(folder + "/target"), "new");
    EXPECT_EQ(read_file(folder + "/victim"), "someone's");
}

// What an observer of the file calls is told: the files opened (also those that fail), the
// files written once closed, moved, copied and deleted, and the reason of each failure.
TEST_F(Files, AnObserverIsToldWhatTheFileCallsDid) {
    std::vector<std::string> told;
    win::File_Observer previous = win::set_file_observer([&](const win::File_Event& event) {
        // Indexed by the event kind's integer value, so this order has to match the order of the
        // kinds in win::File_Event.
        static const char* const kinds[] = {"opened", "written", "moved", "copied", "deleted", "failed"};
        std::string line = kinds[static_cast<int>(event.kind)];
        // Only the file name is kept, so the lines do not depend on the temporary folder.
        line += " " + std::filesystem::path(win::to_utf8(event.path)).filename().string();
        if (!event.source.empty())
            line += " from " + std::filesystem::path(win::to_utf8(event.source)).filename().string();
        if (event.for_writing)
            line += " for writing";
        if (!event.reason.empty())
            line += ": " + event.reason;
        told.push_back(line);
    });
    // A failed open is told with the system's error text as its reason.
    CreateFileW(path("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE file = CreateFileW(path("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "bytes", 5, &written, nullptr);
    // The write is told when the handle is closed, not at WriteFile.
    CloseHandle(file);
    HANDLE reader = CreateFileW(path("new").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    CloseHandle(reader);  // read only: nothing written
    CopyFileW(path("new").c_str(), path("copy").c_str(), FALSE);
    MoveFileExW(path("copy").c_str(), path("moved").c_str(), MOVEFILE_REPLACE_EXISTING);
    // A move of a missing source is told as a failure against the target, marked for writing.
    MoveFileExW(path("absent").c_str(), path("moved").c_str(), MOVEFILE_REPLACE_EXISTING);
    // A failed copy is likewise told against its target, copy.
    CopyFileW(path("absent").c_str(), path("copy").c_str(), FALSE);
    DeleteFileW(path("moved").c_str());
    {
        // While full_disk is in scope, the 8-byte write fails with "File too large"; the limit
        // ends with the block.
        File_Size_Limit full_disk(3);
        HANDLE big = CreateFileW(path("big").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        WriteFile(big, "too long", 8, &written, nullptr);
        CloseHandle(big);
    }
    // After the previous observer is back, the open of "unseen" below must not appear in told.
    win::set_file_observer(previous);
    CreateFileW(path("unseen").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);

    const std::vector<std::string> expected = {
        "failed missing: No such file or directory",
        "opened new for writing",
        "written new",
        "opened new",
        "copied copy from new",
        "moved moved from copy",
        "failed moved for writing: No such file or directory",
        "failed copy for writing: No such file or directory",
        "deleted moved",
        "opened big for writing",
        "failed big for writing: File too large",  // and not written when closed: it holds a part
    };
    EXPECT_EQ(told, expected);
}

}  // namespace
