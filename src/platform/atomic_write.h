// Files replaced whole: the new contents are written to a temporary file beside the
// target and renamed over it, so the target is either the old file or the new one,
// never a half-written one. Several files can be written first and renamed together
// once all of them are complete.
#pragma once

#include <string>

struct PendingFile {
    std::string path;        // the file to replace or create, resolved
    std::string temporary;   // the complete new contents; empty once renamed or dropped
};

// Writes bytes to a new temporary file in path's folder (flushed to the disk). False,
// with a reason in error, when it cannot be created or written; nothing is left then.
bool writePendingFile(const std::string& path, const std::string& bytes, PendingFile& pending,
                      std::string& error);
// Renames the temporary file over its target. False, with a reason, when it fails.
bool commitPendingFile(PendingFile& pending, std::string& error);
// Removes a temporary file that will not be renamed.
void discardPendingFile(PendingFile& pending);
// True when path exists and is not a regular file, so that it cannot be replaced.
bool fileIsInTheWay(const std::string& path);
