// Whole-file replacement through a temporary file in the same folder and rename(2).
#include "platform/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

std::string reason() { return std::strerror(errno); }

// The mode a plain fopen would give a new file: 0666 less the umask.
mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writePendingFile(const std::string& path, const std::string& bytes, PendingFile& pending,
                      std::string& error)
{
    pending.path = resolvePath(path);
    // Stays empty until every step has succeeded, so discarding after a failure removes nothing.
    pending.temporary.clear();
    // The suffix goes on the resolved path, keeping both names in one folder, since rename cannot
    // cross file systems.
    std::string name = pending.path + ".XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = reason();
        return false;
    }
    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat st;
    // mkstemp creates the file as 0600, so the mode must be set explicitly; 07777 drops the file
    // type bits.
    mode_t mode = stat(pending.path.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    bool ok = fchmod(fd, mode) == 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    // Taken before close and unlink, which may overwrite errno.
    if (!ok) error = reason();
    // Closes even after a failure, but keeps the earlier reason.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = reason();
    }
    if (!ok) {
        unlink(name.c_str());
        return false;
    }
    pending.temporary = name;
    return true;
}

bool commitPendingFile(PendingFile& pending, std::string& error)
{
    // With nothing pending, a repeated commit succeeds without renaming.
    if (pending.temporary.empty()) return true;
    if (std::rename(pending.temporary.c_str(), pending.path.c_str()) != 0) {
        error = reason();
        discardPendingFile(pending);
        return false;
    }
    pending.temporary.clear();
    return true;
}

void discardPendingFile(PendingFile& pending)
{
    if (!pending.temporary.empty()) unlink(pending.temporary.c_str());
    pending.temporary.clear();
}

bool fileIsInTheWay(const std::string& path)
{
    struct stat st;
    // A path that stat cannot reach gives false; a directory gives true.
    return stat(resolvePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}
