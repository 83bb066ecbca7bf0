// The printer data's file written beside its destination and put in place only when the plot
// is complete.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/output_file.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// The plot writes the new file; commit puts it in the place of the earlier one, through a
// symbolic link to the file the link leads to, with the earlier file's permissions.
TEST(Replacement_File, CommitReplacesTheFileALinkLeadsToWithItsPermissions) {
    const Temporary_Folder folder("output-file");
    const fs::path earlier = folder.write("data.prn", "earlier");
    fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directory(folder.path / "links");
    fs::create_symlink(earlier, folder.path / "links/out.prn");
    {
        Replacement_File file((folder.path / "links/out.prn").string());
        EXPECT_EQ(fs::path(file.path()).parent_path(), folder.path) << "made beside the file the link leads to";
        std::ofstream(file.path(), std::ios::binary) << "new";
        EXPECT_EQ(file_bytes(earlier), "earlier") << "replaced before the commit";
        file.commit();
    }
    EXPECT_TRUE(fs::is_symlink(folder.path / "links/out.prn"));
    EXPECT_EQ(file_bytes(earlier), "new");
    EXPECT_EQ(fs::status(earlier).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2) << "a file left over";
}

TEST(Replacement_File, WithoutCommitTheNewFileGoesAndTheEarlierStays) {
    const Temporary_Folder folder("output-file");
    const fs::path earlier = folder.write("out.prn", "earlier");
    std::string made;
    {
        Replacement_File file(earlier.string());
        made = file.path();
        std::ofstream(made, std::ios::binary) << "incomplete";
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(file_bytes(earlier), "earlier");
}

// A rename would put a file in the place of a folder, a device or a FIFO: such a target is
// refused before any file is made, and stays what it was.
TEST(Replacement_File, ATargetThatIsNotAFileIsRefused) {
    const Temporary_Folder folder("output-file");
    fs::create_directory(folder.path / "folder.png");
    ASSERT_EQ(mkfifo((folder.path / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder.path / "device.png");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"folder.png", "folder.png: it is a folder, not a file"},
        {"pipe.png", "pipe.png: it is a FIFO, not a file"},
        {"device.png", "device.png: it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Replacement_File file((folder.path / c.name).string());
            ADD_FAILURE() << "made " << file.path();
        } catch (const Output_Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(folder.path / "folder.png"));
    EXPECT_TRUE(fs::is_fifo(folder.path / "pipe.png"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 3) << "a file was made";
}

// A new file that cannot be put in place (the destination has become a folder meanwhile) is
// kept where the message says, with the complete printer data in it.
TEST(Replacement_File, ANewFileThatCannotBePutInPlaceIsKeptWhereTheMessageSays) {
    const Temporary_Folder folder("output-file");
    const fs::path target = folder.path / "out.prn";
    std::string made, message;
    {
        Replacement_File file(target.string());
        made = file.path();
        std::ofstream(made, std::ios::binary) << "complete";
        fs::create_directory(target);
        folder.write("out.prn/inside", "x");
        try {
            file.commit();
            ADD_FAILURE() << "the commit succeeded";
        } catch (const Output_Error& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find("it is kept as " + made), std::string::npos) << message;
    EXPECT_EQ(file_bytes(made), "complete");
}

}  // namespace
