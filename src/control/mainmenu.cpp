// The main menu: the one loop of the program. Each pass draws the menu, reads a choice
// from 1 to 13 and runs it to completion.
#include "auxreports/auxreports.h"
#include "building/building.h"
#include "cases/cases.h"
#include "console/console.h"
#include "control/control.h"
#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "model/model.h"
#include "report/report.h"
#include "shell/shell.h"

namespace {

const char menuIndent[] = "                    ";   // 20 blanks before every menu line

// Only writes the text on a line of its own. Reading the key is left to the caller, which beeps
// and calls waitKey after it.
void pressAnyKey(const char* text)
{
    endLine();
    writeText(text);
    endLine();
}

// Esc in the model line leaves the current model as it was.
bool fitNewModel()
{
    const std::uint16_t terms = state.termCount;
    const bool extending = state.extendingModel;
    state.extendingModel = false;
    state.termCount = 0;
    setHelpPlace(helpModelLine);
    const bool entered = enterModel(false);
    setHelpPlace(helpNone);
    if (!entered) {
        state.termCount = terms;
        state.extendingModel = extending;
    } else {
        openForReport();
        runFitSequence();
    }
    return false;
}

bool addVariables()
{
    if (state.termCount == 0) {
        pressAnyKey("No model has been specified.");
        writeText("Press any key to continue...");
        endLine();
        beep();
        waitKey();
        return false;
    }
    const bool extending = state.extendingModel;
    const std::int16_t previousTerms = state.previousTermCount;
    state.extendingModel = true;
    state.previousTermCount = std::int16_t(state.termCount);
    setHelpPlace(helpModelLine);
    const bool entered = enterModel(true);
    setHelpPlace(helpNone);
    if (!entered) {
        state.extendingModel = extending;
        state.previousTermCount = previousTerms;
    } else {
        openForReport();
        runFitSequence();
    }
    return false;
}

bool runAutomaticMode()
{
    openForReport();
    automaticMode();
    closeReport();
    return false;
}

bool covarianceReport()
{
    openForReport();
    printCovarianceMatrix();
    closeReport();
    return false;
}

bool parameters() { changeParameters(); return false; }
bool dummyVariables() { defineDummyVariables(); return false; }
bool missingValues() { defineMissingValue(); return false; }
bool caseSelection() { selectCases(); return false; }
bool dictionaryDisplay() { displayDictionary(); return false; }
bool dictionarySave() { saveDictionary(); return false; }
bool statistics() { descriptiveStatistics(); return false; }

// Whether the dataset may go although what names holds is kept in no file.
bool releaseUnsaved(const std::string& names)
{
    endLine();
    bool dictionary = names.find("dictionary") != std::string::npos;
    writeLine(dictionary ? "   Not saved with the current dataset (choice 10 saves the dictionary):"
                         : "   Not saved with the current dataset:");
    writeLine("   " + names + ".");
    writeText("   Release the dataset all the same? (Y/N) ");
    beep();
    return chooseKey("YN") == 'Y';
}

// The new data file is named first: an empty name, or "N" to releasing what is not
// saved, goes back to the menu with the current dataset as it was.
bool newDataset()
{
    std::string name;
    std::string path;
    if (!askDataFile(name, path)) return false;
    std::string unsaved = unsavedDatasetWork();
    if (!unsaved.empty() && !releaseUnsaved(unsaved)) return false;
    freeDataMatrix();
    resetAnalysisState(false);
    defineDataset(name, path);
    allocateDataMatrix();
    loadRecords();
    chooseDestination();
    validateOutcomes();
    noteNewDataset();
    return false;
}

// True when the user leaves for good.
bool exitChoice()
{
    endLine();
    endLine();
    writeText("Do you want to exit only temporarily? (Y/N) ");
    // Y runs the shell and comes back to the menu; N returns true, which ends runMainMenu and lets
    // runProgram close the terminal.
    if (chooseKey("YN") == 'Y') {
        dosShell();
        return false;
    }
    return true;
}

struct MenuChoice {
    const char* text;    // the line after the 20 blanks
    bool (*action)();    // runs the choice; true ends the menu
};

// The position in the table decides which action runs, not the number in the text: 13 runs the row
// at index 12. A new or moved row needs its text renumbered.
const MenuChoice menuChoices[] = {
    {" 1 - Fit new model", fitNewModel},
    {" 2 - Add variables to current model", addVariables},
    {" 3 - Automatic mode", runAutomaticMode},
    {" 4 - Print covariance matrix", covarianceReport},
    {" 5 - Change program parameters", parameters},
    {" 6 - Define dummy variables", dummyVariables},
    {" 7 - Define missing values", missingValues},
    {" 8 - Select cases for analysis", caseSelection},
    {" 9 - Display current dictionary", dictionaryDisplay},
    {"10 - Save current dictionary", dictionarySave},
    {"11 - Descriptive statistics", statistics},
    {"12 - Analyze a new dataset", newDataset},
    {"13 - Exit to DOS", exitChoice},
};
constexpr int choiceCount = int(sizeof menuChoices / sizeof menuChoices[0]);

void drawMenu()
{
    drawTitleBox();
    endLine();
    writeText(menuIndent);
    writeText(state.analysisMethod == methodConditional ? "OPTIONS (current method: CONDITIONAL)"
                                        : "OPTIONS (current method: UNCONDITIONAL)");
    endLine();
    endLine();
    for (const MenuChoice& choice : menuChoices) {
        writeText(menuIndent);
        writeText(choice.text);
        endLine();
    }
    endLine();
    writeText(menuIndent);
    writeText("Enter choice? ");
}

}  // namespace

void runMainMenu()
{
    for (;;) {
        drawMenu();
        int x = whereX();
        int y = whereY();
        int choice = 0;
        do {
            gotoXY(x, y);
            setHelpPlace(helpMainMenu);
            choice = readInteger(0, 0, 0);
            setHelpPlace(helpNone);
        } while (choice < 1 || choice > choiceCount);
        if (menuChoices[choice - 1].action()) return;
    }
}
