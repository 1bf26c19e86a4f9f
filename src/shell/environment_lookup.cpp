// getEnvironment: an environment variable by a name given in any case.
#include <cctype>

#include "platform/platform.h"
#include "shell/shell.h"

std::string getEnvironment(const std::string& name)
{
    std::string key;
    for (char c : name) key += char(std::toupper(static_cast<unsigned char>(c)));
    if (!key.empty() && key.back() == '=') key.pop_back();
    // "=" alone names nothing; a name containing "=" could never match an entry.
    if (key.empty() || key.find('=') != std::string::npos) return "";
    return environmentValue(key.c_str());
}
