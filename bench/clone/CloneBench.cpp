// A 1 GiB clone-or-copy of a span from offset 44 to offset 44 (a wave file's samples behind its
// header), with the output synced, against baselines of the same bytes: on a filesystem with
// reflink, `cp --reflink=never` + `sync`; on one without, the plain copy the call falls back to,
// and `cp` + `sync`. Each measurement is a pair of runs in alternating order; the median of the
// pairs' ratios is printed.
//   clone_bench REFLINK_FOLDER PLAIN_FOLDER [PAIRS]
// Every file it makes lives in the two folders and is deleted before it returns.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/Clone.h"

namespace {

constexpr uint64_t kHeaderBytes = 44, kSpanBytes = uint64_t{1} << 30;

// A file of a 44-byte stand-in header and 1 GiB of pseudo-random bytes, written as real bytes
// (no holes) and synced.
bool WriteSource(const std::string& path) {
    File file = File::CreateAlways(path.c_str());
    const auto write = [&](const void* data, uint32_t count) { return file.Write(data, count); };
    return file.IsOpen() && write(std::string(kHeaderBytes, 'h').data(), kHeaderBytes) &&
           WriteNoise(kSpanBytes, 88172645463325252ull, write) && file.Sync();
}

// One way of putting the source's span into a fresh output: opens, writes the header untimed,
// then times `put` and the output's sync.
using Put = std::function<int(File& from, File& to)>;

struct Folder {
    std::string source, output, cpTarget;
};

bool TimedPut(const Folder& folder, const Put& put, double* seconds) {
    File from = File::OpenShared(folder.source.c_str());
    File to = File::CreateAlways(folder.output.c_str());
    if (!to.IsOpen() || !to.Write(std::string(kHeaderBytes, 'h').data(), kHeaderBytes))
        return false;
    *seconds = Seconds([&] { return put(from, to) && to.Sync(); });
    return true;
}

double CopyAndSync(const Folder& folder) {
    return Seconds([&] {
        return Shell("cp --reflink=never '" + folder.source + "' '" + folder.cpTarget +
                     "' && sync '" + folder.cpTarget + "'");
    });
}

// Median over `pairs` of (time of `op` / time of `base`), alternating which runs first. After
// each run its output is deleted and the filesystem synced untimed, so that neither run pays for
// the other's freed blocks.
double MedianRatio(int pairs, const Folder& folder, const std::function<double()>& op,
                   const std::function<double()>& base) {
    const std::string settle = "sync -f '" + folder.source + "'";
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double opSeconds = 0, baseSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0))
                opSeconds = op();
            else
                baseSeconds = base();
            unlink(folder.output.c_str());
            unlink(folder.cpTarget.c_str());
            Shell(settle);
        }
        ratios.push_back(opSeconds / baseSeconds);
    }
    return Median(ratios);
}

Folder In(const std::string& dir) {
    return {dir + "/source", dir + "/output", dir + "/copy"};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clone_bench REFLINK_FOLDER PLAIN_FOLDER [PAIRS]\n");
        return 2;
    }
    const Folder reflink = In(argv[1]), plain = In(argv[2]);
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const auto removeAll = [&] {
        for (const Folder* f : {&reflink, &plain})
            for (const std::string* path : {&f->source, &f->output, &f->cpTarget})
                unlink(path->c_str());
    };
    if (!WriteSource(reflink.source) || !WriteSource(plain.source) ||
        !Shell("cat '" + reflink.source + "' '" + plain.source + "' > /dev/null")) {
        std::fprintf(stderr, "clone_bench: could not make the sources\n");
        removeAll();
        return 1;
    }
    CloneOutcome last;
    const Put cloneOrCopy = [&](File& from, File& to) {
        last = CloneOrCopyRange(from, kHeaderBytes, to, kHeaderBytes, kSpanBytes);
        return last.ok;
    };
    const Put copyOnly = [](File& from, File& to) {
        return CopyRange(from, kHeaderBytes, to, kHeaderBytes, kSpanBytes);
    };
    const auto run = [](const Folder& folder, const Put& put) {
        return [&folder, put] {
            double seconds = 0;
            if (!TimedPut(folder, put, &seconds)) std::exit(1);
            return seconds;
        };
    };
    const auto cp = [](const Folder& folder) { return [&folder] { return CopyAndSync(folder); }; };
    std::printf(
        "clone_bench: 1 GiB span from offset 44 to 44, output synced, %d alternating pairs, "
        "median of (call time / baseline time)\n",
        pairs);
    const double clone = MedianRatio(pairs, reflink, run(reflink, cloneOrCopy), cp(reflink));
    std::printf(
        "  reflink folder, vs cp --reflink=never + sync   %.4f  (%llu bytes cloned, %llu copied)\n",
        clone, (unsigned long long)last.clonedBytes, (unsigned long long)last.copiedBytes);
    const double fallback =
        MedianRatio(pairs, plain, run(plain, cloneOrCopy), run(plain, copyOnly));
    std::printf("  plain folder, vs the plain copy alone          %.4f  (%llu bytes cloned)\n",
                fallback, (unsigned long long)last.clonedBytes);
    const double fallbackCp = MedianRatio(pairs, plain, run(plain, cloneOrCopy), cp(plain));
    std::printf("  plain folder, vs cp --reflink=never + sync     %.4f\n", fallbackCp);
    removeAll();
    return 0;
}
