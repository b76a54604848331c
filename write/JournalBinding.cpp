#include "write/JournalBinding.h"

#include <xxhash.h>

#include <algorithm>
#include <map>

#include "write/SampleHash.h"

namespace {

// Each end of the anchor: the header's first bytes, the last samples kept.
constexpr uint64_t kAnchorBytes = 64 << 10;

enum class Header { Old, New, Mixed, Other };

// Every byte the patches cover: as it was (the first old patch over it) and as it becomes (the
// last new patch over it, as they are written in order).
std::map<uint64_t, std::pair<uint8_t, uint8_t>> PatchedBytes(const InPlaceRecord& r) {
    std::map<uint64_t, std::pair<uint8_t, uint8_t>> bytes;
    for (const HeaderPatch& patch : r.oldHeader)
        for (size_t i = 0; i < patch.bytes.size(); ++i)
            bytes.try_emplace(patch.at + i, patch.bytes[i], patch.bytes[i]);
    for (const HeaderPatch& patch : r.newHeader)
        for (size_t i = 0; i < patch.bytes.size(); ++i) {
            auto [it, added] = bytes.try_emplace(patch.at + i, patch.bytes[i], patch.bytes[i]);
            it->second.second = patch.bytes[i];
        }
    return bytes;
}

Header CompareHeader(const File& file, const InPlaceRecord& r) {
    bool allOld = true, allNew = true;
    for (const auto& [at, values] : PatchedBytes(r)) {
        uint8_t now = 0;
        if (!file.ReadAt(at, &now, 1)) return Header::Other;
        if (now != values.first && now != values.second) return Header::Other;
        allOld = allOld && now == values.first;
        allNew = allNew && now == values.second;
    }
    return allOld ? Header::Old : allNew ? Header::New : Header::Mixed;
}

int Digest(const File& file, uint64_t from, uint64_t bytes, uint64_t* digest) {
    SampleHash hash;
    if (!ScanRange(file, from, bytes, hash)) return 0;
    *digest = hash.Digest();
    return 1;
}

bool DigestIs(const File& file, uint64_t from, uint64_t bytes, uint64_t expected) {
    uint64_t digest = 0;
    return Digest(file, from, bytes, &digest) && digest == expected;
}

// The anchor: the header's first bytes with every patched byte as 0, then the last samples the
// change keeps. No step of any change writes them.
int AnchorDigest(const File& file, const InPlaceRecord& r, uint64_t* digest) {
    std::vector<uint8_t> head(std::min(r.dataOffset, kAnchorBytes));
    if (!head.empty() && !file.ReadAt(0, head.data(), uint32_t(head.size()))) return 0;
    for (const auto& [at, values] : PatchedBytes(r))
        if (at < head.size()) head[at] = 0;
    SampleHash hash;
    hash.See(head.data(), uint32_t(head.size()));
    const uint64_t kept = std::min(r.oldDataSize, r.newDataSize);
    const uint64_t tail = std::min(kept, kAnchorBytes);
    if (!ScanRange(file, r.dataOffset + kept - tail, tail, hash)) return 0;
    *digest = hash.Digest();
    return 1;
}

bool CutFits(const File& file, const InPlaceRecord& r, JournalState state, uint64_t size) {
    const Header header = CompareHeader(file, r);
    const bool oldTrailing = DigestIs(file, r.oldTrailingFrom, r.oldFileSize - r.oldTrailingFrom,
                                      r.oldTrailingDigest);
    if (state == JournalState::Staging) return size == r.oldFileSize && header == Header::Old &&
                                               oldTrailing;
    if (state == JournalState::Prepared)
        return size >= r.oldFileSize && size <= r.savedAt + r.trailingBytes &&
               header == Header::Old && oldTrailing;
    // Saved: before the cut the copy is whole; after it the result is.
    if (size >= r.savedAt + r.trailingBytes)
        return header != Header::Other &&
               DigestIs(file, r.savedAt, r.trailingBytes, r.newTrailingDigest);
    return size == r.newFileSize && header == Header::New &&
           DigestIs(file, r.trailingTo, r.newFileSize - r.trailingTo, r.newTrailingDigest);
}

bool ExtendFits(const File& file, const InPlaceRecord& r, JournalState state, uint64_t size) {
    const Header header = CompareHeader(file, r);
    if (state == JournalState::Prepared)
        return size >= r.oldFileSize && header == Header::Old &&
               DigestIs(file, r.oldTrailingFrom, r.oldFileSize - r.oldTrailingFrom,
                        r.oldTrailingDigest);
    if (state == JournalState::Saved)
        return header != Header::Other &&
               (r.trailingBytes == 0
                    ? size >= r.oldFileSize
                    : size >= r.savedAt + r.trailingBytes &&
                          DigestIs(file, r.savedAt, r.trailingBytes, r.oldTrailingDigest));
    return state == JournalState::Committed && size >= r.newFileSize && header == Header::New &&
           DigestIs(file, r.trailingTo, r.newFileSize - r.trailingTo, r.newTrailingDigest);
}

}  // namespace

int BindToFile(const File& file, const std::vector<uint8_t>* newTrailing, InPlaceRecord* r) {
    FileStamp stamp;
    if (!file.Stamp(&stamp) || !AnchorDigest(file, *r, &r->anchorDigest) ||
        !Digest(file, r->oldTrailingFrom, r->oldFileSize - r->oldTrailingFrom,
                &r->oldTrailingDigest))
        return 0;
    r->device = stamp.device;
    r->inode = stamp.inode;
    r->oldModifiedNs = stamp.modifiedNs;
    r->newTrailingDigest =
        newTrailing ? XXH3_64bits(newTrailing->data(), newTrailing->size()) : r->oldTrailingDigest;
    return 1;
}

JournalFault StateFault(const File& file, const InPlaceRecord& r, JournalState state) {
    FileStamp stamp;
    uint64_t anchor = 0;
    if (!file.Stamp(&stamp)) return JournalFault::Failed;
    if (stamp.device != r.device || stamp.inode != r.inode) return JournalFault::OtherFile;
    if (!AnchorDigest(file, r, &anchor) || anchor != r.anchorDigest) return JournalFault::OtherBytes;
    // Nothing has written to the file before it is prepared: it is exactly as it was.
    if (state == JournalState::Staging && stamp.modifiedNs != r.oldModifiedNs)
        return JournalFault::ChangedSince;
    bool fits = false;
    switch (r.kind) {
        case ChangeKind::Cut: fits = CutFits(file, r, state, stamp.size); break;
        case ChangeKind::Extend: fits = ExtendFits(file, r, state, stamp.size); break;
        case ChangeKind::Patch:
            fits = stamp.size == r.newFileSize && CompareHeader(file, r) != Header::Other;
            break;
        case ChangeKind::Place: break;
    }
    return fits ? JournalFault::None : JournalFault::UnexpectedState;
}
