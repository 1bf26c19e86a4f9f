// File names as the dialogues accept them: blanks around the name dropped, and the
// name looked up once, so that the existence test, a delete and the open that follow
// all work on the one file the lookup found.
#include "platform/platform.h"

bool fileExists(const std::string& name)
{
    if (name.find_first_of("?*") != std::string::npos) return false;
    return isRegularFile(name);
}

std::string trimmedFileName(const std::string& typed)
{
    std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    std::size_t last = typed.find_last_not_of(' ');
    return typed.substr(first, last - first + 1);
}

bool findFile(const std::string& name, std::string& path)
{
    path = resolvePath(name);
    if (name.empty() || name.find_first_of("?*") != std::string::npos) return false;
    return isRegularPath(path);
}
