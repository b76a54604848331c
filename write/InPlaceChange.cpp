#include "write/InPlaceChange.h"

#include "write/SpanCopy.h"

namespace {

int CutAt(File& file, uint64_t size) { return file.Seek(size) && file.CutHere() ? 1 : 0; }

uint64_t SizeOf(const File& file) {
    uint64_t size = 0;
    return file.Size(&size) ? size : 0;
}

}  // namespace

int SaveTrailingBytes(File& file, const InPlaceRecord& r) {
    if (r.trailingBytes == 0 || r.savedAt == r.trailingFrom) return 1;
    return CopyRange(file, r.trailingFrom, file, r.savedAt, r.trailingBytes) && file.Sync();
}

int FinishCut(File& file, const InPlaceRecord& r) {
    const uint64_t count = r.trailingBytes;
    // The cut comes last, so while the saved copy is whole the move has not been cut away.
    if (count > 0 && r.trailingTo != r.trailingFrom && SizeOf(file) >= r.savedAt + count &&
        !CopyRange(file, r.savedAt, file, r.trailingTo, count))
        return 0;
    const OutputLayout layout{r.dataOffset, r.newDataSize, count};
    return WritePadAndHeader(file, layout, r.newHeader) && file.Sync() &&
           CutAt(file, r.newFileSize) && file.Sync();
}

int UndoExtension(File& file, const InPlaceRecord& r, bool saved) {
    const uint64_t count = r.trailingBytes;
    if (saved && count > 0 && r.savedAt != r.trailingFrom &&
        !CopyRange(file, r.savedAt, file, r.trailingFrom, count))
        return 0;
    const uint8_t zero = 0;
    if (r.oldTrailingFrom > r.OldDataEnd() && !file.WriteAt(r.OldDataEnd(), &zero, 1)) return 0;
    // The old header; the old pad byte, if any, was written above.
    const OutputLayout even{r.dataOffset, 0, 0};
    return WritePadAndHeader(file, even, r.oldHeader) && file.Sync() &&
           CutAt(file, r.oldFileSize) && file.Sync();
}

int UndoCut(File& file, const InPlaceRecord& r) {
    if (SizeOf(file) <= r.oldFileSize) return 1;
    return CutAt(file, r.oldFileSize) && file.Sync();
}

int FinishExtension(File& file, const InPlaceRecord& r) {
    // Only a copy of the trailing bytes past the new end needs the cut: a cut that changes
    // nothing still costs the filesystem a truncation.
    if (SizeOf(file) <= r.newFileSize) return 1;
    return CutAt(file, r.newFileSize) && file.Sync();
}

int FinishPatch(File& file, const InPlaceRecord& r) {
    const OutputLayout even{r.dataOffset, 0, 0};
    return WritePadAndHeader(file, even, r.newHeader) && file.Sync();
}
