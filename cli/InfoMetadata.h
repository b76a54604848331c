#pragma once
// What info shows of a file's metadata: the broadcast extension's fields, the cue points with
// their labels, and the iXML project, scene, take and track names. Texts are as stored (the
// callers make them printable); a chunk that is damaged or larger than any real one is left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wave/WaveInfo.h"

struct BextFields {
    std::string description, originator, originatorReference, date, time;
    std::optional<uint64_t> timeReference;  // samples since midnight; a body too short for it
                                            // has none
};

struct IxmlNames {
    std::string project, scene, take;
    std::vector<std::string> tracks;  // TRACK_LIST's NAMEs, in order
};

struct CueMark {
    uint64_t frame = 0;
    std::string label;  // empty for none
};

struct InfoMetadata {
    std::optional<BextFields> bext;
    std::vector<CueMark> cues;  // in the file's order
    std::optional<IxmlNames> ixml;
};

// Reads the metadata of the file at `path`, whose layout is `info`. Chunks that cannot be read
// count as missing.
InfoMetadata ReadInfoMetadata(const std::string& path, const WaveInfo& info);

// The body of the file's first chunk `id` ("iXML"), or nothing when it has none or it cannot be
// read (or is larger than any real metadata chunk).
std::optional<std::vector<uint8_t>> ReadFirstChunkBody(const std::string& path,
                                                       const WaveInfo& info, const char* id);

// The fields of a bext body, and the names of an iXML body; apart from the file for tests.
BextFields ParseBext(const std::vector<uint8_t>& body);
std::optional<IxmlNames> ParseIxml(const std::vector<uint8_t>& body);
