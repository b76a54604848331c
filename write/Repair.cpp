#include "write/Repair.h"

#include <cstring>

#include <algorithm>
#include <climits>

#include "platform/File.h"
#include "platform/PathText.h"
#include "wave/WaveFormat.h"
#include "write/InPlaceChange.h"
#include "write/JournalBinding.h"
#include "write/JournaledRun.h"
#include "write/SpanCopy.h"

namespace {

constexpr uint64_t kLargest32 = 0xFFFFFFFFu;  // a RIFF size field cannot say this or more
constexpr uint64_t kDs64ChunkBytes = 8 + kDs64FixedBytes;
constexpr uint64_t kMagicBytes = 12;          // "RIFF" size "WAVE"

void Append(std::vector<uint8_t>& bytes, uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> Le32(uint64_t value) {
    std::vector<uint8_t> bytes;
    Append(bytes, value, 4);
    return bytes;
}

std::vector<uint8_t> Text(const char* text) { return {text, text + std::strlen(text)}; }

std::vector<uint8_t> Rf64Magic() {
    std::vector<uint8_t> bytes = Text("RF64");
    Append(bytes, kSizeInDs64, 4);
    return bytes;
}

// A RIFF file's first chunk after "WAVE" can take the ds64 in place: a JUNK a recorder
// reserved for it, or a ds64 an interrupted repair already named so.
bool HasSpareLeadingChunk(const WaveInfo& info) {
    if (info.chunks.empty() || info.chunks[0].offset != kMagicBytes) return false;
    const ChunkInfo& first = info.chunks[0];
    const bool named = std::memcmp(first.id, "JUNK", 4) == 0 || std::memcmp(first.id, "ds64", 4) == 0;
    return named && first.size >= kDs64FixedBytes && info.dataChunk != 0;
}

WriteOutcome ReadSource(const char* path, bool inPlace, WaveInfo* info, FileStamp* stamp) {
    const RecoveryReport recovered = RecoverInterruptedWrite(path);
    if (recovered.Blocks()) {
        RecordFileError(recovered.finding.error);
        return InputFailure(path);
    }
    // A journal nothing acted on may describe a change under way: the file is not touched.
    if (inPlace && recovered.LeftAlone())
        return Outcome(WriteResult::JournalLeft, recovered.journalPath.c_str());
    if (!StampOfPath(path, stamp)) return InputFailure(path);
    switch (ReadWaveInfo(path, info)) {
        case WaveReadResult::Read: return Outcome(WriteResult::Written);
        case WaveReadResult::CannotOpen: return InputFailure(path);
        default: return Outcome(WriteResult::NotWave, path);
    }
}

// Opens the file read before, refusing it when it is no longer that file: shared with readers
// when it is only read, exclusive when it is mended in place.
WriteOutcome OpenSame(const char* path, bool writable, const FileStamp& stamp, File* file) {
    *file = writable ? File::OpenExclusive(path, true) : File::OpenShared(path);
    if (!file->IsOpen()) return InputFailure(path);
    FileStamp now;
    if (!file->Stamp(&now) || !(now == stamp)) return Outcome(WriteResult::SourceChanged, path);
    return Outcome(WriteResult::Written);
}

int WriteEdits(File& file, const std::vector<HeaderEdit>& edits) {
    for (const HeaderEdit& edit : edits)
        if (!file.WriteAt(edit.offset, edit.bytes.data(), uint32_t(edit.bytes.size()))) return 0;
    return 1;
}

int WritePad(File& file, const RepairLayout& layout) {
    const uint8_t zero = 0;
    return !(layout.dataBytes & 1) || file.WriteAt(layout.dataOffset + layout.dataBytes, &zero, 1);
}

// The source's header, samples and pad byte into a fresh output, the edits over them.
WriteOutcome WriteCopy(const File& source, const WaveInfo& info, const RepairLayout& layout,
                       const char* sourcePath, const char* outputPath) {
    return WriteFreshOutput(outputPath, [&](File& out) {
        const uint64_t shift = layout.insertDs64 ? kDs64ChunkBytes : 0;
        const int copied =
            CopyRange(source, 0, out, 0, kMagicBytes) &&
            CopyRange(source, kMagicBytes, out, kMagicBytes + shift,
                      info.dataOffset - kMagicBytes) &&
            CopyRange(source, info.dataOffset, out, layout.dataOffset, layout.dataBytes);
        if (!copied) return CopyFailure(sourcePath, outputPath);
        if (!WritePad(out, layout) || !WriteEdits(out, RepairEdits(info, layout)))
            return OutputFailure(outputPath);
        return Outcome(WriteResult::Written);
    });
}

// The edits as one span of the file's bytes [at, at + bytes.size()): the bytes between them as
// they are. 0 when they cannot be read.
int MergeEdits(const File& file, const std::vector<HeaderEdit>& edits, HeaderEdit* merged) {
    uint64_t begin = UINT64_MAX, end = 0;
    for (const HeaderEdit& edit : edits) {
        begin = std::min(begin, edit.offset);
        end = std::max(end, edit.offset + edit.bytes.size());
    }
    merged->offset = begin;
    merged->bytes.resize(end - begin);
    if (!file.ReadAt(begin, merged->bytes.data(), uint32_t(end - begin))) return 0;
    for (const HeaderEdit& edit : edits)
        std::copy(edit.bytes.begin(), edit.bytes.end(), merged->bytes.begin() + (edit.offset - begin));
    return 1;
}

// The size fields under a journal (ChangeKind::Patch) that finishes them after a kill.
WriteOutcome WriteEditsJournaled(File& file, const char* path, const RepairLayout& layout,
                                 const std::vector<HeaderEdit>& edits) {
    JournaledRun run(JournalPathOf(path), ChangeKind::Patch);
    InPlaceRecord& r = run.Record();
    r.fileName = NameOf(path);
    uint64_t size = 0;
    if (!file.Size(&size)) return InputFailure(path);
    r.oldFileSize = r.newFileSize = r.oldTrailingFrom = r.trailingFrom = r.trailingTo = size;
    r.dataOffset = layout.dataOffset;
    r.oldDataSize = r.newDataSize = layout.dataBytes;
    for (const HeaderEdit& edit : edits) r.newHeader.push_back({edit.offset, edit.bytes});
    if (!ReadPatchedBytes(file, r.newHeader, &r.oldHeader) || !BindToFile(file, nullptr, &r))
        return InputFailure(path);
    const WriteOutcome started = run.Start(JournalState::Committed);
    if (!started.Ok()) return started;
    if (!FinishPatch(file, r)) return run.Left(OutputFailure(path), Aftermath::Finishing);
    return run.PlaceNames();
}

// The size fields in one write when they lie in one page (a kill cannot tear that), else under
// the journal.
WriteOutcome WriteSizeFields(File& file, const char* path, const RepairLayout& layout,
                             const std::vector<HeaderEdit>& edits) {
    constexpr uint64_t kPageBytes = 4096;
    HeaderEdit merged;
    if (!MergeEdits(file, edits, &merged)) return InputFailure(path);
    const uint64_t last = merged.offset + merged.bytes.size() - 1;
    if (merged.offset / kPageBytes != last / kPageBytes)
        return WriteEditsJournaled(file, path, layout, edits);
    if (!WriteEdits(file, {merged})) return OutputFailure(path);
    if (!file.Sync()) {
        WriteOutcome unconfirmed = OutputFailure(path);
        unconfirmed.aftermath = Aftermath::Complete;
        return unconfirmed;
    }
    return Outcome(WriteResult::Written);
}

// A sound source into a fresh output as it is, cloned where the filesystem shares blocks.
WriteOutcome WriteSoundCopy(const File& source, const WaveInfo& info, const char* sourcePath,
                            const char* outputPath) {
    return WriteFreshOutput(outputPath, [&](File& out) {
        if (!CloneOrCopySpan(source, 0, out, 0, info.fileSize))
            return CopyFailure(sourcePath, outputPath);
        return Outcome(WriteResult::Written);
    });
}

}  // namespace

RepairLayout PlanRepair(const WaveInfo& info) {
    RepairLayout layout;
    layout.dataOffset = info.dataOffset;
    layout.dataBytes = info.dataBytes;
    layout.frames = info.format.nBlockAlign ? info.dataBytes / info.format.nBlockAlign : 0;
    layout.container = info.container;
    // 0xFFFFFFFF in a RIFF size field reads as "never finished": such a file is large too.
    const bool large = layout.dataBytes >= kLargest32 || layout.FileSize() - 8 >= kLargest32;
    if (info.container == Container::Riff && large) {
        layout.container = Container::Rf64;
        layout.convertJunk = HasSpareLeadingChunk(info);
        layout.insertDs64 = !layout.convertJunk;
        if (layout.insertDs64) layout.dataOffset += kDs64ChunkBytes;
    }
    return layout;
}

std::vector<HeaderEdit> RepairEdits(const WaveInfo& info, const RepairLayout& layout) {
    const uint64_t riffSize = layout.FileSize() - 8;
    const uint64_t dataField = layout.dataOffset - 4;
    if (layout.container == Container::Riff)
        return {{4, Le32(riffSize)}, {dataField, Le32(layout.dataBytes)}};
    std::vector<uint8_t> sizes;
    Append(sizes, riffSize, 8);
    Append(sizes, layout.dataBytes, 8);
    Append(sizes, layout.frames, 8);
    // Already RF64 or BW64: the ds64 and its table stay where they are, with the new sizes.
    if (info.container != Container::Riff)
        return {{kMagicBytes + 8, sizes}, {dataField, Le32(kSizeInDs64)}, {4, Le32(kSizeInDs64)}};
    Append(sizes, 0, 4);  // no table
    // The magic goes last: until then the file still reads as the damaged RIFF it was.
    if (layout.convertJunk)
        return {{kMagicBytes + 8, sizes},
                {kMagicBytes, Text("ds64")},
                {dataField, Le32(kSizeInDs64)},
                {0, Rf64Magic()}};
    std::vector<uint8_t> chunk = Text("ds64");
    Append(chunk, kDs64FixedBytes, 4);
    chunk.insert(chunk.end(), sizes.begin(), sizes.end());
    return {{kMagicBytes, chunk}, {dataField, Le32(kSizeInDs64)}, {0, Rf64Magic()}};
}

WriteOutcome RepairToCopy(const char* sourcePath, const char* outputPath) {
    if (!sourcePath || !outputPath) return Outcome(WriteResult::BadRequest);
    if (SameFile(sourcePath, outputPath)) return Outcome(WriteResult::OutputIsInput, outputPath);
    WaveInfo info;
    FileStamp stamp;
    WriteOutcome outcome = ReadSource(sourcePath, false, &info, &stamp);
    if (!outcome.Ok()) return outcome;
    File source;
    outcome = OpenSame(sourcePath, false, stamp, &source);
    if (!outcome.Ok()) return outcome;
    if (info.damage == DataDamage::None)
        return WriteSoundCopy(source, info, sourcePath, outputPath);
    return WriteCopy(source, info, PlanRepair(info), sourcePath, outputPath);
}

WriteOutcome RepairInPlace(const char* path) {
    if (!path) return Outcome(WriteResult::BadRequest);
    WaveInfo info;
    FileStamp stamp;
    WriteOutcome outcome = ReadSource(path, true, &info, &stamp);
    if (!outcome.Ok()) return outcome;
    if (info.damage == DataDamage::None) return Outcome(WriteResult::BadRequest, path);
    const RepairLayout layout = PlanRepair(info);
    if (layout.insertDs64) return Outcome(WriteResult::BadRequest, path);
    File file;
    outcome = OpenSame(path, true, stamp, &file);
    if (!outcome.Ok()) return outcome;
    // First the samples' end: the partial frame cut, the pad byte. The file is still damaged
    // as before and mends the same way; then the sizes.
    const uint64_t dataEnd = layout.dataOffset + layout.dataBytes;
    const int ended = (info.fileSize <= dataEnd || (file.Seek(dataEnd) && file.CutHere())) &&
                      WritePad(file, layout) && file.Sync();
    if (!ended) return OutputFailure(path);
    return WriteSizeFields(file, path, layout, RepairEdits(info, layout));
}
