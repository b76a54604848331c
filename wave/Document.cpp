#include "wave/Document.h"

#include <cstring>

namespace {

void Refuse(LoadRefusal* why, LoadRefusal cause) {
    if (why) *why = cause;
}

}  // namespace

int LoadDocument(Document& doc, LoadRefusal* why) {
    WaveInfo info;
    switch (ReadWaveInfo(doc.path, &info)) {
        case WaveReadResult::Read: break;
        case WaveReadResult::CannotOpen: Refuse(why, LoadRefusal::Unreadable); return 0;
        case WaveReadResult::BigEndian: Refuse(why, LoadRefusal::Unsupported); return 0;
        default: Refuse(why, LoadRefusal::NotWave); return 0;
    }
    SampleFormat described;
    if (!DescribeSampleFormat(info.fmtBody.data(), info.fmtBody.size(), &described)) {
        Refuse(why, LoadRefusal::Unsupported);
        return 0;
    }
    // Frames are counted in 32 bits everywhere: 27 hours at 44.1 kHz.
    const uint64_t frames = info.dataBytes / described.blockAlign;
    if (frames > UINT32_MAX) {
        Refuse(why, LoadRefusal::Unsupported);
        return 0;
    }

    doc.dataOffset = info.dataOffset;
    doc.dataSize = info.dataBytes;
    doc.rate = described.rate;
    doc.totalFrames = static_cast<uint32_t>(frames);
    doc.format = described;
    doc.fmtBody = std::move(info.fmtBody);
    doc.damage = info.damage;

    doc.readHandle.Close();
    doc.readHandle = File::OpenShared(doc.path);
    if (!doc.readHandle.IsOpen()) {
        Refuse(why, LoadRefusal::CannotOpen);
        return 0;
    }
    Refuse(why, LoadRefusal::None);
    return 1;
}

void CloseDocument(Document& doc) {
    doc.rate = 1;
    doc.totalFrames = 0;
    doc.format = SampleFormat{};
    doc.fmtBody.clear();
    doc.damage = DataDamage::None;
    doc.readHandle.Close();
    doc.path[0] = '\0';
    doc.dataOffset = 0;
    doc.dataSize = 0;
    doc.fileName = doc.path;
}

void SetFileName(Document& doc) {
    char* slash = std::strrchr(doc.path, '/');
    doc.fileName = slash ? slash + 1 : doc.path;
}
