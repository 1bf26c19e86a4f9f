// Changes to the records in use made after the run header was printed: case
// selections, missing codes set or removed, and a new dataset. The run header shows
// only the selection in force when it was written, so each later change is kept here
// and written at the top of the next printed results report, which then documents the
// records it used. The notes are written once and then dropped.
#include <string>

#include "core/format.h"
#include "core/record_notes.h"
#include "core/state.h"

namespace {

constexpr int maxNotes = 2 * maxVariables + 40;   // a sweep of every variable, and more

std::string notes[maxNotes];
int noteCount = 0;
int notesDropped = 0;   // changes beyond the table, counted

// The run header goes ahead of the first page of the run that is printed or filed.
bool runHeaderWritten = false;

void addNote(const std::string& text)
{
    if (!runHeaderPrinted()) return;   // the run header to come documents the state
    if (noteCount < maxNotes)
        notes[noteCount++] = text;
    else
        ++notesDropped;
}

}  // namespace

void setRunHeaderWritten(bool written) { runHeaderWritten = written; }
bool runHeaderWrittenInRun() { return runHeaderWritten; }
bool runHeaderPrinted() { return state.pageNumber != 0 && runHeaderWritten; }

void noteSelection()
{
    addNote("SELECTION: " + variableNameOrNone(state.restrictionVariable) + " " + relationSymbol(state.relation, "?") + " " +
            formatFixed(toDouble(state.restrictionValue), 0, 2) + ", " + std::to_string(state.recordCount) +
            " RECORDS LEFT");
}

void noteMissingValue(int v)
{
    double code = toDouble(state.missingValue[v]);
    if (code != 0.0)
        addNote("MISSING VALUE: " + variableNameOrNone(v) + " = " + formatFixed(code, 0, 3));
    else
        addNote("MISSING VALUE REMOVED: " + variableNameOrNone(v));
}

void noteNewDataset()
{
    // What was noted belongs to the records of the dataset just replaced.
    noteCount = 0;
    notesDropped = 0;
    addNote("NEW DATASET: " + state.dataFileName + ", " + std::to_string(state.recordCount) + " RECORDS READ");
}

int recordNoteCount() { return noteCount; }
const std::string& recordNote(int i) { return notes[i]; }
int recordNotesDropped() { return notesDropped; }

void forgetRecordNotes()
{
    noteCount = 0;
    notesDropped = 0;
}
