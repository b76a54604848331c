#include "write/ReservedNames.h"

#include <xxhash.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/PathText.h"

namespace {

constexpr const char* kJournalEnd = ".mcjournal";
constexpr size_t kSuffixChars = 6;

std::string RandomSuffix() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    char text[16];
    const unsigned value = static_cast<unsigned>(random() ^ (counter++ * 2654435761u)) & 0xffffff;
    std::snprintf(text, sizeof text, "%06x", value);
    return text;
}

bool IsHex(const std::string& text, size_t from, size_t count) {
    if (text.size() != from + count) return false;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ".mc-" and six hex digits: the short temporary name of any output.
bool IsShortTemporaryName(const std::string& name) {
    return name.rfind(".mc-", 0) == 0 && IsHex(name, 4, kSuffixChars);
}

}  // namespace

std::string JournalNameOf(const std::string& fileName) {
    const std::string journal = "." + fileName + kJournalEnd;
    if (journal.size() <= NAME_MAX) return journal;
    char hashed[40];
    std::snprintf(hashed, sizeof hashed, ".mc-%016llx%s",
                  static_cast<unsigned long long>(XXH64(fileName.data(), fileName.size(), 0)),
                  kJournalEnd);
    return hashed;
}

std::string NewTemporaryName(const std::string& folder, const std::string& finalName) {
    const std::string suffix = RandomSuffix();
    const std::string name = "." + finalName + "." + suffix;
    return name.size() <= NAME_MAX && PathFits(folder + name) ? name : ".mc-" + suffix;
}

bool IsTemporaryNameFor(const std::string& name, const std::string& finalName) {
    const std::string start = "." + finalName + ".";
    return IsShortTemporaryName(name) ||
           (name.rfind(start, 0) == 0 && IsHex(name, start.size(), kSuffixChars));
}

bool IsReservedName(const std::string& name) {
    if (name.empty() || name[0] != '.') return false;
    if (EndsWith(name, kJournalEnd) && name.size() > std::string(kJournalEnd).size())
        return true;
    const size_t dot = name.size() > kSuffixChars + 1 ? name.size() - kSuffixChars - 1 : 0;
    return IsShortTemporaryName(name) ||
           (dot > 1 && name[dot] == '.' && IsHex(name, dot + 1, kSuffixChars));
}

bool IsSingleName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}
