#include "tests/support/CraftedJournals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/File.h"
#include "write/JournalBinding.h"
#include "write/JournalFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrames = 3000;  // 16-bit stereo at 1000 Hz: samples at 44, 12,000 bytes

std::vector<uint8_t> Song(uint32_t seed) {
    return RiffBuilder()
        .Format(1, 2, 1000, 16)
        .Data(SeededBytes(seed, kFrames * 4))
        .Chunk("LIST", {'I', 'N', 'F', 'O'})
        .Bytes();
}

std::vector<uint8_t> Le32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// A placement journal beside song.wav (named for it, as its first part) with these parts.
std::vector<uint8_t> Placement(std::vector<JournalPart> parts,
                               std::vector<JournalFolder> folders = {}) {
    InPlaceRecord r;
    r.kind = ChangeKind::Place;
    r.parts = std::move(parts);
    r.folders = std::move(folders);
    return EncodeJournal(r, JournalState::Committed);
}

JournalPart Part(uint32_t folder, std::string temporary, std::string final) {
    return JournalPart{{folder, std::move(temporary)}, std::move(final), 0, 0};
}

JournalFolder FolderRecord(const std::string& path) {
    FileStamp stamp;
    StampOfPath(path.c_str(), &stamp);
    return {path, stamp.device, stamp.inode};
}

void Drop(const CraftedFolder& f, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(f.journal, bytes);
    chmod(f.journal.c_str(), 0600);
}

}  // namespace

CraftedFolder::CraftedFolder() {
    fs::create_directories(in);
    fs::create_directories(outside);
    WriteFileBytes(song, Song(1));
    WriteFileBytes(in + "/notes.txt", {'m', 'i', 'n', 'e'});
    WriteFileBytes(outside + "/notes.txt", {'n', 'o', 't', 'e', 's'});
    WriteFileBytes(outside + "/thesis.txt", {'t', 'h', 'e', 's', 'i', 's'});
    WriteFileBytes(outside + "/payload", {'P', 'W', 'N', 'E', 'D'});
}

InPlaceRecord GenuineCutRecord(const std::string& path, uint32_t keptFrames) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const uint64_t dataBytes = uint64_t{keptFrames} * 4, trailing = bytes.size() - 44 - kFrames * 4;
    InPlaceRecord r;
    r.kind = ChangeKind::Cut;
    r.fileName = fs::path(path).filename().string();
    r.oldFileSize = bytes.size();
    r.newFileSize = 44 + dataBytes + trailing;
    r.dataOffset = 44;
    r.oldDataSize = kFrames * 4;
    r.newDataSize = dataBytes;
    r.oldTrailingFrom = r.trailingFrom = r.savedAt = 44 + kFrames * 4;
    r.trailingTo = 44 + dataBytes;
    r.trailingBytes = trailing;
    r.newHeader = {{4, Le32(uint32_t(r.newFileSize - 8))}, {40, Le32(uint32_t(dataBytes))}};
    r.oldHeader = {{4, std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8)},
                   {40, std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 44)}};
    const File file = File::OpenShared(path.c_str());
    BindToFile(file, nullptr, &r);
    return r;
}

std::vector<uint8_t> GenuineCutJournal(const std::string& path, uint32_t keptFrames,
                                       JournalState state) {
    return EncodeJournal(GenuineCutRecord(path, keptFrames), state);
}

std::vector<CraftedCase> CraftedJournalCases() {
    using F = CraftedFolder&;
    const auto cut = [](F f) { return GenuineCutJournal(f.song, 1000, JournalState::Saved); };
    return {
        {"a placement over files outside its folder", Recovery::Untrusted,
         [](F f) {
             Drop(f, Placement({Part(0, ".song.wav.a1b2c3", "song.wav"),
                                Part(1, "payload", "notes.txt")},
                               {FolderRecord(f.outside)}));
         }},
        {"a placement by a path with ..", Recovery::Untrusted,
         [](F f) {
             Drop(f, Placement({Part(0, ".song.wav.a1b2c3", "song.wav"),
                                Part(0, "../outside/payload", "../outside/notes.txt")}));
         }},
        {"a placement by an absolute path", Recovery::Untrusted,
         [](F f) {
             Drop(f, Placement({Part(0, ".song.wav.a1b2c3", "song.wav"),
                                Part(0, f.outside + "/payload", f.outside + "/thesis.txt")}));
         }},
        {"a placement of a name that is no temporary's", Recovery::Untrusted,
         [](F f) { Drop(f, Placement({Part(0, "notes.txt", "song.wav")})); }},
        {"a placement of a temporary another user made", Recovery::Stale,
         [](F f) {
             const std::string payload = f.in + "/.song.wav.a1b2c3";
             WriteFileBytes(payload, {'P', 'W', 'N', 'E', 'D'});
             chown(payload.c_str(), 4242, 4242);
             Drop(f, Placement({Part(0, ".song.wav.a1b2c3", "song.wav")}));
         }},
        {"a cut of another file by its device and inode", Recovery::Stale,
         [](F f) {
             InPlaceRecord r = GenuineCutRecord(f.song, 1000);
             FileStamp notes;
             StampOfPath((f.in + "/notes.txt").c_str(), &notes);
             r.device = notes.device;
             r.inode = notes.inode;
             Drop(f, EncodeJournal(r, JournalState::Saved));
         }},
        {"a cut journal of another file", Recovery::Untrusted,
         [](F f) {
             const std::string other = f.in + "/other.wav";
             fs::copy_file(f.song, other);
             Drop(f, GenuineCutJournal(other, 1000, JournalState::Saved));
         }},
        {"a journal through a symbolic link", Recovery::Untrusted,
         [cut](F f) {
             WriteFileBytes(f.outside + "/journal", cut(f));
             fs::create_symlink(f.outside + "/journal", f.journal);
         }},
        {"a dangling symbolic link", Recovery::Untrusted,
         [](F f) { fs::create_symlink(f.outside + "/nothing-yet", f.journal); }},
        {"a journal of another user", Recovery::Untrusted,
         [cut](F f) {
             Drop(f, cut(f));
             chown(f.journal.c_str(), 4242, 4242);
         }},
        {"a group-writable journal", Recovery::Untrusted,
         [cut](F f) {
             Drop(f, cut(f));
             chmod(f.journal.c_str(), 0620);
         }},
        {"a world-writable journal", Recovery::Untrusted,
         [cut](F f) {
             Drop(f, cut(f));
             chmod(f.journal.c_str(), 0602);
         }},
        {"a stale cut after the inode was reused", Recovery::Stale,
         [cut](F f) {
             Drop(f, cut(f));
             // The same inode, another take: written over in place.
             WriteFileBytes(f.song, Song(2));
         }},
        {"a cut whose file has changed since", Recovery::Stale,
         [](F f) {
             Drop(f, GenuineCutJournal(f.song, 1000, JournalState::Staging));
             std::vector<uint8_t> longer = ReadFileBytes(f.song);
             longer.push_back(0);
             WriteFileBytes(f.song, longer);
         }},
        {"a journal in a copied folder", Recovery::Stale,
         [cut](F f) {
             Drop(f, cut(f));
             fs::rename(f.in, f.dir.File("original"));
             fs::copy(f.dir.File("original"), f.in, fs::copy_options::recursive);
         }},
        {"a torn journal", Recovery::Torn,
         [cut](F f) {
             std::vector<uint8_t> torn = cut(f);
             torn.resize(torn.size() / 2);
             Drop(f, torn);
         }},
        {"a garbage journal", Recovery::Torn, [](F f) { Drop(f, SeededBytes(7, 300)); }},
        {"a journal of an older version", Recovery::Torn,
         [cut](F f) {
             std::vector<uint8_t> old = cut(f);
             old[7] = '2';
             Drop(f, old);
         }},
    };
}

std::map<std::string, std::vector<uint8_t>> FolderSnapshot(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            const std::string target = fs::read_symlink(entry.path()).string();
            entries[name] = std::vector<uint8_t>(target.begin(), target.end());
        } else if (entry.is_directory()) {
            entries[name] = {'<', 'd', '>'};
        } else {
            entries[name] = ReadFileBytes(entry.path().string());
        }
    }
    return entries;
}
