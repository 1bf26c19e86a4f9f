// Files written whole. The bytes go to a temporary file in the target's own folder,
// which is flushed to the disk and then renamed over the target, so that the target is
// at every moment either the old file or the complete new one: a full disk, a size
// limit or a kill in the middle of the write leaves the old file as it was. A symbolic
// link stays a link: the file it points to is the one replaced, but only a link the
// kernel itself would follow (see mayFollowLink): in a shared folder such as /tmp a link
// another user planted under the name is refused, not followed. Only a regular file is
// replaced: a name held by a device, a FIFO or a folder is refused. A replaced file keeps
// its permissions (and one the user may not write is not replaced); a new one gets
// those the umask allows. A kill can leave the temporary file (.NAME.XXXXXX) behind,
// never a damaged target.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

// The kernel's protected-symlinks rule: a link in a sticky folder that everybody may
// write (/tmp, a shared project folder) is followed only when it belongs to the
// follower or to the folder's owner. Anybody may plant a name there, and a link planted
// under the name the user is about to save would otherwise send the new file (or the
// rename) onto any file the user may write. Since the rename goes to the link's target,
// the kernel never sees the link, so the rule is applied here to every link of the chain.
bool mayFollowLink(const std::string& link, const struct stat& linkStat)
{
    if (linkStat.st_uid == geteuid()) return true;
    struct stat folder;
    if (stat(folderOf(link).c_str(), &folder) != 0) return false;
    bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == folder.st_uid;
}

// The file a chain of symbolic links ends at (the path itself when it is no link, and
// the last name of the chain when the chain points at nothing yet). 0, or why the chain
// is not followed: a link another user planted, or a chain too long. Links among the
// folders of a path are resolved by the kernel, under its own rule.
int linkTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        if (!mayFollowLink(target, st)) return fileErrorForeignLink;
        char buffer[PATH_MAX];
        ssize_t n = readlink(target.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return n < 0 ? errno : ENOENT;
        std::string next(buffer, std::size_t(n));
        if (next[0] != '/') next = folderOf(target) + "/" + next;
        target = next;
    }
    return ELOOP;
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
    file.error = linkTarget(path, file.targetPath);
    if (file.error != 0) return false;
    // A device or a FIFO would be replaced by a plain file, a folder cannot be.
    struct stat held;
    if (lstat(file.targetPath.c_str(), &held) == 0 && !S_ISREG(held.st_mode)) {
        file.error = fileErrorNotRegular;
        return false;
    }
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

std::string fileErrorText(int error)
{
    if (error == fileErrorForeignLink) return "another user's link, not followed";
    if (error == fileErrorNotRegular) return "not a regular file";
    return std::strerror(error);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t n, int* error)
{
    AtomicFile file;
    bool done = openAtomicFile(file, path) && writeAtomicFile(file, data, n) && commitAtomicFile(file);
    if (error) *error = done ? 0 : file.error;
    return done;
}
