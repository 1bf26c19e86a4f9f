// The free-memory figure: what the process can still obtain, the smaller of the
// system's available memory and what its address-space and data limits still allow.
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

constexpr std::uint64_t unlimited = ~std::uint64_t(0);

std::uint64_t memAvailable()
{
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return unlimited;
    char line[256];
    std::uint64_t result = unlimited;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            result = std::uint64_t(kb) * 1024u;
            break;
        }
    }
    std::fclose(f);
    return result;
}

// Bytes of the address space and of the data segment now in use (from /proc/self/statm).
bool usage(std::uint64_t& addressSpace, std::uint64_t& data)
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return false;
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, dataPages = 0;
    int n = std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &lib, &dataPages);
    std::fclose(f);
    if (n != 6) return false;
    std::uint64_t page = std::uint64_t(sysconf(_SC_PAGESIZE));
    addressSpace = size * page;
    data = dataPages * page;
    return true;
}

std::uint64_t leftUnder(int resource, std::uint64_t used)
{
    struct rlimit limit;
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return unlimited;
    std::uint64_t cap = std::uint64_t(limit.rlim_cur);
    return cap > used ? cap - used : 0;
}

}  // namespace

std::uint64_t availableMemory()
{
    std::uint64_t result = memAvailable();
    std::uint64_t addressSpace = 0, data = 0;
    if (usage(addressSpace, data)) {
        std::uint64_t as = leftUnder(RLIMIT_AS, addressSpace);
        std::uint64_t ds = leftUnder(RLIMIT_DATA, data);
        if (as < result) result = as;
        if (ds < result) result = ds;
    }
    return result == unlimited ? (std::uint64_t(1) << 32) : result;
}

std::uint64_t heapBlockBytes(std::size_t request)
{
    // The C library's allocator: a header of one size_t, 16-byte steps, 32 bytes at least.
    constexpr std::uint64_t header = sizeof(std::size_t), step = 16, smallest = 32;
    std::uint64_t block = (std::uint64_t(request) + header + step - 1) / step * step;
    return block < smallest ? smallest : block;
}
