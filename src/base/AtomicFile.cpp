/*
 * Replaces files through a temporary neighbour and a rename, and tidies up around that scheme. A
 * write first resolves symbolic links to the real target, then fills, flushes and renames the
 * temporary file. The process id built into its name is what the stale-file sweep later parses to
 * tell a dead writer's leftovers from a live writer's work. Damaged files are moved to the first
 * free numbered name. The functions share no state beyond the naming pattern, so the code that
 * builds a temporary name and the code that parses it must change together.
 */
#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may accept only part of the data: if 4 of 10 bytes go out, the view shrinks to the
        // remaining 6 and the loop goes on. An interrupted call is simply repeated.
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported: the rename has already happened, so the new contents are in
    // place either way.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr const char* kUniqueSuffix = "XXXXXX";  // filled in by mkstemp
constexpr const char* kLegacyTemporaryEnding = ".sav.tmp";  // earlier fixed name
constexpr mode_t kSaveFileMode = 0644;

// The process id inside a temporary file's name, or -1 when the name is
// not one of ours: "<name>.tmp-<pid>-<six characters>".
long TemporaryFileOwner(const std::string& name) {
    // For "a.sav.tmp-123-AbCdEf" the mark is at 5, the rest is "123-AbCdEf" with its dash at 3,
    // and 10 - 3 - 1 = 6 matches the suffix length, giving 123.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return -1;
    const std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != std::strlen(kUniqueSuffix)) return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        // The bound is tested before multiplying, so pid never exceeds 1000000009, which still
        // fits a 32-bit long.
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

// Signal 0 delivers nothing and only tests for existence. A refusal for lack of permission still
// means the process exists, so only ESRCH counts as gone.
bool ProcessIsRunning(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

bool EndsWith(const std::string& text, const char* ending) {
    const size_t length = std::strlen(ending);
    return text.size() > length && text.compare(text.size() - length, length, ending) == 0;
}

}  // namespace

namespace {

constexpr int kMostLinksFollowed = 40;  // as the kernel's own limit
constexpr int kMostDamagedCopies = 1000;

// The file a write to path really replaces: path itself, or the end of the
// chain of symbolic links starting there (which need not exist yet).
std::string WriteTargetOf(const std::string& path) {
    std::string target = path;
    for (int i = 0; i < kMostLinksFollowed; ++i) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        // Some file systems report size 0 for a link, hence the 255 fallback. The extra byte makes
        // truncation visible: a completely filled buffer is treated as unreadable.
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) return target;
        const std::string next(link.data(), static_cast<size_t>(length));
        // A relative link is resolved from the folder holding the link: "/s/a.sav" pointing to
        // "b/c.sav" gives "/s/b/c.sav".
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return target;
}

void SetFailure(std::string* failure, int error) {
    if (failure) *failure = std::strerror(error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* failure) {
    const std::string target = WriteTargetOf(path);
    std::string temporary = target + kTemporaryMark + std::to_string(getpid()) + "-" + kUniqueSuffix;
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        SetFailure(failure, errno);
        return false;
    }
    int error = 0;
    // Keeps the first error only, so later clean-up calls cannot replace the reason reported to
    // the caller.
    auto step = [&error](bool done) {
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
        return done;
    };
    bool ok = step(fchmod(fd, kSaveFileMode) == 0);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && step(WriteAll(fd, contents)) && step(fsync(fd) == 0);
    // close stands on the left of && so that it runs even after an earlier step failed; swapping
    // the operands would leak the descriptor.
    ok = step(close(fd) == 0) && ok;
    if (ok) ok = step(std::rename(temporary.c_str(), target.c_str()) == 0);
    if (!ok) {
        unlink(temporary.c_str());
        SetFailure(failure, error);
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return 0;
    // Names are gathered first and deleted after the listing closes, so the folder does not change
    // while it is being read.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        const long owner = TemporaryFileOwner(name);
        if ((owner > 0 && !ProcessIsRunning(owner)) || EndsWith(name, kLegacyTemporaryEnding)) {
            stale.push_back(name);
        }
    }
    closedir(directory);
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string file = folder + "/" + name;
        struct stat info {};
        if (lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

std::string DamagedCopyPath(const std::string& path, int n) {
    return path + ".damaged" + (n > 1 ? "." + std::to_string(n) : std::string());
}

std::string SetDamagedFileAside(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return {};
    for (int n = 1; n <= kMostDamagedCopies; ++n) {
        const std::string copy = DamagedCopyPath(path, n);
        // RENAME_NOREPLACE keeps an older copy even when two games race here.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) return copy;
        if (errno == EEXIST) continue;
        // Any other error, such as a denied permission, would not be cured by trying another
        // number, so the search ends.
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system without the flag: look first, then move.
        if (lstat(copy.c_str(), &info) == 0) continue;
        return std::rename(path.c_str(), copy.c_str()) == 0 ? copy : std::string();
    }
    return {};
}
