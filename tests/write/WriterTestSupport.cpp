#include "tests/write/WriterTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

WaveFormat FormatOf(const WaveShape& shape) {
    return RiffBuilder().Format(1, shape.channels, 44100, shape.bits).LastFormat();
}

std::vector<uint8_t> BuildWave(const WaveShape& shape, const std::vector<uint8_t>& samples) {
    const uint8_t t = shape.tag;
    RiffBuilder builder;
    if (shape.chunksAround)
        builder.Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'x', t});
    builder.Format(1, shape.channels, 44100, shape.bits);
    if (shape.chunksAround) builder.Chunk("fact", {t, 1, 2, 3});
    builder.Data(samples);
    if (shape.chunksAround) {
        builder.Chunk("cue ", SeededBytes(100 + t, 28));
        builder.Chunk("mcTK", SeededBytes(200 + t, 9));
    }
    return builder.Bytes();
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
    return std::vector<uint8_t>(bytes.begin() + begin, bytes.begin() + end);
}

std::vector<uint8_t> Concat(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> both = a;
    both.insert(both.end(), b.begin(), b.end());
    return both;
}

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint32_t> RecordingProgress::Values() const {
    std::vector<uint32_t> values;
    for (const auto& post : posts) values.push_back(post.second);
    return values;
}

int RunInChild(const std::function<int()>& work, unsigned long fileSizeLimit) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

ForeignLock::ForeignLock(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        close(release[1]);
        const int fd = open(path.c_str(), O_RDONLY);
        const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
        (void)!write(ready[1], &held, 1);
        char byte;
        (void)!read(release[0], &byte, 1);  // returns when the parent closes its end
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 0;
    held_ = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
}

ForeignLock::~ForeignLock() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

std::string RunCommand(const std::string& command, bool* ok) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *ok = false;
        return output;
    }
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    *ok = pclose(pipe) == 0;
    return output;
}

SourceWave MakeSource(const WaveShape& shape, uint32_t frames, uint32_t extraBytes, uint32_t seed) {
    SourceWave source{shape, {}, FormatOf(shape).nBlockAlign};
    source.samples = seed ? SeededBytes(seed, size_t{frames} * source.align)
                          : StaircaseSamples(FormatOf(shape), frames);
    for (uint32_t i = 0; i < extraBytes; ++i)
        source.samples.push_back(static_cast<uint8_t>(0xA0 + i));
    return source;
}

std::vector<uint8_t> SourceWave::Around(const std::vector<uint8_t>& otherSamples) const {
    const std::vector<uint8_t> bytes = Bytes();
    uint32_t dataOffset = 0;
    WaveFormat format;
    uint32_t dataSize = 0;
    ReadWaveLayoutFromMemory(bytes.data(), bytes.size(), &format, &dataSize, &dataOffset);
    std::vector<uint8_t> file = Slice(bytes, 0, dataOffset);
    file.insert(file.end(), otherSamples.begin(), otherSamples.end());
    if (otherSamples.size() % 2 == 1) file.push_back(0);
    // The builder pads odd samples: the chunks after them begin past that byte.
    const size_t trailing = dataOffset + samples.size() + samples.size() % 2;
    file.insert(file.end(), bytes.begin() + std::min(trailing, bytes.size()), bytes.end());
    const auto store = [&](size_t at, size_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    store(4, file.size() - 8);
    store(dataOffset - 4, otherSamples.size());
    return file;
}

WriteOutcome SplitChecked(const std::string& source, uint32_t divideFrame, uint32_t endFrame,
                          const std::string& firstPath, const std::string& secondPath,
                          bool overwrite, const FileStamp* expected, ProgressTarget* progress) {
    std::string first = firstPath, second = secondPath;
    SplitOutput outputs[2] = {{0, divideFrame, first.data(), 0},
                              {divideFrame, endFrame, second.data(), secondPath.empty()}};
    return SplitWaveChecked(progress, source.c_str(), outputs, 2, overwrite, expected);
}
