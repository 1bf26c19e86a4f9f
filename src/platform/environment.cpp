// The environment of the process.
#include <cstdlib>

#include "platform/platform.h"

std::string environmentValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}
