// Reporting: the output destination, page and run headers, the results report; the
// number formats it uses come from core/format.h, every figure from the fit's report
// value (core/fit_report.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/fit_report.h"
#include "core/format.h"
#include "core/record_notes.h"
#include "platform/platform.h"

void chooseDestination();
// A file destination as the dialogue accepts it: name (stored in destinationName) and
// the path it was looked up as, which every report of the run then opens.
void acceptFileDestination(const std::string& name, const std::string& path);
// Which copy of a report the channel carries. A listing that the screen always shows is
// written twice when the destination is the printer or a file: its copy on the screen
// first (alsoOnScreen), then the destination's; the destination itself is not changed.
enum class ReportCopy { toDestination, alsoOnScreen };
void openForReport(ReportCopy copy = ReportCopy::toDestination);
void closeReport();
// True when the report now written goes to the screen: the destination is the screen,
// or the open report is the copy on the screen.
bool isScreen();
int pageLength();
void startPage();
void newPage();
void writeRunHeader();
// The line that starts a printed sheet: form feed and shift-in, then the line end.
void writeSheetStart();
std::string dateText();
std::string timeText();
std::string dateTextFor(const ClockReading& clock);
std::string timeTextFor(const ClockReading& clock);

// Writing to the open report stream (the console when the destination is the screen).
void reportWrite(const std::string& text);
void reportEndLine();
// True when the open (or last) report could not be opened, written or handed to the
// printer; the user has been told once.
bool reportFailed();

// The changes to the records noted since the run header (core/record_notes.h), written
// (and forgotten) at the top of the next printed results report.
void writeRecordNotes();

// The report of a completed fit from its report value: the screen layout when
// resultsOnScreen, the printed layout when the destination is not the screen, the
// additional statistics with their forest plot and effect modification, the plot file
// and the results table.
void writeResultsReport(const FitReport& report, bool resultsOnScreen);
// The odds ratios within levels of the interaction terms and the test for trend of the
// factors of the fit; after the results report, last of the additional statistics.
void writeEffectModificationSection(const FitReport& report);
