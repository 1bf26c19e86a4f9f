// Files written whole. The bytes go to a temporary file in the target's own folder,
// which is flushed to the disk and then renamed over the target, so that the target is
// at every moment either the old file or the complete new one: a full disk, a size
// limit or a kill in the middle of the write leaves the old file as it was. A symbolic
// link stays a link: the file it points to is the one replaced. A replaced file keeps
// its permissions (and one the user may not write is not replaced); a new one gets
// those the umask allows. A kill can leave the temporary file (.NAME.XXXXXX) behind,
// never a damaged target.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

constexpr int maxLinkDepth = 40;

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is no link, and
// the last name of the chain when the chain points at nothing yet).
std::string linkTarget(const std::string& path)
{
    std::string target = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char buffer[PATH_MAX];
        ssize_t n = readlink(target.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) break;
        std::string next(buffer, std::size_t(n));
        if (next[0] != '/') next = folderOf(target) + "/" + next;
        target = next;
    }
    return target;
}

void syncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void fail(AtomicFile& file, int error)
{
    if (file.error == 0) file.error = error;
    abortAtomicFile(file);
}

}  // namespace

bool openAtomicFile(AtomicFile& file, const std::string& path)
{
    file.fd = -1;
    file.error = 0;
    file.targetPath = linkTarget(path);
    // A file the user may not write stays as it is, although the rename could replace it.
    if (access(file.targetPath.c_str(), F_OK) == 0 && access(file.targetPath.c_str(), W_OK) != 0) {
        file.error = errno;
        return false;
    }
    std::size_t slash = file.targetPath.rfind('/');
    std::string base = slash == std::string::npos ? file.targetPath : file.targetPath.substr(slash + 1);
    std::string folder = folderOf(file.targetPath);
    file.temporaryPath = (folder == "/" ? "/" : folder + "/") + "." + base + ".XXXXXX";
    file.fd = mkostemp(file.temporaryPath.data(), O_CLOEXEC);
    if (file.fd < 0) {
        file.error = errno;
        file.temporaryPath.clear();
        return false;
    }
    struct stat st;
    mode_t mode;
    if (stat(file.targetPath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        // Only root can give the file away; elsewhere the owner is the writer anyway.
        int ignored = fchown(file.fd, st.st_uid, st.st_gid);
        (void)ignored;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(file.fd, mode) != 0) {
        fail(file, errno);
        return false;
    }
    return true;
}

bool writeAtomicFile(AtomicFile& file, const void* data, std::size_t n)
{
    if (file.fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(file.fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            fail(file, w < 0 ? errno : EIO);
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool finishAtomicFile(AtomicFile& file)
{
    if (file.fd < 0) return false;
    if (fsync(file.fd) != 0) {
        fail(file, errno);
        return false;
    }
    int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0) {
        fail(file, errno);
        return false;
    }
    return true;
}

bool commitAtomicFile(AtomicFile& file)
{
    if (file.fd >= 0 && !finishAtomicFile(file)) return false;
    if (file.temporaryPath.empty()) return false;
    if (rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) {
        fail(file, errno);
        return false;
    }
    file.temporaryPath.clear();
    syncFolder(folderOf(file.targetPath));
    return true;
}

void abortAtomicFile(AtomicFile& file)
{
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (!file.temporaryPath.empty()) unlink(file.temporaryPath.c_str());
    file.temporaryPath.clear();
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t n, int* error)
{
    AtomicFile file;
    bool done = openAtomicFile(file, path) && writeAtomicFile(file, data, n) && commitAtomicFile(file);
    if (error) *error = done ? 0 : file.error;
    return done;
}
