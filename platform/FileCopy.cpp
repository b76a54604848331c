// Copies and scans of byte ranges, aware of the holes of sparse files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/File.h"

namespace {

// The buffer of a copy: large enough that the calls cost nothing, small enough for any thread.
constexpr uint64_t kCopyBufferBytes = 1 << 20;
const uint8_t kZeros[64 * 1024] = {};

// Bytes of hole from `at` (at most `limit`) in a file that holds at least at + limit bytes.
uint64_t HoleFrom(int fd, uint64_t at, uint64_t limit) {
    const off_t data = lseek(fd, off_t(at), SEEK_DATA);
    if (data < 0) return errno == ENXIO ? limit : 0;  // ENXIO: only a hole to the end
    return std::min<uint64_t>(uint64_t(data) - at, limit);
}

// Bytes of data from `at` (at most `limit`) before the next hole.
uint64_t DataFrom(int fd, uint64_t at, uint64_t limit) {
    const off_t hole = lseek(fd, off_t(at), SEEK_HOLE);
    if (hole < 0 || uint64_t(hole) <= at) return limit;
    return std::min<uint64_t>(uint64_t(hole) - at, limit);
}

// 1 when the file holds all of [from, from + bytes); else 0 with ENODATA from a read.
int Holds(const File& file, uint64_t from, uint64_t bytes) {
    uint64_t size = 0;
    uint8_t last = 0;
    if (!file.Size(&size)) return 0;
    return size >= from + bytes || file.ReadAt(from + bytes - 1, &last, 1);
}

// Keeps a file's position across the lseek calls that look for holes.
class KeptPosition {
public:
    explicit KeptPosition(const File& file)
        : fd_(file.Descriptor()), at_(lseek(fd_, 0, SEEK_CUR)) {}
    ~KeptPosition() {
        if (at_ >= 0) lseek(fd_, at_, SEEK_SET);
    }

private:
    int fd_;
    off_t at_;
};

}  // namespace

void SeeZeros(ByteObserver* observer, uint64_t bytes) {
    for (uint64_t done = 0; observer && done < bytes;) {
        const uint32_t piece = uint32_t(std::min<uint64_t>(sizeof kZeros, bytes - done));
        observer->See(kZeros, piece);
        done += piece;
    }
}

uint64_t HoleToSkip(const File& source, uint64_t from, const File& target, uint64_t to,
                    uint64_t bytes) {
    uint64_t sourceSize = 0, targetSize = 0;
    if (!source.Size(&sourceSize) || sourceSize < from + bytes || !target.Size(&targetSize) ||
        to < targetSize)
        return 0;
    const KeptPosition kept(source);
    return HoleFrom(source.Descriptor(), from, bytes);
}

int CopyRange(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
              ByteObserver* observer, bool growToEnd) {
    if (bytes == 0) return 1;
    uint64_t targetEnd = 0;
    if (!Holds(source, from, bytes) || !target.Size(&targetEnd)) return 0;
    const KeptPosition sourceAt(source), targetAt(target);
    std::vector<uint8_t> buffer(std::min(bytes, kCopyBufferBytes));
    for (uint64_t done = 0; done < bytes;) {
        uint64_t piece = std::min<uint64_t>(buffer.size(), bytes - done);
        // Past the target's end its bytes are zeros already: the source's holes need no write.
        if (to + done >= targetEnd) {
            const uint64_t hole = HoleFrom(source.Descriptor(), from + done, bytes - done);
            if (hole > 0) {
                SeeZeros(observer, hole);
                done += hole;
                continue;
            }
            piece = DataFrom(source.Descriptor(), from + done, piece);
        }
        if (!source.ReadAt(from + done, buffer.data(), uint32_t(piece)) ||
            !target.WriteAt(to + done, buffer.data(), uint32_t(piece)))
            return 0;
        if (observer) observer->See(buffer.data(), uint32_t(piece));
        done += piece;
        targetEnd = std::max(targetEnd, to + done);
    }
    // A hole at the end of the span still counts as the target's bytes.
    if (growToEnd && targetEnd < to + bytes) return target.Seek(to + bytes) && target.CutHere();
    return 1;
}

uint64_t DataBytesFrom(const File& source, uint64_t from, uint64_t bytes) {
    const KeptPosition kept(source);
    // In a hole, or where the filesystem cannot tell: none known.
    if (lseek(source.Descriptor(), off_t(from), SEEK_DATA) != off_t(from)) return 0;
    return DataFrom(source.Descriptor(), from, bytes);
}

int CopyDataRange(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
                  std::vector<uint8_t>& buffer, ByteObserver* observer) {
    if (buffer.empty()) buffer.resize(kCopyBufferBytes);
    for (uint64_t done = 0; done < bytes;) {
        const uint32_t piece = uint32_t(std::min<uint64_t>(buffer.size(), bytes - done));
        if (!source.ReadAt(from + done, buffer.data(), piece) ||
            !target.WriteAt(to + done, buffer.data(), piece))
            return 0;
        if (observer) observer->See(buffer.data(), piece);
        done += piece;
    }
    return 1;
}

int ScanRange(const File& file, uint64_t from, uint64_t bytes, ByteObserver& observer) {
    if (!Holds(file, from, bytes)) return 0;
    const KeptPosition kept(file);
    std::vector<uint8_t> buffer(std::min(bytes, kCopyBufferBytes));
    for (uint64_t done = 0; done < bytes;) {
        const uint64_t hole = HoleFrom(file.Descriptor(), from + done, bytes - done);
        SeeZeros(&observer, hole);
        done += hole;
        if (done == bytes) break;
        const uint64_t piece = DataFrom(file.Descriptor(), from + done,
                                        std::min<uint64_t>(buffer.size(), bytes - done));
        if (!file.ReadAt(from + done, buffer.data(), uint32_t(piece))) return 0;
        observer.See(buffer.data(), uint32_t(piece));
        done += piece;
    }
    return 1;
}
