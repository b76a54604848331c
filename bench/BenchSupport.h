#pragma once
// What the benchmark programs share: timing a run, the median of runs, a shell command, and
// sample bytes that neither compress nor repeat, so that no layer below can shortcut them.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The seconds `work` takes; a failed run ends the program, since its figure would mean nothing.
inline double Seconds(const std::function<bool()>& work) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
        std::fprintf(stderr, "%s: a timed run failed\n", program_invocation_short_name);
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// NaN for no values (a bench asked for no pairs prints nan rather than reading past the end).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0) return std::nan("");
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Hands `bytes` pseudo-random bytes (xorshift from `seed`) to `write` in blocks of 4 MiB or
// less. False as soon as a write fails.
inline bool WriteNoise(uint64_t bytes, uint64_t seed,
                       const std::function<bool(const void* data, uint32_t count)>& write) {
    std::vector<uint64_t> block(1 << 19);
    for (uint64_t done = 0; done < bytes;) {
        for (uint64_t& word : block) {
            seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
            word = seed;
        }
        const uint32_t count = uint32_t(std::min<uint64_t>(block.size() * 8, bytes - done));
        if (!write(block.data(), count)) return false;
        done += count;
    }
    return true;
}
