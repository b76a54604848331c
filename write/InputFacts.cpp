#include "write/InputFacts.h"

#include <algorithm>

WriteResult ReadInputFacts(const File& file, InputFacts* facts) {
    WaveInfo info;
    switch (ReadWaveInfoOf(file, &info)) {
        case WaveReadResult::Read: break;
        case WaveReadResult::BadDs64: return WriteResult::SourceDamaged;
        default: return WriteResult::NotWave;
    }
    if (info.damage != DataDamage::None) return WriteResult::SourceDamaged;
    facts->format = info.format;
    facts->container = info.container;
    facts->dataSize = info.dataSize;
    facts->dataOffset = info.dataOffset;
    facts->fileSize = info.fileSize;
    const bool padded = info.chunks[info.dataChunk].padded;
    facts->trailingFrom = info.dataOffset + info.dataSize + (padded ? 1 : 0);
    const ChunkInfo& lead = info.chunks.front();
    std::copy(lead.id, lead.id + 4, facts->leadId);
    facts->leadBody = lead.offset == 12 ? lead.size : 0;
    return WriteResult::Written;
}
