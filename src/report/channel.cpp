// The report channel: one destination ("CON" the screen, "PRN" the printer, else a
// file), open only while one report is written. A listing that the screen always shows
// opens the channel for its copy on the screen first, whatever the destination.
//
// A file is opened for appending (created when it does not exist), so every report of
// a run follows the one before. The printer's text is collected and handed to the print
// spooler when the report is closed. Line ends are CR LF in files and on the printer;
// on the screen the text goes through the console.
//
// Esc or q at a MORE box of an open report skips the rest of its screen pages; the
// printer's or file's copy is written whole.
//
// A destination that cannot be opened or written is told once per report, with a beep
// and a key press so that the message is seen before the screen is redrawn; the rest of
// the report is dropped and the program goes on.
#include "report/report.h"

#include <cerrno>
#include <cstdio>

#include "console/console.h"
#include "core/state.h"

namespace {

enum class Device { screen, printer, file };

struct ReportChannel {
    bool open = false;
    ReportCopy copy = ReportCopy::toDestination;   // of the open report
    Device device = Device::screen;   // the kind of destination the open report goes to
    bool failed = false;              // the current (or last) report could not be delivered
    std::string printerText;          // the printer's report, collected until closeReport
    std::string acceptedName;         // the file destination the dialogue accepted last
    std::string acceptedPath;         // and the path that name was looked up as
};
ReportChannel channel;
constexpr int printPatienceMs = 3000; // a print that takes longer is said to, and may go on alone

Device destinationDevice()
{
    if (state.destinationName == "CON") return Device::screen;
    if (state.destinationName == "PRN") return Device::printer;
    return Device::file;
}

// Where text goes now: the open report's device, or the screen between reports when
// the screen is the destination.
Device currentDevice() { return channel.open ? channel.device : destinationDevice(); }

void tellFailure(const std::string& what)
{
    channel.failed = true;
    tellAndWait(what);
}

void tellFileFailure() { tellFailure("Cannot write the report to " + state.destinationName + "."); }

void writeBytes(const std::string& bytes)
{
    if (!channel.open || channel.failed) return;
    if (channel.device == Device::printer) {
        channel.printerText += bytes;
        return;
    }
    if (state.reportStream == nullptr) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), state.reportStream) != bytes.size()) {
        std::fclose(state.reportStream);
        state.reportStream = nullptr;
        tellFileFailure();
    }
}

// Hands the collected report to the spooler and waits for it under "Printing...". A
// spooler that takes longer than a few seconds is said to, and Esc then leaves it
// printing in the background; it is ended only when the user asks (K). A script has
// nobody to ask: it waits for the spooler.
void printReport()
{
    int job = startPrintJob(channel.printerText);
    if (job == 0) {
        tellFailure("The report could not be printed. " + printFailureReason() + ".");
        return;
    }
    if (whereX() != 1) endLine();
    writeText("Printing...");
    clearToEndOfLine();
    refreshTerminal();
    PrintState printed = waitForPrintJob(job, printPatienceMs);
    if (printed == PrintState::running) {
        endLine();
        writeText("The printer has not finished. Esc: leave it printing in the background,");
        clearToEndOfLine();
        endLine();
        writeText("K: end it; or wait.");
        clearToEndOfLine();
        refreshTerminal();
        while (printed == PrintState::running) {
            if (!keysFromScript() && keyArrives(100)) {
                int k = readKey();
                if (k == keyEscape) {
                    leavePrintJob(job);
                    endLine();
                    writeText("Printing goes on in the background.");
                    clearToEndOfLine();
                    endLine();
                    return;
                }
                if (k == 'K' || k == 'k') {
                    endPrintJob(job);
                    tellFailure("The print command was ended; the report was not printed.");
                    return;
                }
            }
            printed = waitForPrintJob(job, keysFromScript() ? -1 : 100);
        }
    }
    if (printed == PrintState::failed) tellFailure("The report could not be printed. " + printFailureReason() + ".");
}

}  // namespace

void acceptFileDestination(const std::string& name, const std::string& path)
{
    state.destinationName = name;
    channel.acceptedName = name;
    channel.acceptedPath = path;
}

bool isScreen()
{
    return (channel.open && channel.copy == ReportCopy::alsoOnScreen) || destinationDevice() == Device::screen;
}

int pageLength() { return isScreen() ? state.screenRows : 60; }

bool reportFailed() { return channel.failed; }

void openForReport(ReportCopy copy)
{
    if (channel.open) closeReport();
    channel.open = true;
    startScreenPages();
    channel.copy = copy;
    channel.device = copy == ReportCopy::alsoOnScreen ? Device::screen : destinationDevice();
    channel.failed = false;
    channel.printerText.clear();
    if (channel.device != Device::file) return;
    // The file the dialogue looked up, not a second lookup of its name, which could find
    // another file once the first was deleted.
    const std::string path =
        state.destinationName == channel.acceptedName ? channel.acceptedPath : resolvePath(state.destinationName);
    state.reportStream = std::fopen(path.c_str(), "ab");
    if (state.reportStream == nullptr) {
        stopIfOutOfMemory(errno);
        tellFileFailure();
    }
}

void closeReport()
{
    if (!channel.open) return;
    channel.open = false;
    endScreenPages();
    channel.copy = ReportCopy::toDestination;
    if (channel.device == Device::printer) {
        if (!channel.failed && !channel.printerText.empty()) printReport();
        channel.printerText.clear();
        return;
    }
    if (state.reportStream == nullptr) return;
    bool written = std::fflush(state.reportStream) == 0 && !std::ferror(state.reportStream);
    written = std::fclose(state.reportStream) == 0 && written;
    state.reportStream = nullptr;
    if (!written && !channel.failed) tellFileFailure();
}

void reportWrite(const std::string& text)
{
    if (currentDevice() == Device::screen) {
        writeText(text);
        return;
    }
    writeBytes(text);
}

void reportEndLine()
{
    if (currentDevice() == Device::screen) {
        endLine();
        return;
    }
    writeBytes("\r\n");
}
