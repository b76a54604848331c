#include "wave/InPlaceJournal.h"

#include "platform/PathText.h"
#include "platform/ReservedNames.h"

std::string JournalPathOf(const std::string& path) {
    return FolderOf(path) + JournalNameOf(NameOf(path));
}
