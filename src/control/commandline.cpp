// The command line: a table of options, each with its help line and what it does, and
// the usage built from that table. With no arguments the program simply runs; --help and
// --version answer and end; anything else is refused in one line, with a pointer to
// --help, and status 2.
//
// An option that sets something up for the run (a file to write, say) is one more row:
// its action takes the argument and returns commandLineRun.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config.h"
#include "control/control.h"
#include "core/state.h"
#include "platform/keyrecord.h"
#include "platform/parallel.h"
#include "platform/platform.h"
#include "report/fitted_table.h"
#include "report/forest.h"
#include "report/results_table.h"

#ifndef BRAXEL_VERSION
#define BRAXEL_VERSION "0.0.0"
#endif

namespace {

struct CommandLineOption {
    const char* name;       // as typed: "--help"
    const char* argument;   // the argument's name in the usage ("FILE"), or nullptr for none
    const char* help;       // its line in the usage
    int (*apply)(const char* argument);   // commandLineRun to go on, else the exit status
};

int showHelp(const char*);
int showVersion(const char*);
int askExtended(const char*);
int keepResults(const char* file);
int recordKeys(const char* file);
int plotFits(const char* file);
int askExact(const char*);
int capExactMemory(const char* mebibytes);
int fittedRecords(const char* file);

const CommandLineOption options[] = {
    {"--help", nullptr, "show this help and exit", showHelp},
    {"--version", nullptr, "show the version and the build and exit", showVersion},
    {"--extended", nullptr, "add the additional statistics to every results report", askExtended},
    {"--results", "FILE.csv", "append every fit's terms to a CSV table", keepResults},
    {"--record", "FILE.keys", "write every key typed to a file, for a replay", recordKeys},
    {"--plot", "FILE.svg", "write a forest plot of every fit (FILE, FILE-2.svg, ...)", plotFits},
    {"--exact", nullptr, "add exact conditional inference to every results report", askExact},
    {"--exact-memory", "MIB", "memory of one exact enumeration (default half the free)", capExactMemory},
    {"--fitted", "FILE.csv", "write each fit's fitted values and diagnostics by record", fittedRecords},
};

// The part of the build line that names the build: "WITH 8087 SUPPORT" or "WITHOUT ...".
const char* buildName()
{
    const char* open = std::strchr(buildLine, '(');
    static char name[64];
    std::snprintf(name, sizeof name, "%s", open ? open + 1 : buildLine);
    char* close = std::strchr(name, ')');
    if (close) *close = '\0';
    return name;
}

void writeUsage(std::FILE* out)
{
    // The options in brackets after the name, the line broken before 80 columns.
    std::string line = std::string("Usage: ") + programFileName;
    const std::size_t indent = line.size();
    for (const CommandLineOption& option : options) {
        std::string item = std::string(" [") + option.name + (option.argument ? std::string(" ") + option.argument : "") + "]";
        if (line.size() + item.size() > 79) {
            std::fprintf(out, "%s\n", line.c_str());
            line.assign(indent, ' ');
        }
        line += item;
    }
    std::fputs(line.c_str(), out);
    std::fprintf(out,
                 "\n\n"
                 "Multiple logistic regression of case-control data: unconditional maximum\n"
                 "likelihood with a constant term, and conditional maximum likelihood for\n"
                 "matched sets. This build stores data as %s;\n"
                 "it holds at most %d variables and %d records.\n"
                 "\n"
                 "The program is interactive: start it in the folder that holds your data, in a\n"
                 "terminal of at least 80 x 25, and answer its prompts and menus.\n"
                 "\n"
                 "Scripted input: when standard input is not a terminal, the keys are read from\n"
                 "it (CR or LF is Enter; terminal escape sequences are the extended keys), nothing\n"
                 "is drawn, and each screen goes to standard output as text:\n"
                 "  %s < session.keys\n"
                 "\n"
                 "Options:\n",
                 softBuild ? "6-byte reals and computes in them"
                 : largeBuild ? "64-bit doubles and computes in them" : "32-bit floats and computes in doubles",
                 maxVariables, maxRecords, programFileName);
    for (const CommandLineOption& option : options) {
        char left[40];
        if (option.argument) std::snprintf(left, sizeof left, "%s %s", option.name, option.argument);
        else std::snprintf(left, sizeof left, "%s", option.name);
        std::fprintf(out, "  %-20s %s\n", left, option.help);
    }
    std::fputs("\n"
               "Environment:\n"
               "  TERM                 the terminal type (terminfo); needed on a terminal\n"
               "  NO_COLOR             when set and not empty, no colours are used\n"
               "  LANG, LC_ALL         a UTF-8 locale shows box characters, others + - |\n"
               "  BRAXEL_BELL          0: the terminal bell is never rung\n"
               "  BRAXEL_PRINT         command that takes PRN reports on standard input\n"
               "                       (else lp, else lpr, looked for in PATH)\n"
               "  COMSPEC, SHELL       the command processor of the temporary exit\n"
               "                       (COMSPEC, else SHELL, else /bin/sh)\n"
               "  BRAXEL_EXTENDED      1: the same as --extended\n"
               "  BRAXEL_EXACT         1: the same as --exact\n"
               "  BRAXEL_THREADS       threads of a large fit or file, 1 to 64 (unset or empty:\n"
               "                       every core; anything else is refused, status 2)\n"
               "  TMPDIR               the folder of a report while it is printed (else /tmp)\n"
               "\n"
               "Exit status:\n"
               "  0  a normal end (choice 13, then N; or an empty data file name)\n"
               "  1  a stop on bad data, too little memory, a terminal that cannot be used,\n"
               "     Esc or q while waiting for a larger terminal, or scripted input that\n"
               "     ran out\n"
               "  2  a wrong command line, a BRAXEL_THREADS that cannot be used, a --record\n"
               "     file that exists and is not a recording of keys, a FIFO nobody reads, or\n"
               "     a recording replayed with other additional statistics than it was made\n"
               "     with, or where a file it wrote is found otherwise\n"
               "  3  a normal end after the recording of keys failed\n"
               "\n"
               "See braxel(1).\n",
               out);
}

int showHelp(const char*)
{
    writeUsage(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int showVersion(const char*)
{
    std::printf("%s %s (%s)\n", programFileName, BRAXEL_VERSION, buildName());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A wrong command line: what is wrong in one line and where the usage is, not the
// whole usage, so that the message stays in sight.
int refuse(const char* format, const char* text)
{
    std::fprintf(stderr, "%s: ", programFileName);
    std::fprintf(stderr, format, text);
    std::fprintf(stderr, "\nTry '%s --help'.\n", programFileName);
    return 2;
}

int askExtended(const char*)
{
    state.extendedReport = true;
    if (environmentValue("BRAXEL_EXTENDED") == "1") state.extendedReport = true;
    if (environmentValue("BRAXEL_EXACT") == "1") state.exactReport = true;
    return commandLineRun;
}

int keepResults(const char* file)
{
    if (*file == '\0') return refuse("%s needs a file name", "--results");
    useResultsTable(file);
    if (environmentValue("BRAXEL_EXTENDED") == "1") state.extendedReport = true;
    if (environmentValue("BRAXEL_EXACT") == "1") state.exactReport = true;
    return commandLineRun;
}

int recordKeys(const char* file)
{
    if (*file == '\0') return refuse("%s needs a file name", "--record");
    std::string error;
    if (startKeyRecording(file, error)) return commandLineRun;
    std::fprintf(stderr, "%s: cannot record the keys to %s: %s\n", programFileName, file, error.c_str());
    return 2;
}

int plotFits(const char* file)
{
    if (*file == '\0') return refuse("%s needs a file name", "--plot");
    setPlotFileName(file);
    return commandLineRun;
}

int askExact(const char*)
{
    state.exactReport = true;
    return commandLineRun;
}

// A whole number of mebibytes from 1 up; anything else is refused.
int capExactMemory(const char* mebibytes)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(mebibytes, &end, 10);
    if (*mebibytes < '0' || *mebibytes > '9' || *end != '\0' || value < 1 || value > 4194304)
        return refuse("%s needs a whole number of mebibytes from 1 to 4194304", "--exact-memory");
    state.exactMemoryMiB = std::uint32_t(value);
    return commandLineRun;
}

int fittedRecords(const char* file)
{
    if (*file == '\0') return refuse("%s needs a file name", "--fitted");
    setFittedFileName(file);
    return commandLineRun;
}

// The option that word names (with "=value" after the name or not), or nullptr.
const CommandLineOption* optionNamed(const char* word)
{
    const char* equals = std::strchr(word, '=');
    std::size_t length = equals ? std::size_t(equals - word) : std::strlen(word);
    for (const CommandLineOption& option : options)
        if (std::strlen(option.name) == length && std::strncmp(option.name, word, length) == 0) return &option;
    return nullptr;
}

// A count of threads the program cannot use is refused before the run begins, rather
// than quietly replaced by every core.
int refuseThreadSetting()
{
    std::fprintf(stderr,
                 "%s: BRAXEL_THREADS is \"%s\": give a whole number of threads from 1 to 64,\n"
                 "or leave it unset or empty to use every core\n",
                 programFileName, environmentValue("BRAXEL_THREADS").c_str());
    return 2;
}

}  // namespace

int readCommandLine(int argc, char** argv)
{
    // The whole line is checked before any option acts, so that --help --bogus is refused.
    // So is the environment, but for --help and --version, which run nothing.
    bool answerOnly = false;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2 && !answerOnly && !threadSettingValid()) return refuseThreadSetting();
        for (int i = 1; i < argc; ++i) {
            const char* word = argv[i];
            const CommandLineOption* option = optionNamed(word);
            if (!option) return refuse("unknown argument '%s'", word);
            if (option->apply == showHelp || option->apply == showVersion) answerOnly = true;
            const char* equals = std::strchr(word, '=');
            const char* argument = nullptr;
            if (option->argument) {
                if (equals) argument = equals + 1;
                else if (i + 1 < argc) argument = argv[++i];
                else return refuse("%s needs an argument", option->name);
            } else if (equals) {
                return refuse("%s takes no argument", option->name);
            }
            if (pass == 2) {
                int status = option->apply(argument);
                if (status != commandLineRun) return status;
            }
        }
    }
    if (environmentValue("BRAXEL_EXTENDED") == "1") state.extendedReport = true;
    if (environmentValue("BRAXEL_EXACT") == "1") state.exactReport = true;
    return commandLineRun;
}
