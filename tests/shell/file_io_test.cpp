#include "shell/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace fb {
namespace {

TEST(FileIo, AtomicWriteReplacesWholeOrNothing) {
    TempDir dir;
    std::string path = dir.path + "/SaveData.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer"));
    EXPECT_EQ(ReadWholeFile(path), "second, longer");
    EXPECT_FALSE(FileExists(path + ".tmp"));
    // A folder that refuses writes: the old file stays whole and the reason is given.
    if (::geteuid() != 0) {
        ::chmod(dir.path.c_str(), 0500);
        std::string why;
        EXPECT_FALSE(WriteFileAtomically(path, "third", &why));
        EXPECT_NE(why.find("cannot create"), std::string::npos);
        ::chmod(dir.path.c_str(), 0700);
    }
    // The target is a folder: the rename fails and the temporary file is cleaned up.
    std::string asFolder = dir.path + "/folder";
    ::mkdir(asFolder.c_str(), 0700);
    ::mkdir((asFolder + "/x").c_str(), 0700);
    std::string why;
    EXPECT_FALSE(WriteFileAtomically(asFolder, "data", &why));
    EXPECT_NE(why.find("cannot replace"), std::string::npos) << why;
    EXPECT_FALSE(FileExists(asFolder + ".tmp"));
    EXPECT_EQ(ReadWholeFile(path), "second, longer");
}

TEST(FileIo, MoveAsideNeverOverwrites) {
    TempDir dir;
    std::string path = dir.path + "/SaveData.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "one"));
    EXPECT_EQ(MoveFileAside(path), path + ".bad");
    ASSERT_TRUE(WriteFileAtomically(path, "two"));
    EXPECT_EQ(MoveFileAside(path), path + ".bad.1");
    EXPECT_EQ(ReadWholeFile(path + ".bad"), "one");
    EXPECT_EQ(ReadWholeFile(path + ".bad.1"), "two");
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(MoveFileAside(path));
}

}  // namespace
}  // namespace fb
