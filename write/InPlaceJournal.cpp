#include "write/InPlaceJournal.h"

#include "platform/PathText.h"
#include "write/ReservedNames.h"

std::string JournalPathOf(const std::string& path) {
    return FolderOf(path) + JournalNameOf(NameOf(path));
}
