// The data file as the dialogue accepted it, and the path it was looked up as (the
// lookup itself is findFile in platform/filenames.cpp).
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/platform.h"

namespace {

std::string acceptedDataName;   // the data file name the dialogue accepted last
std::string acceptedDataPath;   // and the path it was looked up as

}  // namespace

void acceptDataFile(const std::string& path)
{
    acceptedDataName = state.dataFileName;
    acceptedDataPath = path;
}

std::string dataFilePath()
{
    return state.dataFileName == acceptedDataName ? acceptedDataPath : resolvePath(state.dataFileName);
}
