// Starts the real game binary: with a display it runs frames until it is
// asked to quit (SDL turns SIGTERM into a quit event); without one it fails
// cleanly.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>
#include <chrono>
#include <thread>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string stdoutText;
    std::string stderrText;
};

// Appends what is waiting on fd; false once the pipe is closed.
bool ReadAvailable(int fd, std::string& text) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs the game. With a readyFolder it waits (up to a minute) until start-up
// has made that folder, its last step, lets the game run frames for
// runMs and then sends SIGTERM, which SDL turns into a quit event.
RunResult RunProgram(const char* const* command, bool withDisplay, const std::string& readyFolder, int runMs) {
    RunResult result;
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
        execv(command[0], const_cast<char* const*>(command));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // Both pipes are drained together the whole time: a child that fills
    // one of them while the other is being waited on would block for ever.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point quitAt = Clock::time_point::max();
    bool quitSent = readyFolder.empty();
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.stdoutText, &result.stderrText};
    int open = 2;
    while (open > 0) {
        if (!quitSent) {
            const Clock::time_point now = Clock::now();
            if (quitAt == Clock::time_point::max() &&
                (IsFolder(readyFolder) || now - started > std::chrono::seconds(60))) {
                quitAt = now + std::chrono::milliseconds(runMs);
            }
            if (now >= quitAt) {
                kill(pid, SIGTERM);
                quitSent = true;
            }
        }
        if (poll(pipes, 2, 50) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!ReadAvailable(pipes[i].fd, *texts[i])) {
                close(pipes[i].fd);
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult RunGame(bool withDisplay, const std::string& readyFolder = "", int runMs = 0) {
    const char* binary = std::getenv("QUILLFEN_GAME_BINARY");
    if (binary == nullptr) return RunResult{};
    const char* const command[] = {binary, nullptr};
    return RunProgram(command, withDisplay, readyFolder, runMs);
}

// A child that writes far more to standard error than a pipe holds before
// it gets ready must still be read to its end, promptly.
TEST(GameBinary, ChildFillingStandardErrorIsReadToItsEnd) {
    char pattern[] = "/tmp/quillfen-pipes-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string ready = folder + "/ready";
    const std::string script = "head -c 1000000 /dev/zero >&2; echo out; mkdir '" + ready + "'; exec sleep 30";
    const char* const command[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    const auto started = std::chrono::steady_clock::now();
    const RunResult r = RunProgram(command, true, ready, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(r.stderrText.size(), 1000000u);
    EXPECT_EQ(r.stdoutText, "out\n");
    rmdir(ready.c_str());
    rmdir(folder.c_str());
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
