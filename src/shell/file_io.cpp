/*
 * Reads, replaces and sets aside files with POSIX calls, reporting failure through the return
 * value and, for reads and writes, an optional reason text. The functions share no state. When
 * writing, the order protects the old content: write, flush, close, rename, then flush the folder.
 */
#include "shell/file_io.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fb {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer; the type check below then
    // rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::string("cannot open it: ") + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot read it: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    std::string out;
    // The size is just an allocation hint. The loop reads to the end of the file, so one that
    // reports size 0 is still read whole.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot read it: ") + std::strerror(errno));
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// True for folders too, and false whenever stat fails, for example in a folder that may not be
// searched.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    // Builds the reason from errno, which close can overwrite; hence the saving and restoring
    // around close below.
    auto fail = [&](const std::string& what, const std::string& tmp) {
        if (error) *error = what + ": " + std::strerror(errno);
        if (!tmp.empty()) ::unlink(tmp.c_str());
        return false;
    };
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp, "");
    size_t done = 0;
    while (done < content.size()) {
        // A write may be partial: if 6 of 10 bytes are taken, the next turn sends the other 4.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return fail("cannot write " + tmp, tmp);
        }
        done += static_cast<size_t>(n);
    }
    // Without this flush before the rename, a power cut could leave the new name on incomplete
    // content.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot flush " + tmp, tmp);
    }
    if (::close(fd) != 0) return fail("cannot close " + tmp, tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path, tmp);
    // The rename lives in the folder: flushed too, the new file survives a power cut.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        engine::LogWarning(path + " is written, but its folder could not be flushed: " + std::strerror(errno));
    // The content is already in place, so a failed folder flush does not change the result.
    if (dir >= 0) ::close(dir);
    return true;
}

std::optional<std::string> MoveFileAside(const std::string& path) {
    std::string target = path + ".bad";
    for (int n = 1; FileExists(target) && n < 1000; ++n) target = path + ".bad." + std::to_string(n);
    // The loop also ends when .bad to .bad.999 are all taken; rename would then replace an
    // existing file.
    if (FileExists(target)) return std::nullopt;
    if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
    return target;
}

}  // namespace fb
