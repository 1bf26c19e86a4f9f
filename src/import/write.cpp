// The second reading of the CSV file, which writes the data file as it goes, and the
// replacing of the three outputs. Each temporary file is registered, so that SIGINT,
// SIGTERM and SIGHUP remove it; the renames are made with those signals held.
//
// The order of the renames: the old dictionary is removed first, then the data file, the
// codebook and the values file are renamed, and the dictionary last. A kill at any
// moment leaves NAME.DAT and NAME.DIC both old, both new, or NAME.DIC missing, which the
// program refuses ("File not found." when the dictionary is named), so no data file is
// ever read with a dictionary that was not written for it; the values file, checked
// against the dictionary's names when it is read, is new whenever the dictionary is.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "import/run.h"
#include "platform/platform.h"
#include "platform/temporaries.h"

namespace importing {

namespace {

constexpr std::size_t flushBytes = 1 << 16;

// The test hook: with BRAXEL_TEST_KILL_AT set to point, the process is killed here, as
// kill -9 or a power cut at that moment would end it.
void testKillPoint(const char* point)
{
    const char* wanted = std::getenv("BRAXEL_TEST_KILL_AT");
    if (wanted != nullptr && std::strcmp(wanted, point) == 0) killThisProcess();
}

// Opens the temporary file of target and registers it, with the signals held so that
// none can fall between the two.
bool openRegistered(AtomicFile& file, const std::string& target)
{
    holdTerminatingSignals();
    bool opened = openAtomicFile(file, target);
    if (opened && !registerTemporary(file.temporaryPath)) {
        abortAtomicFile(file);
        file.error = ENAMETOOLONG;
        opened = false;
    }
    releaseTerminatingSignals();
    return opened;
}

void dropRegistered(AtomicFile& file)
{
    holdTerminatingSignals();
    if (!file.temporaryPath.empty()) forgetTemporary(file.temporaryPath);
    abortAtomicFile(file);
    releaseTerminatingSignals();
}

// The records of the input, coded, into data; false after a message (status set).
bool writeRecords(Run& run, std::FILE* input, AtomicFile& data, int& status)
{
    const Options& o = run.options;
    std::size_t n = run.columns.size();
    status = 1;
    if (std::fseek(input, 0, SEEK_SET) != 0) {
        fail(run, 1, o.input + ": cannot be read: " + std::strerror(errno));
        return false;
    }
    CsvSource source;
    openCsvFile(source, input);
    std::vector<std::string> fields;
    std::string text, row;
    text.reserve(flushBytes + 4096);
    long line = 0, records = 0;
    bool first = true;
    CsvError error;
    int got;
    auto changed = [&] {
        fail(run, 1, o.input + ": changed while it was read (line " + std::to_string(line) + "); nothing was written");
        return false;
    };
    while ((got = nextCsvRow(source, o.separator, fields, line, error)) > 0) {
        if (first && o.header) {
            first = false;
            continue;
        }
        first = false;
        long copies[2];
        if (fields.size() != run.fieldCount || !rowCopies(run, fields, copies)) return changed();
        if (copies[0] + copies[1] == 0) continue;
        row.clear();
        for (std::size_t c = 0; c < n; ++c) {
            int f = fieldOf(run, c);
            if (f < 0) continue;   // CASE, the last variable, is written per copy
            double x;
            if (!codedValue(run, int(c) + 1, fields[std::size_t(f)], x)) return changed();
            if (c > 0) row += ' ';
            row += numberText(x);
        }
        for (int k = 0; k < 2; ++k)
            for (long i = 0; i < copies[k]; ++i) {
                if (++records > run.records) return changed();
                text += row;
                if (run.counts.madeOutcome) text += k == 0 ? " 1" : " 0";
                text += '\n';
                if (text.size() >= flushBytes) {
                    if (!writeAtomicFile(data, text.data(), text.size())) return false;
                    text.clear();
                }
            }
    }
    if (source.readFailed) {
        fail(run, 1, o.input + ": cannot be read: " + std::strerror(errno ? errno : EIO));
        return false;
    }
    if (got < 0 || records != run.records) return changed();
    return writeAtomicFile(data, text.data(), text.size());
}

}  // namespace

int writeOutputs(Run& run, std::FILE* input, const std::string (&files)[outputCount], const std::string& dictionary,
                 const std::string& codebook, const std::string& values)
{
    AtomicFile pending[outputCount];
    auto dropAll = [&pending] {
        for (AtomicFile& f : pending) dropRegistered(f);
    };
    auto cannotWrite = [&](int i) {
        std::string error = fileErrorText(pending[i].error ? pending[i].error : EIO);
        dropAll();
        return fail(run, 1, files[i] + ": cannot be written: " + error);
    };
    for (int i = 0; i < outputCount; ++i)
        if (!openRegistered(pending[i], resolvePath(files[i]))) return cannotWrite(i);

    int status = 0;
    if (!writeRecords(run, input, pending[0], status)) {
        if (pending[0].error != 0) return cannotWrite(0);
        dropAll();
        return status;
    }
    const std::string* contents[outputCount] = {nullptr, &dictionary, &codebook, &values};
    for (int i = 0; i < outputCount; ++i) {
        bool written = i == 0 || writeAtomicFile(pending[i], contents[i]->data(), contents[i]->size());
        if (!written || !finishAtomicFile(pending[i])) return cannotWrite(i);
    }

    // All four are complete on the disk; the renames are not cut by SIGINT, SIGTERM
    // or SIGHUP (one that comes now ends the program after them).
    holdTerminatingSignals();
    removePath(pending[1].targetPath);   // may be missing: then there is nothing to remove
    testKillPoint("dictionary-removed");
    const int order[outputCount] = {0, 2, 3, 1};
    const char* after[outputCount] = {"data-renamed", "codebook-renamed", "values-renamed", "dictionary-renamed"};
    for (int k = 0; k < outputCount; ++k) {
        AtomicFile& file = pending[order[k]];
        std::string temporary = file.temporaryPath;
        if (!commitAtomicFile(file)) {
            std::string error = fileErrorText(file.error ? file.error : EIO);
            dropAll();
            releaseTerminatingSignals();
            return fail(run, 1, files[order[k]] + ": cannot be written: " + error + "; " + files[1] +
                                    " was removed, so the files do not make a dataset");
        }
        forgetTemporary(temporary);
        testKillPoint(after[k]);
    }
    releaseTerminatingSignals();
    return 0;
}

}  // namespace importing
