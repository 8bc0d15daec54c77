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

// Runs the game; when quitAfterMs > 0 it is sent SIGTERM after that long.
RunResult RunGame(bool withDisplay, int quitAfterMs) {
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
    if (quitAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(quitAfterMs));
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
    const RunResult r = RunGame(false, 0);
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
    const RunResult r = RunGame(true, 3000);
    EXPECT_EQ(r.exitCode, 0) << r.stdoutText << r.stderrText;
    EXPECT_EQ(r.stderrText.find("Failed to initialize"), std::string::npos) << r.stderrText;
    // Start-up made the save folders below the user's data folder.
    const char* data = dataFolder;
    for (const char* folder : {"/Veskary/Quillfen/saves", "/Veskary/Quillfen/slots"}) {
        struct stat info {};
        EXPECT_EQ(stat((std::string(data) + folder).c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
    }
}

}  // namespace
