// execCommand: runs a command as a child process and waits for it.
//
// A child here has memory of its own, so nothing of this program's memory is given back
// or copied aside, and the statuses -1, -2 and -3 never arise; -4 is a start that the
// system refused for want of memory (ENOMEM). The kilobytes
// of phase 1 are the memory the system can still give (availableMemory). Nor is there a
// 127-character limit on the program or its arguments: they are passed whole.
#include <cerrno>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"

namespace {

// The command processor: COMSPEC when set, else the login shell, else /bin/sh.
std::string commandProcessor()
{
    std::string program = getEnvironment("COMSPEC");
    if (program.empty()) program = getEnvironment("SHELL");
    if (program.empty()) program = "/bin/sh";
    return program;
}

// The blank-separated words of text.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) result.push_back(text.substr(start, i - start));
    }
    return result;
}

}  // namespace

std::int16_t execCommand(const std::string& command, bool useProcessor, ShellProgress progress)
{
    std::string program;
    std::vector<std::string> arguments;
    if (command.empty() || useProcessor) {
        program = commandProcessor();
        if (!command.empty()) arguments = {"-c", command};
    } else {
        std::size_t blank = command.find(' ');
        program = command.substr(0, blank);
        if (blank != std::string::npos) arguments = words(command.substr(blank + 1));
    }

    if (progress) {
        progress(0, 0);
        if (command.empty()) progress(1, availableMemory() / 1024);
    }
    int started = runChildProgram(program, arguments);
    if (progress) {
        if (!command.empty() || started != 0) progress(2, 0);
        progress(3, 0);
    }
    // No memory for the child is the shortage of memory the statuses name.
    if (started == ENOMEM) return -4;
    // A start error code beyond the 16-bit status would read as a memory failure.
    return std::int16_t(started > 0x7FFF ? 0x7FFF : started);
}
