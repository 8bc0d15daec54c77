/*
 * Finds out whether a path can be read by opening it, asking the open descriptor for type and
 * size, and closing it again; FileProblemText puts the result into words.
 */
#include "base/FileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileProblem CheckReadableFile(const std::string& path, std::uintmax_t maxBytes) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a folder in the path is really a file, so nothing can stand there.
        if (errno == ENOENT || errno == ENOTDIR) return FileProblem::Missing;
        if (errno == EACCES || errno == EPERM) return FileProblem::PermissionDenied;
        if (errno == EISDIR) return FileProblem::NotARegularFile;
        return FileProblem::Unreadable;
    }
    struct stat info {};
    FileProblem problem = FileProblem::None;
    if (fstat(fd, &info) != 0) {
        problem = FileProblem::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        problem = FileProblem::NotARegularFile;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = FileProblem::TooLarge;
    }
    close(fd);
    return problem;
}

std::string FileProblemText(FileProblem problem, std::uintmax_t maxBytes) {
    switch (problem) {
        case FileProblem::None: return "can be read";
        case FileProblem::Missing: return "does not exist";
        case FileProblem::PermissionDenied: return "cannot be read (permission denied)";
        case FileProblem::NotARegularFile: return "is not a regular file";
        case FileProblem::TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
        case FileProblem::Unreadable: return "cannot be opened";
    }
    // Reached only with a value outside the enum.
    return "cannot be opened";
}
