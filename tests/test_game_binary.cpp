// Starts the real game binary: with a display it runs frames until it is
// asked to quit (SDL turns SIGTERM into a quit event); without one it fails
// cleanly.

#include <gtest/gtest.h>

#include <SDL.h>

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
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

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

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the game. With a readyFolder it waits (up to a minute) until start-up
// has made that folder, its last step, lets the game run frames for
// runMs and then sends SIGTERM, which SDL turns into a quit event. The
// child gets the variables of environment and starts in workingFolder
// (when given).
RunResult RunProgram(const char* const* command, bool withDisplay, const std::string& readyFolder, int runMs,
                     const Environment& environment = {}, const std::string& workingFolder = "") {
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
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(126);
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

RunResult RunGame(bool withDisplay, const std::string& readyFolder = "", int runMs = 0,
                  const Environment& environment = {}, const std::string& workingFolder = "") {
    const char* binary = std::getenv("QUILLFEN_GAME_BINARY");
    if (binary == nullptr) return RunResult{};
    const char* const command[] = {binary, nullptr};
    return RunProgram(command, withDisplay, readyFolder, runMs, environment, workingFolder);
}

RunResult RunGameWithArguments(std::vector<const char*> arguments) {
    const char* binary = std::getenv("QUILLFEN_GAME_BINARY");
    if (binary == nullptr) return RunResult{};
    arguments.insert(arguments.begin(), binary);
    arguments.push_back(nullptr);
    return RunProgram(arguments.data(), false, "", 0);
}

std::string MakeTemporaryFolder(const char* purpose) {
    std::string pattern = std::string("/tmp/quillfen-") + purpose + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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

TEST(GameBinary, HelpVersionAndUsage) {
    const RunResult help = RunGameWithArguments({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.stdoutText.find("usage: quillfen [--help | --version]\n"), std::string::npos) << help.stdoutText;
    EXPECT_EQ(help.stderrText, "");
    const RunResult version = RunGameWithArguments({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.stdoutText.rfind("Quillfen! ", 0), 0u) << version.stdoutText;
    EXPECT_EQ(version.stdoutText.find('\n'), version.stdoutText.size() - 1);
    // Anything else: one usage line on standard error and status 2, before
    // any window or sound is started.
    for (const std::vector<const char*>& bad :
         {std::vector<const char*>{"--fullscreen"}, {"level1"}, {"--help", "--version"}, {"-h"}, {""}}) {
        const RunResult r = RunGameWithArguments(bad);
        EXPECT_EQ(r.exitCode, 2) << bad[0];
        EXPECT_EQ(r.stderrText, "usage: quillfen [--help | --version]\n") << bad[0];
        EXPECT_EQ(r.stdoutText, "") << bad[0];
    }
}

// A run under a display: frames until SIGTERM, a clean exit, the save
// folders made and no content missing.
void ExpectCleanRun(const Environment& extra, const std::string& workingFolder = "") {
    const std::string data = MakeTemporaryFolder("e2e");
    ASSERT_FALSE(data.empty());
    Environment environment = extra;
    environment.push_back({"XDG_DATA_HOME", data});
    environment.push_back({"XDG_CONFIG_HOME", data + "/config"});
    const RunResult r = RunGame(true, data + "/Veskary/Quillfen/slots", 1500, environment, workingFolder);
    EXPECT_EQ(r.exitCode, 0) << r.stdoutText << r.stderrText;
    EXPECT_EQ(r.stderrText.find("Failed to initialize"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("Could not"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("does not exist"), std::string::npos) << r.stderrText;
    // Start-up made the save folders below the user's data folder.
    for (const char* folder : {"/Veskary/Quillfen/saves", "/Veskary/Quillfen/slots"}) {
        EXPECT_TRUE(IsFolder(data + folder)) << folder;
    }
    std::system(("rm -rf '" + data + "'").c_str());
}

TEST(GameBinary, RunsFramesAndQuitsCleanlyOnGlx) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ExpectCleanRun({{"SDL_VIDEODRIVER", "x11"}});
}

// What a native Wayland session gives SDL: an EGL context, on which GLEW
// finds no GLX display after loading every function.
TEST(GameBinary, RunsFramesAndQuitsCleanlyOnEgl) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ExpectCleanRun({{"SDL_VIDEODRIVER", "x11"}, {"SDL_VIDEO_X11_FORCE_EGL", "1"}});
}

// A display whose OpenGL is older than 3.1: start-up names what it found,
// on GLX and on EGL.
TEST(GameBinary, TooOldOpenGLIsNamed) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    if (std::getenv("LIBGL_ALWAYS_SOFTWARE") == nullptr) GTEST_SKIP() << "needs Mesa's software renderer";
    for (const char* egl : {"0", "1"}) {
        const std::string data = MakeTemporaryFolder("oldgl");
        const RunResult r = RunGame(true, "", 0,
                                    {{"SDL_VIDEODRIVER", "x11"}, {"SDL_VIDEO_X11_FORCE_EGL", egl},
                                     {"MESA_GL_VERSION_OVERRIDE", "3.0"}, {"XDG_DATA_HOME", data},
                                     {"XDG_CONFIG_HOME", data}});
        EXPECT_EQ(r.exitCode, 1) << egl;
        EXPECT_NE(r.stderrText.find("SDL says: Could not create "), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("OpenGL 3.1 is needed; this display offers OpenGL 3.0"), std::string::npos)
            << r.stderrText;
        EXPECT_NE(r.stderrText.find("Failed to initialize system."), std::string::npos) << r.stderrText;
        std::system(("rm -rf '" + data + "'").c_str());
    }
}

// A weston compositor of one back end, on a socket of its own.
struct Compositor {
    pid_t pid = -1;
    std::string runtime;
    bool up = false;
};

Compositor StartWeston(const char* backend) {
    Compositor weston;
    weston.runtime = MakeTemporaryFolder("wayland");
    chmod(weston.runtime.c_str(), 0700);
    weston.pid = fork();
    if (weston.pid == 0) {
        setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string backendOption = std::string("--backend=") + backend;
        execl("/usr/bin/weston", "weston", backendOption.c_str(), "--use-pixman", "--socket=quillfen-test",
              "--idle-time=0", "--width=1280", "--height=720", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string socket = weston.runtime + "/quillfen-test";
    for (int i = 0; i < 200 && access(socket.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    weston.up = access(socket.c_str(), F_OK) == 0;
    return weston;
}

void StopWeston(Compositor& weston) {
    kill(weston.pid, SIGTERM);
    waitpid(weston.pid, nullptr, 0);
    std::system(("rm -rf '" + weston.runtime + "'").c_str());
}

// Whether SDL's own Wayland video start-up succeeds there (in a child: SDL
// 2.26 crashes in it on a compositor without a seat, such as weston's
// headless back end).
bool SdlStartsOnWayland(const Compositor& weston) {
    const pid_t probe = fork();
    if (probe == 0) {
        setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "quillfen-test", 1);
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        _exit(SDL_Init(SDL_INIT_VIDEO) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(probe, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Native Wayland under weston: its headless back end, or, where SDL cannot
// start on that, its X11 back end nested in the test's X display.
TEST(GameBinary, RunsFramesAndQuitsCleanlyOnWayland) {
    if (access("/usr/bin/weston", X_OK) != 0) GTEST_SKIP() << "weston is not installed";
    std::vector<const char*> backends = {"headless-backend.so"};
    if (std::getenv("DISPLAY") != nullptr) backends.push_back("x11-backend.so");
    std::string tried;
    for (const char* backend : backends) {
        Compositor weston = StartWeston(backend);
        const bool usable = weston.up && SdlStartsOnWayland(weston);
        if (usable) {
            ExpectCleanRun({{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", weston.runtime},
                            {"WAYLAND_DISPLAY", "quillfen-test"}, {"DISPLAY", ""}});
        }
        StopWeston(weston);
        if (usable) return;
        tried += std::string(" ") + backend + (weston.up ? " (SDL cannot start there)" : " (did not start)");
    }
    GTEST_SKIP() << "no weston back end SDL can start on:" << tried;
}

// Started from a folder without content, the binary uses the content beside it.
TEST(GameBinary, FindsItsContentFromAnotherFolder) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string elsewhere = MakeTemporaryFolder("elsewhere");
    ASSERT_FALSE(elsewhere.empty());
    ExpectCleanRun({}, elsewhere);
    rmdir(elsewhere.c_str());
}

// A damaged settings file: reported, kept aside, the defaults written.
TEST(GameBinary, DamagedSettingsFileIsReportedAndSetAside) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string data = MakeTemporaryFolder("settings");
    ASSERT_FALSE(data.empty());
    const std::string folder = data + "/config/Veskary/Quillfen";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(folder + "/settings") << "format = 1\nfullscreen = maybe\n";
    const RunResult r = RunGame(true, data + "/Veskary/Quillfen/slots", 500,
                                {{"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", data + "/config"}});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find(folder + "/settings is damaged"), std::string::npos) << r.stderrText;
    EXPECT_EQ(ReadText(folder + "/settings.damaged"), "format = 1\nfullscreen = maybe\n");
    EXPECT_NE(ReadText(folder + "/settings").find("fullscreen = true\n"), std::string::npos);
    std::system(("rm -rf '" + data + "'").c_str());
}

}  // namespace
