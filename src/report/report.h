// Reporting: the output destination, page and run headers, the results report; the
// number formats and P-values it uses come from core/format.h and estimation/tails.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/format.h"
#include "core/record_notes.h"
#include "estimation/tails.h"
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

void writeResultsReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                        Real logLikelihood, Real scoreStatistic, int cycles);
// The separation check of the fit about to be reported (of the session's current fit),
// for its warning line, its tests and its plots; reportedSeparation finds nothing
// diverging for any other fit (reported_separation.cpp).
struct SeparationCheck;
void keepReportedSeparation(const SeparationCheck& check);
const SeparationCheck& reportedSeparation();
// Whether the term's parameters include one that runs off.
bool termDiverges(int term);

// The odds ratios within levels of the interaction terms and the test for trend of the
// factors of the last fit, whose maximised log-likelihood is given; after the results
// report, last of the additional statistics.
void writeEffectModificationSection(Real fittedLogLikelihood);
// The figures of the last such section, for the results table.
struct LevelOddsTable;
struct TrendTable;
const LevelOddsTable& lastLevelOddsTable();
const TrendTable& lastTrendTable();

