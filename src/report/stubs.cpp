// Provisional report procedures until the report channel is built.
#include "report/report.h"

// Lets callers of the report interface link and run without a report channel: output is dropped,
// dates are empty, and isScreen sends callers down their screen branch.
void chooseDestination() {}
void openForReport() {}
void closeReport() {}
bool isScreen() { return true; }
int pageLength() { return 25; }
void startPage() {}
void newPage() {}
void writeRunHeader() {}
std::string dateText() { return ""; }
std::string timeText() { return ""; }
std::string dateTextFor(const ClockReading&) { return ""; }
std::string timeTextFor(const ClockReading&) { return ""; }
void reportWrite(const std::string&) {}
void reportEndLine() {}
// The formatters ignore width and decimals, so text built from them has no aligned columns.
std::string formatText(const std::string& text, int) { return text; }
std::string formatInteger(long value, int) { return std::to_string(value); }
std::string formatChar(char c, int) { return std::string(1, c); }
std::string formatFixed(double value, int, int) { return std::to_string(value); }
std::string formatScientific(double value, int) { return std::to_string(value); }
// Both tails are constants, whatever the statistic.
double normalTailProbability(double) { return 0.5; }
double chiSquareTailProbability(double, int) { return 1.0; }
