#include "wave/WaveInfo.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/File.h"
#include "wave/ByteSource.h"

namespace {

using wave_bytes::ByteSource;
using wave_bytes::FileSource;
using wave_bytes::MemorySource;

// A table entry: chunk id, 64-bit size.
constexpr uint32_t kDs64EntryBytes = 12;
// Writers name a chunk or two in the table; a longer one is refused rather than allocated.
constexpr uint32_t kMaxDs64Entries = 65536;
// The largest fmt body the format can describe: 18 bytes and a 16-bit cbSize of extra bytes.
constexpr uint64_t kMaxFmtBytes = 18 + 0xFFFF;

uint64_t Le64(const uint8_t* p) { return LoadLittle32(p) | uint64_t{LoadLittle32(p + 4)} << 32; }


bool IdIs(const char* id, const char* expected) { return memcmp(id, expected, 4) == 0; }

struct Ds64Entry {
    char id[4];
    uint64_t size;
};

struct Ds64 {
    uint64_t dataSize = 0;
    std::vector<Ds64Entry> table;
};

// The 64-bit size of a chunk whose 32-bit field says kSizeInDs64, from the table; false when
// the table does not name it. The first entry of an id counts.
bool TableSize(const Ds64& ds64, const char* id, uint64_t* size) {
    for (const Ds64Entry& entry : ds64.table) {
        if (!IdIs(entry.id, id)) continue;
        *size = entry.size;
        return true;
    }
    return false;
}

// Reads the ds64 chunk that must come first after "WAVE" and checks its claims
// against the file. BadDs64 when it is missing, short, cut by the end of the file, its table
// does not fit in it (or is absurdly long), or its riff size reaches past the end of the file.
WaveReadResult ReadDs64(ByteSource& source, WaveInfo* info, Ds64* ds64) {
    uint8_t header[8 + kDs64FixedBytes];
    if (!source.ReadAt(12, header, 8) || !IdIs(reinterpret_cast<char*>(header), "ds64"))
        return WaveReadResult::BadDs64;
    uint32_t size = LoadLittle32(header + 4);
    if (size < kDs64FixedBytes || size > source.Left(20)) return WaveReadResult::BadDs64;
    if (!source.ReadAt(20, header + 8, kDs64FixedBytes)) return WaveReadResult::BadDs64;
    const uint8_t* body = header + 8;
    info->riffSize = Le64(body);
    ds64->dataSize = Le64(body + 8);
    info->ds64SampleCount = Le64(body + 16);
    uint64_t tableLength = LoadLittle32(body + 24);
    if (tableLength * kDs64EntryBytes > size - kDs64FixedBytes) return WaveReadResult::BadDs64;
    if (info->riffSize > source.Size() - 8) return WaveReadResult::BadDs64;

    if (tableLength > kMaxDs64Entries) return WaveReadResult::BadDs64;
    std::vector<uint8_t> table(tableLength * kDs64EntryBytes);
    if (!table.empty() &&
        !source.ReadAt(20 + kDs64FixedBytes, table.data(), uint32_t(table.size())))
        return WaveReadResult::BadDs64;
    for (size_t at = 0; at < table.size(); at += kDs64EntryBytes) {
        Ds64Entry& entry = ds64->table.emplace_back();
        memcpy(entry.id, &table[at], 4);
        entry.size = Le64(&table[at + 4]);
    }
    info->hasDs64 = true;
    return WaveReadResult::Read;
}

// The magic, "WAVE", and in RF64/BW64 the ds64 chunk's values; the walk lists ds64 itself.
WaveReadResult ReadHeader(ByteSource& source, WaveInfo* info, Ds64* ds64) {
    uint8_t header[12];
    if (!source.ReadAt(0, header, 12) || memcmp(header + 8, "WAVE", 4) != 0)
        return WaveReadResult::NotWave;
    const char* magic = reinterpret_cast<const char*>(header);
    if (IdIs(magic, "RIFF"))
        info->container = Container::Riff;
    else if (IdIs(magic, "RF64"))
        info->container = Container::Rf64;
    else if (IdIs(magic, "BW64"))
        info->container = Container::Bw64;
    else
        return IdIs(magic, "RIFX") ? WaveReadResult::BigEndian : WaveReadResult::NotWave;
    uint32_t riffField = LoadLittle32(header + 4);
    info->riffSize = riffField;
    if (info->container == Container::Riff) return WaveReadResult::Read;

    WaveReadResult result = ReadDs64(source, info, ds64);
    if (result == WaveReadResult::Read && riffField != kSizeInDs64) info->riffSize = riffField;
    return result;
}

// The whole frames of `bytes` bytes; a frame of 0 bytes counts bytes.
uint64_t WholeFrameBytes(uint64_t bytes, uint16_t blockAlign) {
    return blockAlign == 0 ? bytes : bytes - bytes % blockAlign;
}

// True when the bytes from `at` to the end are whole chunks: ids of printable ASCII, each
// ending (with its pad byte) where the next begins, the last at the end (its pad may be missing).
// A RIFF data size of 0 before such bytes is an empty data chunk, not an unfinished recording:
// the samples a recorder leaves there do not walk as chunks. In RF64/BW64 (`wide`) a chunk
// sized in ds64's table ends the look: the walk checks that size against the file.
bool WholeChunksFrom(ByteSource& source, uint64_t at, bool wide = false) {
    const uint64_t end = source.Size();
    for (int chunks = 0; at < end && chunks < 4096; ++chunks) {
        uint8_t header[8];
        if (!source.ReadAt(at, header, 8)) return false;
        for (int i = 0; i < 4; ++i) {
            if (header[i] < 0x20 || header[i] > 0x7E) return false;
        }
        const uint64_t size = LoadLittle32(header + 4);
        if (wide && size == kSizeInDs64) return true;
        at += 8 + size + (size & 1);
    }
    return at == end || at == end + 1;
}

// True when an RF64/BW64 data chunk sized by ds64 holds fewer whole frames than follow it, and
// the bytes past its end are not whole chunks: a recorder that writes RF64 from the start and
// lost power left ds64 at 0 (or at its last update) while the samples went on.
bool Ds64StopsShort(ByteSource& source, const ChunkInfo& chunk, uint64_t left,
                    uint16_t blockAlign) {
    if (chunk.size >= WholeFrameBytes(left, blockAlign)) return false;
    return !WholeChunksFrom(source, chunk.offset + 8 + chunk.size + (chunk.padded ? 1 : 0), true);
}

// Fills in the samples of the data chunk just listed. A size field that a recorder left
// unset, or any size the file cannot hold, is damage: the samples then run to the end of the
// file, in whole frames.
void TakeData(ByteSource& source, uint32_t sizeField, bool riff, WaveInfo* info) {
    const ChunkInfo& chunk = info->chunks.back();
    info->dataChunk = info->chunks.size() - 1;
    info->dataOffset = chunk.offset + 8;
    info->dataSize = chunk.size;
    uint64_t left = source.Left(info->dataOffset);
    if (riff && sizeField == 0xFFFFFFFFu)
        info->damage = DataDamage::SizeUnset;
    else if (riff && sizeField == 0 && left > 0 && !WholeChunksFrom(source, info->dataOffset))
        info->damage = DataDamage::SizeZero;
    else if (chunk.size > left)
        info->damage = DataDamage::PastEnd;
    else if (!riff && sizeField == kSizeInDs64 &&
             Ds64StopsShort(source, chunk, left, info->format.nBlockAlign))
        info->damage = DataDamage::Ds64Short;
    info->dataBytes = info->damage == DataDamage::None
                          ? chunk.size
                          : WholeFrameBytes(left, info->format.nBlockAlign);
}

// Keeps the fmt chunk just listed: its whole body, which the file must hold.
WaveReadResult TakeFormat(ByteSource& source, WaveInfo* info) {
    const ChunkInfo& chunk = info->chunks.back();
    if (chunk.size < 16 || chunk.size > kMaxFmtBytes) return WaveReadResult::NotWave;
    info->fmtBody.resize(chunk.size);
    if (!source.ReadAt(chunk.offset + 8, info->fmtBody.data(), uint32_t(chunk.size)))
        return WaveReadResult::NotWave;
    info->fmtChunk = info->chunks.size() - 1;
    info->format = DecodeWaveFormat(info->fmtBody.data());
    return WaveReadResult::Read;
}

struct Walk {
    ByteSource& source;
    WaveInfo* info;
    const Ds64& ds64;
    bool haveFormat = false;
    bool haveData = false;
};

// In RF64/BW64 the 64-bit size of a chunk whose 32-bit field says kSizeInDs64: ds64's data
// size for the data chunk, its table's entry for any other. False when ds64 does not give one.
bool SizeFromDs64(const Walk& walk, const ChunkInfo& chunk, bool isData, uint64_t* size) {
    if (walk.info->container == Container::Riff || chunk.size != kSizeInDs64) return false;
    if (!isData) return TableSize(walk.ds64, chunk.id, size);
    *size = walk.ds64.dataSize;
    return true;
}

// Lists the chunk whose header is at `at` and takes it as fmt or data when it is one. `*next`
// receives the position after it (and its pad byte), 0 when the walk ends with it.
WaveReadResult TakeChunk(Walk& walk, uint64_t at, const uint8_t* header, uint64_t* next) {
    WaveInfo* info = walk.info;
    ChunkInfo& chunk = info->chunks.emplace_back();
    memcpy(chunk.id, header, 4);
    chunk.offset = at;
    uint32_t sizeField = LoadLittle32(header + 4);
    chunk.size = sizeField;
    bool isData = walk.haveFormat && !walk.haveData && IdIs(chunk.id, "data");
    bool sizeFromDs64 = SizeFromDs64(walk, chunk, isData, &chunk.size);
    bool fits = chunk.size <= walk.source.Left(at + 8);
    if (sizeFromDs64 && !fits) return WaveReadResult::BadDs64;

    *next = fits ? at + 8 + chunk.size : 0;
    uint8_t pad = 1;
    if (fits && chunk.size % 2 == 1 && walk.source.ReadAt(*next, &pad, 1) && pad == 0) {
        chunk.padded = true;
        *next += 1;
    }
    if (!walk.haveFormat && IdIs(chunk.id, "fmt ")) {
        walk.haveFormat = true;
        return TakeFormat(walk.source, info);
    }
    if (isData) {
        walk.haveData = true;
        TakeData(walk.source, sizeField, info->container == Container::Riff, info);
        if (info->damage != DataDamage::None) *next = 0;
    }
    return WaveReadResult::Read;
}

// Walks every chunk from `at` to the end of the source. Each step moves forward by at least
// 8 bytes, so the walk ends.
WaveReadResult WalkChunks(Walk& walk, uint64_t at) {
    uint8_t header[8];
    while (at != 0 && walk.source.ReadAt(at, header, 8)) {
        WaveReadResult result = TakeChunk(walk, at, header, &at);
        if (result != WaveReadResult::Read) return result;
    }
    return walk.haveFormat && walk.haveData ? WaveReadResult::Read : WaveReadResult::NotWave;
}

WaveReadResult ReadWave(ByteSource& source, WaveInfo* info) {
    if (info == nullptr) return WaveReadResult::NotWave;
    WaveInfo read;
    const WaveReadResult result = WalkWave(source, &read);
    if (result == WaveReadResult::Read) *info = std::move(read);
    return result;
}

}  // namespace

WaveReadResult WalkWave(ByteSource& source, WaveInfo* read) {
    read->fileSize = source.Size();
    Ds64 ds64;
    WaveReadResult result = ReadHeader(source, read, &ds64);
    if (result != WaveReadResult::Read) return result;
    Walk walk{source, read, ds64};
    result = WalkChunks(walk, 12);
    if (result != WaveReadResult::Read) return result;
    // A ds64 data size past the end is refused even where the data chunk's own field is used.
    if (read->hasDs64 && ds64.dataSize > source.Left(read->dataOffset)) return WaveReadResult::BadDs64;
    return WaveReadResult::Read;
}

WaveReadResult ReadWaveInfo(const char* path, WaveInfo* info) {
    // Checked before the open, which would wait for a writer on a pipe.
    struct stat status;
    if (path == nullptr || stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return WaveReadResult::CannotOpen;
    File file = File::OpenShared(path);
    uint64_t size = 0;
    if (!file.IsOpen() || fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.Size(&size))
        return WaveReadResult::CannotOpen;
    FileSource source(file, size);
    return ReadWave(source, info);
}

WaveReadResult ReadWaveInfoOf(const File& file, WaveInfo* info) {
    uint64_t size = 0;
    if (!file.IsOpen() || !file.Size(&size)) return WaveReadResult::CannotOpen;
    FileSource source(file, size);
    return ReadWave(source, info);
}

WaveReadResult ReadWaveInfoFromMemory(const uint8_t* data, uint64_t bytes, WaveInfo* info) {
    if (data == nullptr) return WaveReadResult::NotWave;
    MemorySource source(data, bytes);
    return ReadWave(source, info);
}

const char* ContainerName(Container container) {
    switch (container) {
        case Container::Riff: return "RIFF";
        case Container::Rf64: return "RF64";
        case Container::Bw64: return "BW64";
    }
    return "RIFF";
}
