/* Preloaded by the end-to-end tests of saving: with BRAXEL_TEST_FSYNC_DELAY set, every
 * fsync waits that many seconds first, so that a test can kill the program in the middle
 * of a save; with BRAXEL_TEST_FULL_DISK set, every call of write() on a regular file
 * fails as on a full disk (for machines where no small file system can be mounted). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int fsync(int fd)
{
    const char* delay = getenv("BRAXEL_TEST_FSYNC_DELAY");
    if (delay) sleep((unsigned)atoi(delay));
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t n)
{
    struct stat st;
    if (getenv("BRAXEL_TEST_FULL_DISK") && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    ssize_t (*real)(int, const void*, size_t) = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return real(fd, buffer, n);
}
