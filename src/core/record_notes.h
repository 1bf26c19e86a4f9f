// Changes to the records in use made after the run header was printed (case
// selections, missing codes set or removed, a new dataset): noted as they are made,
// written (and forgotten) at the top of the next printed results report.
#pragma once

#include <string>

// Whether the run header has been written in this run (set by the page start).
void setRunHeaderWritten(bool written);
bool runHeaderWrittenInRun();
// True once the run header has been written in this run and a page has been started.
bool runHeaderPrinted();

void noteSelection();
void noteMissingValue(int variable);
void noteNewDataset();

// The notes kept: count, text, changes beyond the table, and dropping them.
int recordNoteCount();
const std::string& recordNote(int i);
int recordNotesDropped();
void forgetRecordNotes();
