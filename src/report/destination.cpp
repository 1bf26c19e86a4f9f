// The destination dialogue: printer, screen or a file, with the overwrite question.
#include "report/report.h"

#include "console/console.h"
#include "control/state.h"
#include "dataset/dataset.h"

void chooseDestination()
{
    endLine();
    endLine();
    writeText("Output to Printer, Screen or File? (P/S/F) ");
    char choice = chooseKey("PSF");
    if (choice == 'P') {
        state.destinationName = "PRN";
        return;
    }
    if (choice == 'S') {
        state.destinationName = "CON";
        return;
    }
    for (;;) {
        endLine();
        writeText("Enter name of file? ");
        std::string name;
        editLine(name, "", maxFileNameLength);
        if (name.empty()) continue;
        if (fileExists(name)) {
            writeText("   The file already exists. Overwrite? (Y/N) ");
            if (chooseKey("YN") == 'N') continue;
            // Deleted at once, so the first report starts the file afresh and later
            // reports of the run append to it.
            if (!removeFile(name)) {
                writeText("   The file cannot be deleted.");
                beep();
                continue;
            }
        }
        state.destinationName = name;
        return;
    }
}
