// The destination dialogue: printer, screen, a new file, an existing file kept or
// deleted at once, an empty name asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "core/state.h"
#include "report/report.h"
#include "support/files.h"
#include "support/keys.h"

namespace {

namespace fs = std::filesystem;

class Destination : public testing::Test {
protected:
    void SetUp() override
    {
        resetConsoleForTest();
        resetAnalysisState(true);
        home = fs::current_path();
        folder = freshTestFolder("destination");
        fs::current_path(folder);
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(folder);
    }

    static void makeFile(const std::string& name)
    {
        std::ofstream out(name);
        out << "OLD REPORT\n";
    }

    static std::string screenAll() { return screenText(); }

    static std::string contentsOf(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path home, folder;
};

TEST_F(Destination, PrinterAndScreenByOneKeyInEitherCase)
{
    typeKeys("p");
    chooseDestination();
    EXPECT_EQ(state.destinationName, "PRN");
    EXPECT_EQ(rowText(3), "Output to Printer, Screen or File? (P/S/F) p");
    typeKeys("xS");   // a key outside P, S, F is ignored
    chooseDestination();
    EXPECT_EQ(state.destinationName, "CON");
    EXPECT_TRUE(isScreen());
}

TEST_F(Destination, ANewFileIsAcceptedAsTypedAfterAnEmptyName)
{
    typeKeys("F\rreport.txt\r");
    chooseDestination();
    EXPECT_EQ(state.destinationName, "REPORT.TXT");
    EXPECT_EQ(rowText(4), "Enter name of file?");
    EXPECT_EQ(rowText(5), "Enter name of file? REPORT.TXT");
    EXPECT_FALSE(fs::exists("REPORT.TXT")) << "the file is created by the first report";
}

TEST_F(Destination, AnExistingFileIsKeptOnNoAndDeletedAtOnceOnYes)
{
    makeFile("old.txt");
    typeKeys("Fold.txt\rnOLD.TXT\ry");
    chooseDestination();
    EXPECT_EQ(state.destinationName, "OLD.TXT");
    EXPECT_FALSE(fs::exists("old.txt"));
    std::string text = screenAll();
    EXPECT_NE(text.find("Enter name of file? OLD.TXT   The file already exists. Overwrite? (Y/N) n"),
              std::string::npos);
    EXPECT_NE(text.find("Enter name of file? OLD.TXT   The file already exists. Overwrite? (Y/N) y"),
              std::string::npos);

    // The first report starts the file afresh; the next is appended.
    openForReport();
    reportWrite("NEW");
    reportEndLine();
    closeReport();
    openForReport();
    reportWrite("NEXT");
    reportEndLine();
    closeReport();
    // The replaced file keeps its own name.
    EXPECT_FALSE(fs::exists("OLD.TXT"));
    EXPECT_EQ(contentsOf("old.txt"), "NEW\r\nNEXT\r\n");
}

TEST_F(Destination, OneLookupDecidesTheFileThatIsDeletedAndWritten)
{
    // Two files whose names differ only in case: the one the name was looked up as is
    // deleted and takes the report; the other is left alone. An exact match comes first;
    // blanks around the typed name do not count.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* typed;
        const char* replaced;
    } cases[] = {
        {"exact match preferred", {"REP.TXT", "rep.txt"}, "rep.txt", "REP.TXT"},
        {"exact match preferred, blanks around", {"Rep.txt", "REP.TXT"}, "  rep.txt  ", "REP.TXT"},
        {"case variants only", {"Rep.txt", "rep.txt"}, "rep.txt", nullptr},
    };
    for (const Case& c : cases) {
        fs::current_path(home);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        for (const std::string& f : c.files) makeFile(f);
        resetConsoleForTest();
        typeKeys(std::string("F") + c.typed + "\ry");
        chooseDestination();
        EXPECT_EQ(state.destinationName, "REP.TXT") << c.name;
        openForReport();
        reportWrite("NEW");
        closeReport();
        int replaced = 0;
        for (const std::string& f : c.files) {
            std::string contents = contentsOf(f);
            if (contents == "NEW") {
                ++replaced;
                if (c.replaced) {
                    EXPECT_EQ(f, c.replaced) << c.name;
                }
            } else {
                EXPECT_EQ(contents, "OLD REPORT\n") << c.name << ": " << f;
            }
        }
        EXPECT_EQ(replaced, 1) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << c.name;
    }
}

TEST_F(Destination, AFileThatCannotBeDeletedIsNotTakenOver)
{
    // A file of the process file system exists as a regular file that nobody may delete.
    typeKeys("F/proc/self/status\ryfresh.txt\r");
    chooseDestination();
    EXPECT_EQ(state.destinationName, "FRESH.TXT");
    // The message follows the answer, and a new name is asked.
    std::string text = screenAll();
    std::size_t told = text.find("   The file cannot be deleted.\n");
    ASSERT_NE(told, std::string::npos);
    EXPECT_NE(text.find("Enter name of file? FRESH.TXT", told), std::string::npos);
}

}  // namespace
