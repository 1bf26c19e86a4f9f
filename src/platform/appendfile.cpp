// Appending whole records to a file that other programs may append to at the same time
// (a results table kept by several sessions). A regular file is locked (flock) for the
// whole of one append, so that a record can be numbered from what the file already
// holds and goes in with a single write to a descriptor opened with O_APPEND; a write
// that fails or ends short is undone by cutting the file back to its length before, so
// that no half record is left for the next one to be glued onto. A FIFO or a pipe is
// written to as it comes: it cannot be locked, read back or cut, and a write of more
// than PIPE_BUF bytes to it may be split between writers.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

bool fail(AppendFile& file, int error)
{
    if (file.error == 0) file.error = error;
    return false;
}

}  // namespace

bool openAppendFile(AppendFile& file, const std::string& path)
{
    file = AppendFile{};
    // Without O_NONBLOCK, opening a FIFO nobody reads would wait for a reader for ever;
    // with it the open fails at once (ENXIO). O_RDWR would never fail that way.
    struct stat st;
    bool plain = stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    int flags = plain ? O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC : O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC;
    file.fd = open(path.c_str(), flags, 0666);
    if (file.fd < 0) return fail(file, errno);
    if (!plain) {
        int now = fcntl(file.fd, F_GETFL);
        if (now == -1 || fcntl(file.fd, F_SETFL, now & ~O_NONBLOCK) == -1) {
            fail(file, errno);
            closeAppendFile(file);
            return false;
        }
    }
    if (fstat(file.fd, &st) != 0) {
        fail(file, errno);
        closeAppendFile(file);
        return false;
    }
    file.seekable = S_ISREG(st.st_mode);
    if (!file.seekable) return true;
    int locked;
    do locked = flock(file.fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // The size is taken under the lock: it is where this append starts.
    if (locked != 0 || fstat(file.fd, &st) != 0) {
        fail(file, errno);
        closeAppendFile(file);
        return false;
    }
    file.lengthBefore = st.st_size;
    return true;
}

bool readAppendFile(AppendFile& file, std::string& contents)
{
    contents.clear();
    if (file.fd < 0 || !file.seekable) return false;
    char buffer[65536];
    off_t at = 0;
    while (at < file.lengthBefore) {
        ssize_t n = pread(file.fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(file, errno);
        if (n == 0) break;
        contents.append(buffer, std::size_t(n));
        at += n;
    }
    return true;
}

bool appendWhole(AppendFile& file, const std::string& text)
{
    if (file.fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(file.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A regular file under the lock gets the text in one write, or none of it.
        if (n <= 0 || (file.seekable && std::size_t(n) != text.size())) {
            fail(file, n < 0 ? errno : ENOSPC);
            if (file.seekable) {
                int ignored = ftruncate(file.fd, file.lengthBefore);
                (void)ignored;
            }
            return false;
        }
        done += std::size_t(n);
    }
    file.lengthBefore += off_t(text.size());
    return true;
}

bool closeAppendFile(AppendFile& file)
{
    if (file.fd < 0) return false;
    // Closing the descriptor also drops its lock.
    bool closed = close(file.fd) == 0;
    if (!closed) fail(file, errno);
    file.fd = -1;
    return closed && file.error == 0;
}
