// The changes to the records noted since the run header (core/record_notes.cpp),
// written at the top of the printed results report that follows them, then dropped.
#include <string>

#include "core/record_notes.h"
#include "report/report.h"

void writeRecordNotes()
{
    if (recordNoteCount() == 0 && recordNotesDropped() == 0) return;
    reportWrite("CHANGES SINCE THE LAST PRINTED REPORT");
    reportEndLine();
    reportWrite("-------------------------------------");
    reportEndLine();
    for (int i = 0; i < recordNoteCount(); ++i) {
        reportWrite(recordNote(i));
        reportEndLine();
    }
    if (recordNotesDropped() > 0) {
        reportWrite("AND " + std::to_string(recordNotesDropped()) + " FURTHER CHANGES");
        reportEndLine();
    }
    reportEndLine();
    forgetRecordNotes();
}
