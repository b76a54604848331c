#include "wave/InPlaceJournal.h"

#include <xxhash.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/File.h"
#include "platform/PathText.h"
#include "platform/TempOutput.h"

namespace {

// Layout: magic (8), state (4), body length (4), XXH64 of the body (8), body. The state stands
// outside the checksum so that it can move by one small synced write.
constexpr char kMagic[8] = {'M', 'C', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr uint32_t kHeaderBytes = 24, kStateAt = 8;
constexpr uint32_t kMaxBodyBytes = 1 << 20;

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

// A whole path, so that a recovery run from another working folder finds the same files.
std::string Whole(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? path : whole.string();
}

std::vector<uint8_t> Body(const InPlaceRecord& r) {
    Writer w;
    w.U32(uint32_t(r.kind));
    for (uint64_t value : {r.device, r.inode, r.oldFileSize, r.newFileSize, r.trailingFrom,
                           r.trailingTo, r.trailingBytes, r.savedAt, r.dataOffset, r.oldDataSize,
                           r.newDataSize})
        w.U64(value);
    w.Patches(r.oldHeader);
    w.Patches(r.newHeader);
    for (const std::string* text : {&r.filePath, &r.linkPath, &r.finalPath}) w.Text(Whole(*text));
    w.U32(uint32_t(r.parts.size()));
    for (const auto& [temporary, final] : r.parts) {
        w.Text(Whole(temporary));
        w.Text(Whole(final));
    }
    // Only a placement's journal has the list, so the journals of in-place changes read as before.
    if (r.kind == ChangeKind::Place) {
        w.U32(uint32_t(r.backups.size()));
        for (const std::string& backup : r.backups) w.Text(Whole(backup));
    }
    return w.bytes;
}

bool Parse(const uint8_t* data, size_t size, InPlaceRecord* r) {
    Reader in(data, size);
    r->kind = ChangeKind(in.U32());
    for (uint64_t* value : {&r->device, &r->inode, &r->oldFileSize, &r->newFileSize,
                            &r->trailingFrom, &r->trailingTo, &r->trailingBytes, &r->savedAt,
                            &r->dataOffset, &r->oldDataSize, &r->newDataSize})
        *value = in.U64();
    r->oldHeader = in.Patches();
    r->newHeader = in.Patches();
    for (std::string* text : {&r->filePath, &r->linkPath, &r->finalPath}) *text = in.Text();
    const uint32_t parts = in.U32();
    r->parts.clear();
    for (uint32_t i = 0; i < parts && in.Ok(); ++i) {
        std::string temporary = in.Text();
        r->parts.emplace_back(std::move(temporary), in.Text());
    }
    r->backups.clear();
    if (r->kind == ChangeKind::Place) {
        const uint32_t backups = in.U32();
        for (uint32_t i = 0; i < backups && in.Ok(); ++i) r->backups.push_back(in.Text());
    }
    return in.Whole() && (r->kind == ChangeKind::Cut || r->kind == ChangeKind::Extend ||
                          r->kind == ChangeKind::Place);
}

bool KnownState(uint32_t value) {
    return value == uint32_t(JournalState::Prepared) || value == uint32_t(JournalState::Saved) ||
           value == uint32_t(JournalState::Committed);
}

}  // namespace

std::string JournalPathOf(const std::string& path) {
    const std::string name = NameOf(path), folder = FolderOf(path);
    std::string journal = "." + name + ".mcjournal";
    if (journal.size() > NAME_MAX) {
        char hash[32];
        std::snprintf(hash, sizeof hash, ".mc-%016llx.mcjournal",
                      static_cast<unsigned long long>(XXH64(name.data(), name.size(), 0)));
        journal = hash;
    }
    return folder + journal;
}

int WriteJournal(const std::string& journalPath, const InPlaceRecord& record, JournalState state) {
    const std::vector<uint8_t> body = Body(record);
    if (body.size() > kMaxBodyBytes) return 0;  // it would not be read back
    Writer header;
    header.bytes.assign(kMagic, kMagic + 8);
    header.U32(uint32_t(state));
    header.U32(uint32_t(body.size()));
    header.U64(XXH64(body.data(), body.size(), 0));
    std::vector<uint8_t> bytes = header.bytes;
    bytes.insert(bytes.end(), body.begin(), body.end());
    File file = File::CreateAlways(journalPath.c_str());
    if (!file.IsOpen() || !file.WriteAt(0, bytes.data(), uint32_t(bytes.size())) || !file.Sync())
        return 0;
    file.Close();
    return SyncParentFolder(journalPath.c_str());
}

int SetJournalState(const std::string& journalPath, JournalState state) {
    File file = File::OpenExclusive(journalPath.c_str(), true);
    uint8_t value[4];
    for (int i = 0; i < 4; ++i) value[i] = uint8_t(uint32_t(state) >> (8 * i));
    return file.IsOpen() && file.WriteAt(kStateAt, value, 4) && file.Sync() ? 1 : 0;
}

int RemoveJournal(const std::string& journalPath) {
    return DeletePath(journalPath.c_str()) && SyncParentFolder(journalPath.c_str()) ? 1 : 0;
}

JournalRead ReadJournal(const std::string& journalPath, InPlaceRecord* record,
                        JournalState* state) {
    File file = File::OpenShared(journalPath.c_str());
    if (!file.IsOpen())
        return LastFileError() == ENOENT ? JournalRead::Absent : JournalRead::Failed;
    uint64_t size = 0;
    uint8_t header[kHeaderBytes];
    if (!file.Size(&size)) return JournalRead::Failed;
    if (size < kHeaderBytes || size > kHeaderBytes + kMaxBodyBytes ||
        !file.ReadAt(0, header, kHeaderBytes) || std::memcmp(header, kMagic, 8) != 0)
        return JournalRead::Torn;
    Reader fields(header + 8, 16);
    const uint32_t stateValue = fields.U32(), bodyBytes = fields.U32();
    const uint64_t checksum = fields.U64();
    if (bodyBytes != size - kHeaderBytes) return JournalRead::Torn;
    std::vector<uint8_t> body(bodyBytes);
    if (!file.ReadAt(kHeaderBytes, body.data(), bodyBytes) ||
        XXH64(body.data(), body.size(), 0) != checksum || !Parse(body.data(), body.size(), record))
        return JournalRead::Torn;
    // A whole journal in a state this program never writes is left for a person to look at.
    if (!KnownState(stateValue)) return JournalRead::Failed;
    *state = JournalState(stateValue);
    return JournalRead::Read;
}
