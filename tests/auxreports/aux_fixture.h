// Fixtures of the auxiliary report tests: small datasets and fits set straight into the
// state, reports run to a file or the printer and read back, and the masks for their
// page headers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "auxreports/auxreports.h"
#include "cases/records.h"
#include "core/state.h"
#include "report/report.h"
#include "support/files.h"
#include "support/keys.h"

// Row 1 of the screen with the MORE box on it.
inline const std::string moreRow = std::string(71, ' ') + "MORE";


inline std::string testFilePath(const std::string& name) { return freshTestFile("aux-", name); }


// Runs report on the destination set; reportOpensChannel tells whether the report
// opens and closes the channel itself.
template <typename Report>
void runReport(Report report, bool reportOpensChannel)
{
    if (reportOpensChannel) {
        report();
        return;
    }
    openForReport();
    report();
    closeReport();
}

// Runs report with a new file as destination and returns the file's bytes;
// reportOpensChannel tells whether the report opens and closes the channel itself.
template <typename Report>
std::string fileReport(Report report, bool reportOpensChannel)
{
    passRunHeader();
    std::string path = testFilePath("report");
    state.destinationName = path;
    runReport(report, reportOpensChannel);
    std::string text = readWholeFile(path);
    std::remove(path.c_str());
    return text;
}

// The same with the printer as destination; the spooler is a cat into a file.
template <typename Report>
std::string printerReport(Report report, bool reportOpensChannel)
{
    passRunHeader();
    std::string path = testFilePath("printer");
    ::setenv("BRAXEL_PRINT", ("cat > '" + path + "'").c_str(), 1);
    state.destinationName = "PRN";
    runReport(report, reportOpensChannel);
    ::unsetenv("BRAXEL_PRINT");
    std::string text = readWholeFile(path);
    std::remove(path.c_str());
    return text;
}

// True when every line feed of text follows a carriage return.
inline bool crlfOnly(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

// The text with LF line ends, form feed and shift-in shown, and the date and time of
// page headers masked.
inline std::string maskedReport(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return maskPageHeaders(out);
}

inline std::string expectedFile(const std::string& name)
{
    return readWholeFile(std::string(BRAXEL_SOURCE_DIR) + "/tests/auxreports/expected/" + name);
}

inline int countLines(const std::vector<std::string>& lines, const std::string& wanted)
{
    int n = 0;
    for (const std::string& l : lines) n += l == wanted;
    return n;
}

// Keys for count MORE boxes and then the sentinel Z, which must be left over.
inline void typeMoreKeys(int count) { typeKeys(std::string(std::size_t(count), ' ') + "Z"); }

// A fresh state and console: the first-time defaults, 25 rows, an empty screen, and
// six pages already written (past the run header), so the next page is page 7.
inline void freshState(int rows = 25)
{
    resetAnalysisState(true);
    resetConsoleForTest(rows);
    state.pageNumber = 6;
}
