#include "write/JournalFormat.h"

#define XXH_STATIC_LINKING_ONLY  // the hash's state on the stack: no allocation to fail
#include <xxhash.h>

#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/File.h"
#include "write/ReservedNames.h"

namespace {

constexpr char kMagic[8] = {'M', 'C', 'J', 'O', 'U', 'R', 'N', '3'};
// The magic of every version: an older journal is told apart from garbage.
constexpr size_t kVersionAt = 7;
// What one field may hold: a plain name, a whole folder path, the bytes of one header patch
// (a fixed chunk at most). Past them a journal reads as torn and is never written.
constexpr size_t kMostNameBytes = NAME_MAX, kMostPathBytes = PATH_MAX - 1,
                 kMostPatchBytes = 64 << 20;
// The body goes to the sink, and comes from the source, in pieces of this size.
constexpr size_t kPieceBytes = 1 << 20;

void Put32(uint8_t* to, uint32_t value) {
    for (int i = 0; i < 4; ++i) to[i] = uint8_t(value >> (8 * i));
}

// Writes the body to a sink a piece at a time, hashing it as it goes.
class Writer {
public:
    explicit Writer(const JournalSink& sink) : sink_(sink) { XXH64_reset(&hash_, 0); }
    void U32(uint32_t value) {
        uint8_t bytes[4];
        Put32(bytes, value);
        Put(bytes, 4);
    }
    void U64(uint64_t value) {
        U32(uint32_t(value));
        U32(uint32_t(value >> 32));
    }
    void Text(const std::string& text, size_t most) {
        if (text.size() > most && error_ == 0) error_ = ENAMETOOLONG;
        U32(uint32_t(text.size()));
        Put(text.data(), text.size());
    }
    void Name(const JournalName& name) {
        U32(name.folder);
        Text(name.name, kMostNameBytes);
    }
    void Part(const JournalPart& part) {
        Name(part.temporary);
        Text(part.finalName, kMostNameBytes);
        U64(part.finalDevice);
        U64(part.finalInode);
    }
    void Patches(const std::vector<HeaderPatch>& patches) {
        U32(uint32_t(patches.size()));
        for (const HeaderPatch& patch : patches) {
            U64(patch.at);
            Text(std::string(patch.bytes.begin(), patch.bytes.end()), kMostPatchBytes);
        }
    }
    // Writes what is left of the body, then the header. 1 on success.
    int Finish(JournalState state) {
        Flush();
        if (error_ == 0 && written_ > UINT32_MAX) error_ = EFBIG;
        if (error_ != 0) return RecordFileError(error_);
        if (failed_) return 0;
        uint8_t header[kJournalHeaderBytes];
        std::memcpy(header, kMagic, 8);
        Put32(header + kJournalStateAt, uint32_t(state));
        Put32(header + kJournalStateAt + 4, uint32_t(written_));
        const uint64_t checksum = XXH64_digest(&hash_);
        Put32(header + 16, uint32_t(checksum));
        Put32(header + 20, uint32_t(checksum >> 32));
        return sink_(0, header, sizeof header) ? 1 : 0;
    }

private:
    void Put(const void* bytes, size_t count) {
        const uint8_t* from = static_cast<const uint8_t*>(bytes);
        piece_.insert(piece_.end(), from, from + count);
        if (piece_.size() >= kPieceBytes) Flush();
    }
    void Flush() {
        // Nothing is written once a field is refused: the journal would be refused too.
        if (piece_.empty() || failed_ || error_ != 0) return piece_.clear();
        XXH64_update(&hash_, piece_.data(), piece_.size());
        failed_ = !sink_(kJournalHeaderBytes + written_, piece_.data(), piece_.size());
        written_ += piece_.size();
        piece_.clear();
    }
    const JournalSink& sink_;
    XXH64_state_t hash_;
    std::vector<uint8_t> piece_;
    uint64_t written_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

// Reads the body from a source a piece at a time, hashing it as it goes; a field past its bound
// or past the body's end stops the reading.
class Reader {
public:
    Reader(const JournalSource& source, uint64_t bodyBytes) : source_(source), left_(bodyBytes) {
        XXH64_reset(&hash_, 0);
    }
    uint32_t U32() {
        uint8_t bytes[4] = {};
        Take(bytes, 4);
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
               uint32_t(bytes[3]) << 24;
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | uint64_t{U32()} << 32;
    }
    std::string Text(size_t most) {
        const uint32_t length = U32();
        ok_ = ok_ && length <= most;
        std::string text(ok_ ? length : 0, '\0');
        Take(text.data(), text.size());
        return ok_ ? text : std::string();
    }
    JournalName Name() {
        JournalName name;
        name.folder = U32();
        name.name = Text(kMostNameBytes);
        return name;
    }
    JournalPart Part() {
        JournalPart part;
        part.temporary = Name();
        part.finalName = Text(kMostNameBytes);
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
            const std::string bytes = Text(kMostPatchBytes);
            patch.bytes.assign(bytes.begin(), bytes.end());
        }
        return patches;
    }
    bool Ok() const { return ok_; }
    // Every byte of the body read, and its checksum `checksum`.
    bool Whole(uint64_t checksum) {
        return ok_ && at_ == piece_.size() && left_ == 0 && XXH64_digest(&hash_) == checksum;
    }

private:
    void Take(void* to, size_t count) {
        uint8_t* into = static_cast<uint8_t*>(to);
        while (ok_ && count > 0) {
            if (at_ == piece_.size() && !Refill()) return;
            const size_t taken = std::min(count, piece_.size() - at_);
            std::memcpy(into, piece_.data() + at_, taken);
            at_ += taken;
            into += taken;
            count -= taken;
        }
    }
    bool Refill() {
        piece_.resize(size_t(std::min<uint64_t>(left_, kPieceBytes)));
        at_ = 0;
        ok_ = !piece_.empty() && source_(piece_.data(), piece_.size());
        if (ok_) XXH64_update(&hash_, piece_.data(), piece_.size());
        left_ -= ok_ ? piece_.size() : 0;
        return ok_;
    }
    const JournalSource& source_;
    uint64_t left_;
    XXH64_state_t hash_;
    std::vector<uint8_t> piece_;
    size_t at_ = 0;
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

void WriteBody(const InPlaceRecord& r, Writer& w) {
    w.U32(uint32_t(r.kind));
    w.Text(r.fileName, kMostNameBytes);
    EachNumber(r, [&](uint64_t value) { w.U64(value); });
    w.U64(uint64_t(r.oldModifiedNs));
    w.Patches(r.oldHeader);
    w.Patches(r.newHeader);
    w.Part(r.move);
    w.U32(uint32_t(r.folders.size()));
    for (const JournalFolder& folder : r.folders) {
        w.Text(folder.path, kMostPathBytes);
        w.U64(folder.device);
        w.U64(folder.inode);
    }
    w.U32(uint32_t(r.parts.size()));
    for (const JournalPart& part : r.parts) w.Part(part);
}

// Reads the record; the reader says whether it was whole.
void Parse(Reader& in, InPlaceRecord* r) {
    r->kind = ChangeKind(in.U32());
    r->fileName = in.Text(kMostNameBytes);
    EachNumber(*r, [&](uint64_t& value) { value = in.U64(); });
    r->oldModifiedNs = int64_t(in.U64());
    r->oldHeader = in.Patches();
    r->newHeader = in.Patches();
    r->move = in.Part();
    const uint32_t folders = in.U32();
    r->folders.clear();
    for (uint32_t i = 0; i < folders && in.Ok(); ++i) {
        JournalFolder& folder = r->folders.emplace_back();
        folder.path = in.Text(kMostPathBytes);
        folder.device = in.U64();
        folder.inode = in.U64();
    }
    const uint32_t parts = in.U32();
    r->parts.clear();
    for (uint32_t i = 0; i < parts && in.Ok(); ++i) r->parts.push_back(in.Part());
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

int WriteJournalTo(const InPlaceRecord& record, JournalState state, const JournalSink& sink) {
    Writer writer(sink);
    WriteBody(record, writer);
    return writer.Finish(state);
}

std::vector<uint8_t> EncodeJournal(const InPlaceRecord& record, JournalState state) {
    std::vector<uint8_t> bytes;
    const bool written = WriteJournalTo(record, state, [&](uint64_t at, const uint8_t* from,
                                                         size_t count) {
        if (bytes.size() < at + count) bytes.resize(at + count);
        std::memcpy(bytes.data() + at, from, count);
        return true;
    });
    return written ? bytes : std::vector<uint8_t>();
}

Decoded ReadJournalBytes(const uint8_t (&header)[kJournalHeaderBytes], uint64_t fileBytes,
                         const JournalSource& body, InPlaceRecord* record, JournalState* state) {
    if (std::memcmp(header, kMagic, kVersionAt) != 0) return Decoded::Torn;
    if (header[kVersionAt] != uint8_t(kMagic[kVersionAt])) return Decoded::OtherVersion;
    const uint32_t stateValue = Field32(&header[kJournalStateAt]);
    const uint32_t bodyBytes = Field32(&header[kJournalStateAt + 4]);
    const uint64_t checksum = Field32(&header[16]) | uint64_t{Field32(&header[20])} << 32;
    if (fileBytes < kJournalHeaderBytes || bodyBytes != fileBytes - kJournalHeaderBytes)
        return Decoded::Torn;
    Reader in(body, bodyBytes);
    Parse(in, record);
    if (!in.Whole(checksum) || !KnownKind(record->kind) || !KnownState(stateValue))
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
