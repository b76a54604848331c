#include "wave/Document.h"

#include <cstring>

#include "wave/InPlaceChange.h"
#include "wave/WaveLayout.h"

namespace {

uint32_t BytesPerFrame(const WaveFormat& format) {
    return uint32_t{format.wBitsPerSample} / 8 * format.nChannels;
}

// Only 8- and 16-bit mono and stereo: the view, edit play and the block size count frames of
// 1, 2 or 4 bytes by shifting, and the writers count them by the header's block align, so any
// other header would put a cut somewhere other than where the user clicked.
bool IsSupported(const WaveFormat& format) {
    if (format.nSamplesPerSec == 0) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    if (format.nChannels == 0 || format.nChannels > 2) return false;
    const uint32_t bytesPerFrame = BytesPerFrame(format);
    return bytesPerFrame != 0 && format.nBlockAlign == bytesPerFrame;
}

void Refuse(LoadRefusal* why, LoadRefusal cause) {
    if (why) *why = cause;
}

}  // namespace

int LoadDocument(Document& doc, LoadRefusal* why) {
    // An interrupted in-place divide or join of the file is finished or undone before it is read.
    if (RecoverInterruptedWrite(doc.path) == Recovery::Failed) {
        Refuse(why, LoadRefusal::NotWave);
        return 0;
    }
    WaveFormat format{};
    uint32_t dataSize = 0;
    uint32_t dataOffset = 0;
    if (!ReadWaveLayout(doc.path, &format, &dataSize, &dataOffset, nullptr)) {
        Refuse(why, LoadRefusal::NotWave);
        return 0;
    }
    SampleFormat described;
    if (!IsSupported(format) ||
        !DescribeSampleFormat(reinterpret_cast<const uint8_t*>(&format), sizeof format, &described)) {
        Refuse(why, LoadRefusal::Unsupported);
        return 0;
    }

    doc.dataOffset = dataOffset;
    doc.dataSize = dataSize;
    doc.bits = format.wBitsPerSample;
    doc.rate = format.nSamplesPerSec;
    doc.channels = format.nChannels;
    const uint32_t bytesPerFrame = BytesPerFrame(format);
    doc.totalFrames = dataSize / bytesPerFrame;
    doc.frameShift = static_cast<int32_t>(bytesPerFrame >> 1);
    doc.avgBytesPerSec = format.nAvgBytesPerSec;
    doc.format = described;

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
    doc.bits = 0;
    doc.channels = 0;
    doc.totalFrames = 0;
    doc.frameShift = 0;
    doc.avgBytesPerSec = 0;
    doc.format = SampleFormat{};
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
