#pragma once
// The "MD5 " chunk of an output: a 16-byte MD5 of the output's data chunk bytes, which the
// writer computes with an Md5Stream while it copies the samples and puts in afterwards.
#include <md5.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "meta/Chunk.h"

using Md5Digest = std::array<uint8_t, MD5_DIGEST_LENGTH>;

// MD5 over bytes given in pieces, in order. One stream per output; not shared between threads.
class Md5Stream {
public:
    Md5Stream() { MD5Init(&context_); }
    void Add(const uint8_t* bytes, size_t count) { MD5Update(&context_, bytes, count); }
    // The digest of everything added; the stream is spent afterwards.
    Md5Digest Finish();

private:
    MD5_CTX context_;
};

// Puts `digest` in a 16-byte MD5 chunk body and reports old → new in hex when it changed. A
// body of another size is left as it was, with a record saying so. The size never changes, so
// the writer may rewrite the 16 bytes where they already are.
void PutDataDigest(Chunk& md5, const Md5Digest& digest, FixupReport& report);

// The 32 lowercase hex digits of 16 bytes.
std::string HexDigest(const uint8_t* bytes);
