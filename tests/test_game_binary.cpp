// Starts the real game binary: with a display it runs frames until it is
// asked to quit (SDL turns SIGTERM into a quit event); without one it fails
// cleanly.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <chrono>
#include <thread>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string stdoutText;
    std::string stderrText;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs the game. With a readyFolder it waits (up to a minute) until start-up
// has made that folder, its last step, lets the game run frames for
// runMs and then sends SIGTERM, which SDL turns into a quit event.
RunResult RunGame(bool withDisplay, const std::string& readyFolder = "", int runMs = 0) {
    const char* binary = std::getenv("QUILLFEN_GAME_BINARY");
    RunResult result;
    if (binary == nullptr) return result;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        if (!withDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            // Ask for X11 with no X server: the video subsystem cannot start.
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (!readyFolder.empty()) {
        for (int waited = 0; waited < 60000 && !IsFolder(readyFolder); waited += 50) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(runMs));
        kill(pid, SIGTERM);
    }
    result.stdoutText = ReadAll(out[0]);
    result.stderrText = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST(GameBinary, WithoutDisplayReportsAndExitsOne) {
    const RunResult r = RunGame(false);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("SDL Failed to initialize! - File: src\\System Line: 633 \n"), std::string::npos)
        << r.stderrText;
    EXPECT_NE(r.stderrText.find("Failed to initialize system. - File: src\\main Line: 43 \n"), std::string::npos)
        << r.stderrText;
}

TEST(GameBinary, RunsFramesAndQuitsCleanly) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    char dataFolder[] = "/tmp/quillfen-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dataFolder), nullptr);
    setenv("XDG_DATA_HOME", dataFolder, 1);
    const RunResult r = RunGame(true, std::string(dataFolder) + "/Veskary/Quillfen/slots", 1500);
    EXPECT_EQ(r.exitCode, 0) << r.stdoutText << r.stderrText;
    EXPECT_EQ(r.stderrText.find("Failed to initialize"), std::string::npos) << r.stderrText;
    // Start-up made the save folders below the user's data folder.
    const char* data = dataFolder;
    for (const char* folder : {"/Veskary/Quillfen/saves", "/Veskary/Quillfen/slots"}) {
        EXPECT_TRUE(IsFolder(std::string(data) + folder)) << folder;
    }
}

}  // namespace
