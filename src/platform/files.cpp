// File names as a DOS user types them: every path component is looked up without
// regard to case (an exact match first), so LOWBWT.DAT finds lowbwt.dat. A component
// that matches nothing is kept as typed, so a new file gets the name as typed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of directory dir that equals name without regard to case, or name.
std::string matchInDirectory(const std::string& dir, const std::string& name)
{
    std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (exists(full)) return name;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) {
        // A scan that found no memory has not shown that the file is missing.
        stopIfOutOfMemory(errno);
        return name;
    }
    std::string found = name;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::string resolvePath(const std::string& typed)
{
    if (typed.empty() || exists(typed)) return typed;
    std::string result = typed[0] == '/' ? "/" : "";
    std::size_t i = 0;
    bool resolving = true;
    while (i <= typed.size()) {
        std::size_t slash = typed.find('/', i);
        if (slash == std::string::npos) slash = typed.size();
        std::string part = typed.substr(i, slash - i);
        if (!part.empty()) {
            std::string name = part;
            if (resolving && part != "." && part != "..") {
                name = matchInDirectory(result, part);
                std::string next = result.empty() ? name : (result == "/" ? "/" + name : result + "/" + name);
                if (!exists(next)) resolving = false;
            }
            result = result.empty() ? name : (result == "/" ? "/" + name : result + "/" + name);
        }
        i = slash + 1;
    }
    if (!typed.empty() && typed.back() == '/' && result.back() != '/') result += '/';
    return result;
}

bool isRegularFile(const std::string& typed) { return isRegularPath(resolvePath(typed)); }

bool removeFile(const std::string& typed) { return removePath(resolvePath(typed)); }

bool isRegularPath(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removePath(const std::string& path) { return unlink(path.c_str()) == 0; }

bool isInTheWay(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void stopIfOutOfMemory(int err)
{
    if (err != ENOMEM) return;
    if (std::new_handler handler = std::get_new_handler()) handler();
    std::abort();
}
