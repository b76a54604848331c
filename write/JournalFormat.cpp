#include "write/JournalFormat.h"

#include <xxhash.h>

#include <cstring>

#include "write/ReservedNames.h"

namespace {

constexpr char kMagic[8] = {'M', 'C', 'J', 'O', 'U', 'R', 'N', '3'};
// The magic of every version: an older journal is told apart from garbage.
constexpr size_t kVersionAt = 7;

class Writer {
public:
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void U64(uint64_t value) {
        U32(uint32_t(value));
        U32(uint32_t(value >> 32));
    }
    void Text(const std::string& text) {
        U32(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Name(const JournalName& name) {
        U32(name.folder);
        Text(name.name);
    }
    void Part(const JournalPart& part) {
        Name(part.temporary);
        Text(part.finalName);
        U64(part.finalDevice);
        U64(part.finalInode);
    }
    void Patches(const std::vector<HeaderPatch>& patches) {
        U32(uint32_t(patches.size()));
        for (const HeaderPatch& patch : patches) {
            U64(patch.at);
            Text(std::string(patch.bytes.begin(), patch.bytes.end()));
        }
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t U32() {
        uint32_t value = 0;
        if (Take(4))
            for (int i = 0; i < 4; ++i) value |= uint32_t(data_[at_ - 4 + i]) << (8 * i);
        return value;
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | uint64_t{U32()} << 32;
    }
    std::string Text() {
        const uint32_t length = U32();
        if (!Take(length)) return {};
        return std::string(reinterpret_cast<const char*>(data_ + at_ - length), length);
    }
    JournalName Name() {
        JournalName name;
        name.folder = U32();
        name.name = Text();
        return name;
    }
    JournalPart Part() {
        JournalPart part;
        part.temporary = Name();
        part.finalName = Text();
        part.finalDevice = U64();
        part.finalInode = U64();
        return part;
    }
    std::vector<HeaderPatch> Patches() {
        std::vector<HeaderPatch> patches;
        const uint32_t count = U32();
        for (uint32_t i = 0; i < count && ok_; ++i) {
            HeaderPatch& patch = patches.emplace_back();
            patch.at = U64();
            const std::string bytes = Text();
            patch.bytes.assign(bytes.begin(), bytes.end());
        }
        return patches;
    }
    bool Ok() const { return ok_; }
    bool Whole() const { return ok_ && at_ == size_; }

private:
    bool Take(size_t bytes) {
        ok_ = ok_ && bytes <= size_ - at_;
        if (ok_) at_ += bytes;
        return ok_;
    }
    const uint8_t* data_;
    size_t size_, at_ = 0;
    bool ok_ = true;
};

// The numbers of a record, in the order they are stored.
template <typename Record, typename Visit>
void EachNumber(Record& r, Visit visit) {
    for (auto* value : {&r.device, &r.inode, &r.oldFileSize, &r.newFileSize, &r.dataOffset,
                        &r.oldDataSize, &r.newDataSize, &r.oldTrailingFrom, &r.trailingFrom,
                        &r.trailingTo, &r.trailingBytes, &r.savedAt, &r.anchorDigest,
                        &r.oldTrailingDigest, &r.newTrailingDigest})
        visit(*value);
}

std::vector<uint8_t> Body(const InPlaceRecord& r) {
    Writer w;
    w.U32(uint32_t(r.kind));
    w.Text(r.fileName);
    EachNumber(r, [&](uint64_t value) { w.U64(value); });
    w.U64(uint64_t(r.oldModifiedNs));
    w.Patches(r.oldHeader);
    w.Patches(r.newHeader);
    w.Part(r.move);
    w.U32(uint32_t(r.folders.size()));
    for (const JournalFolder& folder : r.folders) {
        w.Text(folder.path);
        w.U64(folder.device);
        w.U64(folder.inode);
    }
    w.U32(uint32_t(r.parts.size()));
    for (const JournalPart& part : r.parts) w.Part(part);
    return w.bytes;
}

bool Parse(const uint8_t* data, size_t size, InPlaceRecord* r) {
    Reader in(data, size);
    r->kind = ChangeKind(in.U32());
    r->fileName = in.Text();
    EachNumber(*r, [&](uint64_t& value) { value = in.U64(); });
    r->oldModifiedNs = int64_t(in.U64());
    r->oldHeader = in.Patches();
    r->newHeader = in.Patches();
    r->move = in.Part();
    const uint32_t folders = in.U32();
    r->folders.clear();
    for (uint32_t i = 0; i < folders && in.Ok(); ++i) {
        JournalFolder& folder = r->folders.emplace_back();
        folder.path = in.Text();
        folder.device = in.U64();
        folder.inode = in.U64();
    }
    const uint32_t parts = in.U32();
    r->parts.clear();
    for (uint32_t i = 0; i < parts && in.Ok(); ++i) r->parts.push_back(in.Part());
    return in.Whole();
}

bool KnownState(uint32_t value) {
    for (JournalState state : {JournalState::Staging, JournalState::Prepared, JournalState::Saved,
                               JournalState::Committed})
        if (value == uint32_t(state)) return true;
    return false;
}

bool KnownKind(ChangeKind kind) {
    return kind == ChangeKind::Cut || kind == ChangeKind::Extend || kind == ChangeKind::Place ||
           kind == ChangeKind::Patch;
}

uint32_t Field32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// A final name: plain, and not one of the names the program keeps for itself.
bool IsFinalName(const std::string& name) { return IsSingleName(name) && !IsReservedName(name); }

// The offending name, or "" when the name lies in a folder the journal may use.
std::string FolderFault(const InPlaceRecord& r, const JournalName& name) {
    return name.folder > r.folders.size() ? name.name : "";
}

std::string PartFault(const InPlaceRecord& r, const JournalPart& part) {
    if (!IsFinalName(part.finalName)) return part.finalName.empty() ? "\"\"" : part.finalName;
    if (!IsTemporaryNameFor(part.temporary.name, part.finalName))
        return part.temporary.name.empty() ? "\"\"" : part.temporary.name;
    return FolderFault(r, part.temporary);
}

std::string ChangedFileFault(const InPlaceRecord& r, const std::string& journalName) {
    if (!IsFinalName(r.fileName) || JournalNameOf(r.fileName) != journalName)
        return r.fileName.empty() ? "\"\"" : r.fileName;
    return r.move.finalName.empty() && r.move.temporary.Empty() ? "" : PartFault(r, r.move);
}

}  // namespace

std::vector<uint8_t> EncodeJournal(const InPlaceRecord& record, JournalState state) {
    const std::vector<uint8_t> body = Body(record);
    Writer header;
    header.bytes.assign(kMagic, kMagic + 8);
    header.U32(uint32_t(state));
    header.U32(uint32_t(body.size()));
    header.U64(XXH64(body.data(), body.size(), 0));
    std::vector<uint8_t> bytes = header.bytes;
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Decoded DecodeJournal(const std::vector<uint8_t>& bytes, InPlaceRecord* record,
                      JournalState* state) {
    if (bytes.size() < kJournalHeaderBytes || std::memcmp(bytes.data(), kMagic, kVersionAt) != 0)
        return Decoded::Torn;
    if (bytes[kVersionAt] != uint8_t(kMagic[kVersionAt])) return Decoded::OtherVersion;
    const uint32_t stateValue = Field32(&bytes[kJournalStateAt]);
    const uint32_t bodyBytes = Field32(&bytes[kJournalStateAt + 4]);
    uint64_t checksum = 0;
    for (int i = 7; i >= 0; --i) checksum = checksum << 8 | bytes[kJournalStateAt + 8 + i];
    const uint8_t* body = bytes.data() + kJournalHeaderBytes;
    if (bodyBytes != bytes.size() - kJournalHeaderBytes || XXH64(body, bodyBytes, 0) != checksum ||
        !Parse(body, bodyBytes, record) || !KnownKind(record->kind) || !KnownState(stateValue))
        return Decoded::Torn;
    *state = JournalState(stateValue);
    return Decoded::Whole;
}

std::string NameFault(const InPlaceRecord& r, const std::string& journalName) {
    for (const JournalFolder& folder : r.folders)
        if (folder.path.empty() || folder.path[0] != '/') return folder.path.empty() ? "\"\"" : folder.path;
    for (const JournalPart& part : r.parts)
        if (std::string fault = PartFault(r, part); !fault.empty()) return fault;
    if (r.kind != ChangeKind::Place) return ChangedFileFault(r, journalName);
    if (!r.fileName.empty()) return r.fileName;
    if (r.parts.empty() || r.parts[0].temporary.folder != 0 ||
        JournalNameOf(r.parts[0].finalName) != journalName || !r.move.finalName.empty())
        return r.parts.empty() ? journalName : r.parts[0].finalName;
    return "";
}
