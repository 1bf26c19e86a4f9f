// The destination dialogue: printer, screen or a file, with the overwrite question.
#include "report/report.h"

#include "console/console.h"
#include "core/state.h"
#include "platform/keyrecord.h"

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
        name = trimmedFileName(name);
        if (name.empty()) continue;
        std::string path;
        bool exists = findFile(name, path);
        noteFileFound(exists);
        if (exists) {
            writeText("   The file already exists. Overwrite? (Y/N) ");
            if (chooseKey("YN") == 'N') continue;
            // Deleted at once, so the first report starts the file afresh (under the
            // deleted file's own name) and later reports of the run append to it.
            if (!removePath(path)) {
                writeText("   The file cannot be deleted.");
                beep();
                continue;
            }
        }
        acceptFileDestination(name, path);
        return;
    }
}
