// Test helpers for files: the whole contents of a file, a fresh path in the test's
// temporary folder, and the run header taken out of the way of the reports under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/state.h"
#include "report/report.h"

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a report with CR LF line ends (the CRs removed).
inline std::vector<std::string> reportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The form feed and shift-in of every page shown as <FF><SI>, and the date and time of
// each page header masked, so that reports compare with fixed expected texts.
inline std::string maskPageHeaders(std::string out)
{
    out = std::regex_replace(out, std::regex("\f\x0f"), "<FF><SI>");
    out = std::regex_replace(out,
                             std::regex("  -   (Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), "
                                        "[A-Z][a-z]{2} [ 0-9][0-9], [0-9]{4}   [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{2}   Page"),
                             "  -   <DATE>   <TIME>   Page");
    return out;
}

// The temporary folder of this test program: made fresh under TMPDIR (or /tmp) on first
// use and removed with all it holds when the program ends. A death test's child, which
// shares it, leaves it to the parent.
inline const std::string& testFolder()
{
    static std::string folder;
    static pid_t owner = 0;
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/braxel-test.XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("braxel tests: no temporary folder");
            std::abort();
        }
        folder = pattern;
        owner = getpid();
        std::atexit([] {
            std::error_code ignored;
            if (getpid() == owner) std::filesystem::remove_all(folder, ignored);
        });
    }
    return folder;
}

// An empty folder NAME (which may hold slashes) inside the test program's folder.
inline std::filesystem::path freshTestFolder(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(testFolder()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// prefix-name.txt in the test program's folder, removed if it exists.
inline std::string freshTestFile(const std::string& prefix, const std::string& name)
{
    std::string path = testFolder() + "/" + prefix + name + ".txt";
    std::remove(path.c_str());
    return path;
}

// The run header goes ahead of the first printed page of a run only; a scratch page
// takes it, so that the reports under test start with their own page header. The
// destination and the page count are left as they were.
inline void passRunHeader()
{
    static bool passed = false;
    if (passed) return;
    passed = true;
    std::string saved = state.destinationName;
    std::uint16_t pages = state.pageNumber;
    std::string path = freshTestFile("", "scratch");
    state.destinationName = path;
    openForReport();
    startPage();
    closeReport();
    std::remove(path.c_str());
    state.destinationName = saved;
    state.pageNumber = pages;
}
