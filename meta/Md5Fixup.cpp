#include "meta/Md5Fixup.h"

Md5Digest Md5Stream::Finish() {
    Md5Digest digest{};
    MD5Final(digest.data(), &context_);
    return digest;
}

std::string HexDigest(const uint8_t* bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < MD5_DIGEST_LENGTH; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

void PutDataDigest(Chunk& md5, const Md5Digest& digest, FixupReport& report) {
    if (md5.body.size() != digest.size()) {
        report.push_back({.note = FixupNote::Unreadable, .chunk = "MD5", .field = "digest",
                          .bytes = md5.body.size()});
        return;
    }
    const std::string before = HexDigest(md5.body.data());
    const std::string after = HexDigest(digest.data());
    if (before == after) return;
    md5.body.assign(digest.begin(), digest.end());
    report.push_back({.chunk = "MD5", .before = before, .after = after});
}
