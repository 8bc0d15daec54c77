// The play tool's recordings as files: a level name that would leave the
// levels folder is refused, and so is a file that is no regular file (it
// would never end); a plain one reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Recording.h"

namespace {

namespace fs = std::filesystem;

class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillfen-recording-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string Put(const std::string& text) {
        const std::string path = root_ + "/run.rec";
        std::ofstream(path) << text;
        return path;
    }
    std::string root_;
};

TEST_F(RecordingFiles, LevelNamesThatLeaveTheFolderAreRefused) {
    struct Case {
        const char* level;
        bool accepted;
    };
    const Case cases[] = {{"A Nice Start", true},   {"../../../tmp/x", false}, {"saves/x", false},
                          {"..", false},            {"a\\b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Recording recording;
        std::string error;
        const std::string path = Put(std::string("level ") + c.level + "\ncharacter Styx\n10 +Right1\n");
        EXPECT_EQ(ReadRecording(path, &recording, &error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(recording.level, c.level);
            EXPECT_EQ(recording.changes.size(), 1u);
        } else {
            EXPECT_EQ(error, path + ":1: level name must not hold path separators or '..'");
        }
    }
}

TEST_F(RecordingFiles, EndlessFilesAreNotRead) {
    Recording recording;
    std::string error;
    alarm(20);  // a hang fails the test
    EXPECT_FALSE(ReadRecording("/dev/zero", &recording, &error));
    alarm(0);
    EXPECT_EQ(error, "/dev/zero:0: is not a regular file");
}

}  // namespace
