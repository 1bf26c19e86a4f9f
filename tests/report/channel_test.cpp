// The report channel with a file, the screen and the printer as destination: line ends,
// sheet starts, the run header, running page numbers, appending, failing destinations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "core/state.h"
#include "report/report.h"
#include "support/files.h"
#include "support/keys.h"

namespace {

namespace fs = std::filesystem;

// Sends short reports through the channel and compares what reaches a file, the test console or a
// print command. Input goes in by the global state, so a test sets the destination name before
// openForReport, writes between that call and closeReport, and reads the result after closing. The
// page count and the run header's state outlast a single report, which is why several tests write
// more than one in a row. Keys are queued before the call that will wait for them.
const std::string sheet = "\f\x0f\r\n";
const std::string pageHeading =
    "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS  -   ";

class ReportFile : public testing::Test {
protected:
    void SetUp() override
    {
        resetConsoleForTest();
        // With true the page count starts at zero and the run header is due again; with false, as
        // used further down, both carry on from the reports before.
        resetAnalysisState(true);
        folder = freshTestFolder("report");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static std::string contents(const std::string& file) { return readWholeFile(file); }

    // One report: a page header and a line of text.
    static void writeReport(const std::string& text)
    {
        openForReport();
        // While the run header is still due, this call writes it to a file or the printer on a
        // sheet of its own before the page, so the first report has two sheet starts.
        startPage();
        reportWrite(text);
        reportEndLine();
        // The text has to be flushed before contents() can read a file, and the printer is handed
        // nothing until this call.
        closeReport();
    }

    // Replaces the date and time texts by fixed marks.
    static std::string masked(const std::string& text)
    {
        // The day is padded with a blank, as in "Dec  2, 1988", so its first place may be a blank
        // or a digit.
        static const std::regex date("[A-Z][a-z]+day, [A-Z][a-z][a-z] [ 0-9][0-9], [0-9]{4}");
        static const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{2}");
        return std::regex_replace(std::regex_replace(text, date, "<DATE>"), time, "<TIME>");
    }

    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // Made anew for each test; two tests also use the folder itself as a destination that cannot
    // be opened.
    fs::path folder;
};

void defineDataset()
{
    state.variableCount = 6;
    const char* names[] = {"", "ID", "LOW", "AGE", "LWT", "SMOKE", "MATCHNUM"};
    for (int v = 1; v <= 6; ++v) state.variableNames[v] = names[v];
    // Variables are referred to by their index in variableNames, counted from 1: here 2 prints as
    // LOW and 6 as MATCHNUM.
    state.outcomeVariable = 2;
    state.matchedSetVariable = 6;
    state.analysisMethod = methodConditional;
    state.title = "LOW BIRTH WEIGHT";
    state.dataFileName = "LOWBWT.DAT";
    state.restrictionVariable = 3;
    state.restrictionValue = 20.5;
    // The relation is a character, not a number: '3' prints as ">=", while the 'X' of the last
    // test leaves the operand blank.
    state.relation = '3';
}

TEST_F(ReportFile, RunHeaderThenPagesWithCrLfAndAppendedReports)
{
    defineDataset();
    state.destinationName = path("OUT.TXT");
    writeReport("FIRST REPORT");
    // The destination name has not changed, so this report must follow the first one in the file
    // and not replace it.
    writeReport("SECOND REPORT");

    // Entries of the variable list take 15 columns, five to a line: the number right-aligned in 4,
    // a blank, and the name padded to 10. Their trailing blanks are part of the expected text.
    const std::string expected =
        sheet +
        "braxel - Release 11/88\r\n"
        "MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS\r\n"
        "The braxel project\r\n"
        "The braxel developers\r\n"
        "Copyright (C) the braxel developers\r\n"
        "\r\n\r\n"
        "TITLE : LOW BIRTH WEIGHT\r\n"
        "\r\n"
        "VARIABLES PRESENT IN FILE\r\n"
        "-------------------------\r\n"
        "\r\n"
        "   1 ID           2 LOW          3 AGE          4 LWT          5 SMOKE     \r\n"
        "   6 MATCHNUM  \r\n"
        "\r\n"
        "VARIABLES TO BE USED\r\n"
        "--------------------\r\n"
        "\r\n"
        "OUTCOME .....................       LOW\r\n"
        "MATSET ......................  MATCHNUM\r\n"
        "\r\n"
        "RESTRICTION\r\n"
        "-----------\r\n"
        "\r\n"
        "Variable ...........        AGE\r\n"
        "Value ..............     20.50\r\n"
        "Operand ............        >=\r\n"
        "\r\n"
        "RUNTIME CHARACTERISTICS\r\n"
        "-----------------------\r\n"
        "\r\n"
        "Program ............ " + std::string(buildLine) + "\r\n"
        "Dataset ............ LOWBWT.DAT\r\n"
        "Dictionary ......... \r\n"
        "Date    ............ <DATE>\r\n"
        "Time    ............ <TIME>\r\n" +
        sheet + pageHeading + "<DATE>   <TIME>   Page   1\r\n\r\nFIRST REPORT\r\n" +
        sheet + pageHeading + "<DATE>   <TIME>   Page   2\r\n\r\nSECOND REPORT\r\n";
    std::string text = contents(path("OUT.TXT"));
    EXPECT_EQ(masked(text), expected);
    // Each CR LF contains one LF, so equal counts leave no LF standing alone.
    EXPECT_EQ(count(text, "\n"), count(text, "\r\n")) << "every line ends in CR LF";
    // Three sheets were started but only two pages counted: the run header's sheet has no number.
    EXPECT_EQ(state.pageNumber, 2);
    EXPECT_FALSE(reportFailed());
}

TEST_F(ReportFile, ASecondFileAndDatasetContinueThePageNumbersWithoutARunHeader)
{
    state.destinationName = path("A.TXT");
    writeReport("ONE");
    // A new dataset in between changes neither the page count nor the run header's once.
    resetAnalysisState(false);
    state.destinationName = path("B.TXT");
    writeReport("TWO");
    openForReport();
    startPage();
    // On a file this starts a numbered page just as startPage does, without a key: TWO is on page
    // 2, startPage gives page 3 and this call page 4, hence the three sheets in B.TXT.
    newPage();
    closeReport();

    std::string second = contents(path("B.TXT"));
    EXPECT_EQ(count(second, "Release 11/88"), 0u);
    EXPECT_EQ(count(second, sheet), 3u);
    EXPECT_NE(second.find("Page   2\r\n"), std::string::npos);
    EXPECT_NE(second.find("Page   4\r\n"), std::string::npos);
    EXPECT_EQ(second.find("Page   1"), std::string::npos);
    EXPECT_EQ(count(contents(path("A.TXT")), "Release 11/88"), 1u);
}

TEST_F(ReportFile, TheScreenGrowsThePageNumberWithoutARunHeader)
{
    state.destinationName = "CON";
    openForReport();
    startPage();
    reportWrite("ON THE SCREEN");
    reportEndLine();
    closeReport();
    EXPECT_EQ(state.pageNumber, 1);
    // The header line is longer than the screen is wide and wraps onto a second row (a
    // row is read without its trailing blanks).
    std::string firstRow = rowText(2);
    // Padding to the full width puts back the blanks lost at the break, so the joined rows give
    // the exact heading. Masking comes after joining because the wrap could split a date or time.
    firstRow.resize(screenColumns, ' ');
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(masked(firstRow + rowText(3)), pageHeading + "<DATE>   <TIME>   Page   1");
    // Row 1 is empty, the wrapped header takes rows 2 and 3, and row 4 is the empty line below it.
    EXPECT_EQ(rowText(5), "ON THE SCREEN");
    EXPECT_EQ(screenText().find("Release"), std::string::npos);
    EXPECT_EQ(pageLength(), 25);

    // The first printed page after it gets the run header all the same.
    state.destinationName = path("LATER.TXT");
    // The screen page counted as page 1 but did not use up the run header, so this file opens with
    // the header and its page is number 2.
    writeReport("FILED");
    std::string text = contents(path("LATER.TXT"));
    EXPECT_EQ(text.find(sheet + "braxel - Release 11/88\r\n"), 0u);
    EXPECT_NE(text.find("Page   2\r\n"), std::string::npos);
    EXPECT_EQ(pageLength(), 60);
}

// A listing the screen always shows: its copy on the screen goes there whatever the
// destination, lays out as the screen does, opens nothing (a folder as the destination
// fails no report), and leaves the destination as it was for the report that follows.
TEST_F(ReportFile, TheCopyOnTheScreenLeavesTheDestinationAlone)
{
    const std::string file = path("LIST.TXT");
    for (const std::string& destination : {file, std::string("PRN"), folder.string()}) {
        resetConsoleForTest();
        state.destinationName = destination;
        openForReport(ReportCopy::alsoOnScreen);
        EXPECT_TRUE(isScreen()) << destination;
        EXPECT_EQ(pageLength(), 25) << destination;
        reportWrite("COPY");
        reportEndLine();
        closeReport();
        EXPECT_EQ(rowText(1), "COPY") << destination;
        EXPECT_FALSE(reportFailed()) << destination;
        EXPECT_EQ(state.destinationName, destination);
        // The switch to the screen lasts only from open to close; afterwards isScreen and
        // pageLength answer for the destination again.
        EXPECT_FALSE(isScreen()) << destination;
        EXPECT_EQ(pageLength(), 60) << destination;
    }
    EXPECT_FALSE(fs::exists(file));

    state.destinationName = file;
    openForReport(ReportCopy::alsoOnScreen);
    reportWrite("SCREEN ONLY");
    closeReport();
    openForReport(ReportCopy::toDestination);
    reportWrite("FILED");
    reportEndLine();
    closeReport();
    // The exact comparison shows that nothing of the screen copy got into the file. There is no
    // run header either, since only startPage would have brought it.
    EXPECT_EQ(contents(file), "FILED\r\n");
}

TEST_F(ReportFile, NewPageOnTheScreenWaitsForAKeyAndClears)
{
    state.destinationName = "CON";
    openForReport();
    reportWrite("PAGE ONE");
    // newPage waits for this key on the screen, so it must be queued beforehand.
    typeKeys(" ");
    newPage();
    reportWrite("PAGE TWO");
    closeReport();
    EXPECT_EQ(rowText(1), "PAGE TWO");
    // On the screen newPage only clears; without a startPage no page is counted.
    EXPECT_EQ(state.pageNumber, 0);
}

TEST_F(ReportFile, AnUnwritableDestinationIsToldOnceAndNothingElseStops)
{
    // A folder cannot be opened as a file.
    state.destinationName = folder.string();
    typeKeys(" ");
    openForReport();
    startPage();
    // Writing after the failed opening has to be harmless: the text is dropped and the message is
    // not repeated, as the count of 1 below checks.
    reportWrite("LOST");
    closeReport();
    EXPECT_TRUE(reportFailed());
    EXPECT_EQ(count(screenText(), "Cannot write the report to"), 1u);

    // A full device takes the buffered text and fails when it is flushed.
    resetConsoleForTest();
    // Unlike the folder, this device opens without an error, so the failure shows only once text
    // is written out. The console was reset so that the earlier message is not counted.
    state.destinationName = "/dev/full";
    typeKeys(" ");
    writeReport("LOST AS WELL");
    EXPECT_TRUE(reportFailed());
    EXPECT_EQ(count(screenText(), "Cannot write the report to /dev/full."), 1u);

    // The next good destination works as before.
    state.destinationName = path("GOOD.TXT");
    writeReport("KEPT");
    // The failure mark belongs to the latest report: two failed ones before do not keep it set.
    EXPECT_FALSE(reportFailed());
    EXPECT_NE(contents(path("GOOD.TXT")).find("KEPT\r\n"), std::string::npos);
}

TEST_F(ReportFile, ThePrinterGetsTheWholeReportWhenItIsClosed)
{
    std::string spooled = path("SPOOL.TXT");
    ::setenv("BRAXEL_PRINT", ("cat > '" + spooled + "'").c_str(), 1);
    state.destinationName = "PRN";
    openForReport();
    startPage();
    reportWrite("PRINTED");
    reportEndLine();
    EXPECT_FALSE(fs::exists(spooled)) << "nothing is spooled before the report is closed";
    closeReport();
    std::string text = contents(spooled);
    EXPECT_EQ(text.find(sheet + "braxel - Release 11/88\r\n"), 0u);
    EXPECT_NE(text.find("Page   1\r\n\r\nPRINTED\r\n"), std::string::npos);
    EXPECT_FALSE(reportFailed());

    ::setenv("BRAXEL_PRINT", "exit 3", 1);
    typeKeys(" ");
    writeReport("NOT PRINTED");
    ::unsetenv("BRAXEL_PRINT");
    EXPECT_TRUE(reportFailed());
    EXPECT_EQ(count(screenText(), "The report could not be printed. The print spooler ended with status 3."), 1u);

    // With no BRAXEL_PRINT and neither lp nor lpr on the PATH the message says so.
    std::string path = environmentValue("PATH");
    ::setenv("PATH", "/nonexistent", 1);
    typeKeys(" ");
    writeReport("NOT PRINTED EITHER");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(count(screenText(), "The report could not be printed. No spooler: set BRAXEL_PRINT or install lp."), 1u);
}

TEST_F(ReportFile, RunHeaderListsWithoutRestrictionOrMatchedSets)
{
    state.variableCount = 5;
    for (int v = 1; v <= 5; ++v) state.variableNames[v] = "V" + std::to_string(v);
    state.outcomeVariable = 1;
    state.relation = 'X';
    state.destinationName = path("PLAIN.TXT");
    openForReport();
    // Called directly instead of through startPage, so the header is written without a page after
    // it and the page number stays 0.
    writeRunHeader();
    closeReport();
    std::string text = contents(path("PLAIN.TXT"));
    // Five full entries end their line, and two line ends follow the list.
    EXPECT_NE(text.find("   5 V5        \r\n\r\n\r\nVARIABLES TO BE USED"), std::string::npos);
    EXPECT_EQ(text.find("MATSET"), std::string::npos);
    EXPECT_NE(text.find("TITLE : \r\n"), std::string::npos);
    // The restriction block is printed even when none is set: no variable name, a value of 0.00
    // and a blank operand.
    EXPECT_NE(text.find("\r\nVariable ...........\r\nValue ..............      0.00\r\n"
                        "Operand ............          \r\n"),
              std::string::npos);
    EXPECT_EQ(state.pageNumber, 0);
}

}  // namespace
