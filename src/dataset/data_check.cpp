// A first look at a data file before any variable is named: a dictionary given in its
// place, a first line of names over numbers (a CSV file with a header line), or a file
// with no number at all cannot be read as data, and are told apart here. The look ends
// at the first number after the first line, so a data file costs a few bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "dataset/dataset.h"

DataFileKind inspectDataFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        stopIfOutOfMemory(errno);
        return dataFileUnread;
    }
    char marker[sizeof dictionaryMarker - 1];
    std::size_t got = std::fread(marker, 1, sizeof marker, f);
    if (got == sizeof marker && std::memcmp(marker, dictionaryMarker, sizeof marker) == 0) {
        std::fclose(f);
        return dataFileIsDictionary;
    }
    std::rewind(f);
    char token[maxTokenLength + 2];
    std::size_t length = 0;
    bool firstLineSeen = false;   // a line holding a value has ended
    bool valueOnLine = false;
    DataFileKind kind = dataFileNoNumbers;
    for (;;) {
        int c = std::getc(f);
        bool ended = c == EOF || c == endOfFileMark;
        bool separator = ended || dataByteClasses.of[c] != partOfValue;
        if (!separator) {
            if (length < sizeof token - 1) token[length++] = char(c);
            continue;
        }
        if (length > 0) {
            double value = 0.0;
            bool number = convertDataValue(token, length, value) != valueNotNumber;
            length = 0;
            valueOnLine = true;
            if (number) {
                kind = firstLineSeen ? dataFileHeaderLine : dataFileNumbers;
                break;
            }
        }
        if (ended) break;
        if (c == '\n' && valueOnLine) firstLineSeen = true;
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? dataFileUnread : kind;
}
