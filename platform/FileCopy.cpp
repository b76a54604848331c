// Copies and scans of byte ranges, aware of the holes of sparse files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/File.h"
#include "platform/Interrupts.h"

namespace {

// The buffer of a copy: large enough that the calls cost nothing, small enough for any thread.
constexpr uint64_t kCopyBufferBytes = 1 << 20;
// What one copy_file_range call is asked for, so that a stop request is seen between calls.
constexpr uint64_t kKernelCopyBytes = 8 << 20;
const uint8_t kZeros[64 * 1024] = {};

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

// 1 when the file's allocated blocks cover its size, so that it has no hole to look for. Blocks
// reserved past the end may hide a hole; it then reads as the zeros it holds.
bool HasNoHoles(const File& file) {
    struct stat st;
    return fstat(file.Descriptor(), &st) == 0 &&
           uint64_t(st.st_blocks) * 512 >= uint64_t(st.st_size);
}

// Calls stretch(at, bytes, isData) for the stretches of [from, from + bytes) in order: the parts
// of `runs` within it as data, the rest as holes. 0 as soon as a call returns 0.
template <typename Stretch>
int ForEachStretch(const std::vector<DataRun>& runs, uint64_t from, uint64_t bytes,
                   Stretch stretch) {
    const uint64_t end = from + bytes;
    auto run = std::upper_bound(runs.begin(), runs.end(), from, [](uint64_t at, const DataRun& r) {
        return at < r.from + r.bytes;
    });
    for (uint64_t at = from; at < end; ++run) {
        const uint64_t dataFrom = run == runs.end() ? end : std::clamp(run->from, at, end);
        if (dataFrom > at && !stretch(at, dataFrom - at, false)) return 0;
        if (dataFrom == end) break;
        const uint64_t dataEnd = std::min(run->from + run->bytes, end);
        if (!stretch(dataFrom, dataEnd - dataFrom, true)) return 0;
        at = dataEnd;
    }
    return 1;
}

// Copies bytes from the start of [from, from + bytes) inside the kernel, where it can: one pass
// over memory instead of a read and a write. *done gets what was copied; the rest is left to a
// copy through a buffer when the kernel cannot copy here (another filesystem, a kind that offers
// nothing). 0 on a failure of either file (ENODATA when the source ends first).
int CopyInKernel(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
                 uint64_t* done) {
    for (*done = 0; *done < bytes;) {
        if (StopRequested()) return RecordFileError(EINTR);
        off64_t in = off64_t(from + *done), out = off64_t(to + *done);
        const size_t want = size_t(std::min<uint64_t>(bytes - *done, kKernelCopyBytes));
        const ssize_t n =
            copy_file_range(source.Descriptor(), &in, target.Descriptor(), &out, want, 0);
        if (n > 0) {
            *done += uint64_t(n);
        } else if (n == 0) {
            return RecordFileError(ENODATA);
        } else if (errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP ||
                   errno == ENOSYS || errno == EBADF) {
            return 1;
        } else if (errno != EINTR) {
            return RecordFileError(errno);
        }
    }
    return 1;
}

// Copies bytes: inside the kernel when no observer needs to see them and both offsets lie alike
// within a page, else (or where the kernel cannot) by one read and one write per buffer of them.
// Between offsets that lie differently the kernel's page-to-page copy is slower than the two
// passes through a buffer.
int CopyBytes(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
              PageBytes& buffer, ByteObserver* observer) {
    static const uint64_t pageBytes = uint64_t(sysconf(_SC_PAGESIZE));
    uint64_t done = 0;
    if (!observer && from % pageBytes == to % pageBytes &&
        !CopyInKernel(source, from, target, to, bytes, &done))
        return 0;
    const uint64_t want = std::min(bytes - done, kCopyBufferBytes);
    if (buffer.size() < want) buffer.resize(want);
    while (done < bytes) {
        const uint32_t piece = uint32_t(std::min<uint64_t>(buffer.size(), bytes - done));
        if (!source.ReadAt(from + done, buffer.data(), piece) ||
            !target.WriteAt(to + done, buffer.data(), piece))
            return 0;
        if (observer) observer->See(buffer.data(), piece);
        done += piece;
    }
    return 1;
}

}  // namespace

std::vector<DataRun> DataRunsOf(const File& file, uint64_t from, uint64_t bytes) {
    if (bytes == 0) return {};
    if (HasNoHoles(file)) return {{from, bytes}};
    const int fd = file.Descriptor();
    const KeptPosition kept(file);
    std::vector<DataRun> runs;
    const uint64_t end = from + bytes;
    for (uint64_t at = from; at < end;) {
        const off_t data = lseek(fd, off_t(at), SEEK_DATA);
        // ENXIO: only a hole to the end. Where the filesystem cannot tell, all of it is data.
        if (data < 0 && errno == ENXIO) break;
        if (data < 0 || uint64_t(data) < at) {
            runs.push_back({at, end - at});
            break;
        }
        if (uint64_t(data) >= end) break;
        const off_t hole = lseek(fd, data, SEEK_HOLE);
        const uint64_t stop = hole <= data ? end : std::min<uint64_t>(uint64_t(hole), end);
        runs.push_back({uint64_t(data), stop - uint64_t(data)});
        at = stop;
    }
    return runs;
}

void SeeZeros(ByteObserver* observer, uint64_t bytes) {
    for (uint64_t done = 0; observer && done < bytes;) {
        const uint32_t piece = uint32_t(std::min<uint64_t>(sizeof kZeros, bytes - done));
        observer->See(kZeros, piece);
        done += piece;
    }
}

int CopyRangeOfRuns(const File& source, const std::vector<DataRun>& runs, uint64_t from,
                    File& target, uint64_t to, uint64_t bytes, PageBytes& buffer,
                    ByteObserver* observer, bool growToEnd) {
    if (bytes == 0) return 1;
    uint64_t targetEnd = 0;
    if (!Holds(source, from, bytes) || !target.Size(&targetEnd)) return 0;
    const auto copy = [&](uint64_t at, uint64_t count, bool isData) {
        const uint64_t into = to + (at - from);
        // Past the target's end its bytes are zeros already: a hole of the source needs no write.
        const uint64_t written =
            isData ? count : into < targetEnd ? std::min(count, targetEnd - into) : 0;
        if (!CopyBytes(source, at, target, into, written, buffer, observer)) return 0;
        SeeZeros(observer, count - written);
        targetEnd = std::max(targetEnd, into + written);
        return 1;
    };
    if (!ForEachStretch(runs, from, bytes, copy)) return 0;
    // A hole at the end of the span still counts as the target's bytes.
    if (growToEnd && targetEnd < to + bytes) return target.Seek(to + bytes) && target.CutHere();
    return 1;
}

int CopyRange(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
              ByteObserver* observer, bool growToEnd) {
    PageBytes buffer;
    return CopyRangeOfRuns(source, DataRunsOf(source, from, bytes), from, target, to, bytes,
                           buffer, observer, growToEnd);
}

int ScanRangeOfRuns(const File& file, const std::vector<DataRun>& runs, uint64_t from,
                    uint64_t bytes, ByteObserver& observer) {
    if (!Holds(file, from, bytes)) return 0;
    PageBytes& buffer = ThreadPageBuffer();
    const uint64_t want = std::min(bytes, kCopyBufferBytes);
    if (buffer.size() < want) buffer.resize(want);
    const auto scan = [&](uint64_t at, uint64_t count, bool isData) {
        if (!isData) SeeZeros(&observer, count);
        for (uint64_t done = 0; isData && done < count;) {
            const uint32_t piece = uint32_t(std::min<uint64_t>(buffer.size(), count - done));
            if (!file.ReadAt(at + done, buffer.data(), piece)) return 0;
            observer.See(buffer.data(), piece);
            done += piece;
        }
        return 1;
    };
    return ForEachStretch(runs, from, bytes, scan);
}

int ScanRange(const File& file, uint64_t from, uint64_t bytes, ByteObserver& observer) {
    return ScanRangeOfRuns(file, DataRunsOf(file, from, bytes), from, bytes, observer);
}
