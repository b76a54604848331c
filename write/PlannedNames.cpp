#include "write/PlannedNames.h"

#include <filesystem>

#include "platform/File.h"
#include "platform/PathText.h"
#include "write/TempOutput.h"

const Folder* PlannedNames::Open(const std::string& path) {
    const std::string folder = FolderToOpen(path);
    if (open_.IsOpen() && folder == openPath_) return &open_;
    open_ = Folder::Open(folder);
    openPath_ = folder;
    if (open_.IsOpen() && open_.Identity(&openIdentity_.first, &openIdentity_.second))
        return &open_;
    open_ = Folder();
    return nullptr;
}

std::string PlannedNames::FreeTemporaryPath(const std::string& path) {
    const Folder* folder = Open(path);
    for (int attempt = 0; folder && attempt <= 100; ++attempt) {
        std::string candidate = TemporaryPathBeside(path);
        NameEntry entry;
        if (!folder->Look(NameOf(candidate), &entry)) return "";
        if (!entry.exists && given_.insert(candidate).second) return candidate;
    }
    return "";
}

uint32_t PlannedNames::IndexOfOpen(InPlaceRecord* record, bool* known) {
    *known = false;
    if (indexOf_.empty()) {
        FileStamp own;
        if (!StampOfPath(FolderToOpen(journalPath_).c_str(), &own)) return 0;
        indexOf_[{own.device, own.inode}] = 0;
    }
    if (const auto found = indexOf_.find(openIdentity_); found != indexOf_.end()) {
        *known = true;
        return found->second;
    }
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(openPath_, error);
    if (error) return RecordFileError(error.value());
    record->folders.push_back(
        {whole.lexically_normal().string(), openIdentity_.first, openIdentity_.second});
    *known = true;
    return indexOf_[openIdentity_] = uint32_t(record->folders.size());
}

int PlannedNames::PartInRecord(const std::string& temporaryPath, const std::string& finalPath,
                               InPlaceRecord* record, JournalPart* part) {
    const Folder* folder = Open(finalPath);
    NameEntry final;
    if (!folder || !folder->Look(NameOf(finalPath), &final)) return 0;
    bool known = false;
    const uint32_t index = IndexOfOpen(record, &known);
    if (!known) return 0;
    part->temporary = {index, NameOf(temporaryPath)};
    part->finalName = NameOf(finalPath);
    part->finalDevice = final.exists ? final.device : 0;
    part->finalInode = final.exists ? final.inode : 0;
    return 1;
}
