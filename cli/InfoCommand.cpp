// info: the layout of each file, as text for people or as one JSON object a line.
#include <md5.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/Commands.h"
#include "cli/DataStream.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/InfoMetadata.h"
#include "cli/Inputs.h"
#include "cli/JournalNotes.h"
#include "cli/Printable.h"
#include "cli/Progress.h"
#include "cli/Summary.h"

namespace {

using Json = nlohmann::ordered_json;

// The MD5 of the data chunk's bytes as lowercase hex, or nothing when they cannot be read.
std::optional<std::string> DataMd5(const std::string& path, const WaveInfo& info) {
    MD5_CTX context;
    MD5Init(&context);
    DataStream stream(path, info.dataOffset, info.dataBytes);
    ProgressBar progress(info.dataBytes, false);
    std::vector<uint8_t> block;
    do {
        if (!stream.Next(&block)) return std::nullopt;
        MD5Update(&context, block.data(), block.size());
        progress.Advance(block.size());
    } while (!block.empty());
    char hex[MD5_DIGEST_STRING_LENGTH];
    return std::string(MD5End(&context, hex));
}

double Seconds(const WaveInfo& info) {
    const uint32_t rate = info.format.nSamplesPerSec;
    return rate == 0 ? 0.0 : double(FrameCount(info)) / rate;
}

// Frames and seconds, or null for a compressed format, whose blocks are not frames.
Json FramesJson(const WaveInfo& info) {
    return IsCompressed(info) ? Json(nullptr) : Json(FrameCount(info));
}
Json SecondsJson(const WaveInfo& info) {
    return IsCompressed(info) ? Json(nullptr) : Json(Seconds(info));
}

// What the recovery found beside the file: null when there was no journal.
Json JournalJson(const RecoveryReport& report) {
    if (report.result == Recovery::NothingToDo) return nullptr;
    Json journal = {{"path", report.journalPath}, {"found", RecoveryName(report.result)}};
    if (report.finding.fault != JournalFault::None)
        journal["why"] = JournalFindingText(report.finding);
    return journal;
}

Json InfoJson(const std::string& path, const WaveInfo& info,
              const std::optional<std::string>& md5, const RecoveryReport& recovered) {
    const WaveFormat& f = info.format;
    const std::optional<ExtensibleFields> ext = ReadExtensible(info);
    Json format = {{"tag", f.wFormatTag},
                   {"tagName", FormatTagName(f.wFormatTag)},
                   {"channels", f.nChannels},
                   {"rate", f.nSamplesPerSec},
                   {"bitsPerSample", f.wBitsPerSample},
                   {"validBits", ext ? ext->validBits : f.wBitsPerSample},
                   {"blockAlign", f.nBlockAlign},
                   {"bytesPerSecond", f.nAvgBytesPerSec},
                   {"channelMask", ext ? Json(ext->channelMask) : Json(nullptr)},
                   {"subFormat", ext ? Json(ext->subFormat) : Json(nullptr)}};
    Json chunks = Json::array();
    for (const ChunkInfo& chunk : info.chunks)
        chunks.push_back(
            {{"id", std::string(chunk.id, 4)}, {"offset", chunk.offset}, {"size", chunk.size}});
    const std::optional<std::string> damage = DamageText(info);
    const std::optional<std::string> notPlayable = NotPlayableText(info);
    Json json = {{"path", path},
                 {"container", ContainerName(info.container)},
                 {"fileSize", info.fileSize},
                 {"format", format},
                 {"dataOffset", info.dataOffset},
                 {"dataSize", info.dataSize},
                 {"frames", FramesJson(info)},
                 {"seconds", SecondsJson(info)},
                 {"chunks", chunks},
                 {"playable", WindowPlays(info)},
                 {"notPlayable", notPlayable ? Json(*notPlayable) : Json(nullptr)},
                 {"damage", damage ? Json(*damage) : Json(nullptr)},
                 {"journal", JournalJson(recovered)}};
    if (md5) json["md5"] = *md5;
    return json;
}

// "1:02:03.250" or "2:03.250": hours only when there are any.
std::string Duration(double seconds) {
    const uint64_t millis = uint64_t(seconds * 1000 + 0.5);
    char text[48];
    if (millis >= 3600000)
        std::snprintf(
            text, sizeof text, "%llu:%02llu:%02llu.%03llu", (unsigned long long)(millis / 3600000),
            (unsigned long long)(millis / 60000 % 60), (unsigned long long)(millis / 1000 % 60),
            (unsigned long long)(millis % 1000));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu.%03llu", (unsigned long long)(millis / 60000),
                      (unsigned long long)(millis / 1000 % 60),
                      (unsigned long long)(millis % 1000));
    return text;
}

// A chunk id as text for a terminal: bytes outside printable ASCII (a damaged file's id may
// hold control codes that a terminal would act on) are shown as \xNN.
std::string ChunkIdText(const char* id) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(c));
        text += c >= 0x20 && c < 0x7f ? std::string(1, char(c)) : std::string(escaped);
    }
    return text;
}

void PrintText(const std::string& path, const WaveInfo& info,
               const std::optional<std::string>& md5) {
    const WaveFormat& f = info.format;
    const std::optional<ExtensibleFields> ext = ReadExtensible(info);
    std::printf("%s\n", path.c_str());
    std::printf("  container  %s, %llu bytes\n", ContainerName(info.container),
                (unsigned long long)info.fileSize);
    std::printf(
        "  format     %s (tag %u), %u ch, %u Hz, %u bits (%u valid), block %u, %u bytes/s\n",
        FormatTagName(f.wFormatTag), unsigned(f.wFormatTag), unsigned(f.nChannels),
        unsigned(f.nSamplesPerSec), unsigned(f.wBitsPerSample),
        unsigned(ext ? ext->validBits : f.wBitsPerSample), unsigned(f.nBlockAlign),
        unsigned(f.nAvgBytesPerSec));
    if (ext)
        std::printf("  extensible channel mask 0x%x, sub-format %s\n", unsigned(ext->channelMask),
                    ext->subFormat.c_str());
    if (IsCompressed(info))
        std::printf("  frames     unknown (compressed)\n");
    else
        std::printf("  frames     %llu (%s)\n", (unsigned long long)FrameCount(info),
                    Duration(Seconds(info)).c_str());
    std::printf("  data       %llu bytes at offset %llu\n", (unsigned long long)info.dataSize,
                (unsigned long long)info.dataOffset);
    for (size_t i = 0; i < info.chunks.size(); ++i) {
        const ChunkInfo& chunk = info.chunks[i];
        std::printf("  %s \"%s\" at %llu, %llu bytes\n", i == 0 ? "chunks    " : "          ",
                    ChunkIdText(chunk.id).c_str(), (unsigned long long)chunk.offset,
                    (unsigned long long)chunk.size);
    }
    const std::optional<std::string> notPlayable = NotPlayableText(info);
    std::printf("  playable   %s\n",
                notPlayable ? ("no: " + *notPlayable).c_str() : "yes, in the window");
    const std::optional<std::string> damage = DamageText(info);
    std::printf("  damage     %s\n", damage ? damage->c_str() : "none");
    if (md5) std::printf("  md5        %s\n", md5->c_str());
}

// "bext", "cuePoints" and "ixml" after the layout's keys, each where the file has it.
void AddMetadataJson(const InfoMetadata& metadata, uint32_t rate, Json& json) {
    if (const std::optional<BextFields>& bext = metadata.bext) {
        const std::optional<uint64_t> reference = bext->timeReference;
        json["bext"] = {{"description", bext->description},
                        {"originator", bext->originator},
                        {"originatorReference", bext->originatorReference},
                        {"originationDate", bext->date},
                        {"originationTime", bext->time},
                        {"timeReference", reference ? Json(*reference) : Json(nullptr)},
                        {"timeReferenceTime",
                         reference ? Json(FrameTime(*reference, rate)) : Json(nullptr)}};
    }
    Json cues = Json::array();
    for (const CueMark& cue : metadata.cues)
        cues.push_back({{"frame", cue.frame},
                        {"time", FrameTime(cue.frame, rate)},
                        {"label", cue.label.empty() ? Json(nullptr) : Json(cue.label)}});
    if (!cues.empty()) json["cuePoints"] = cues;
    if (const std::optional<IxmlNames>& ixml = metadata.ixml)
        json["ixml"] = {{"project", ixml->project},
                        {"scene", ixml->scene},
                        {"take", ixml->take},
                        {"tracks", ixml->tracks}};
}

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

void PrintMetadata(const InfoMetadata& metadata, uint32_t rate) {
    if (const std::optional<BextFields>& bext = metadata.bext) {
        std::printf("  bext       %s by %s (reference %s), %s %s\n", Quoted(bext->description).c_str(),
                    Quoted(bext->originator).c_str(), Quoted(bext->originatorReference).c_str(),
                    Printable(bext->date).c_str(), Printable(bext->time).c_str());
        if (bext->timeReference)
            std::printf("             time reference %llu (%s)\n",
                        (unsigned long long)*bext->timeReference,
                        FrameTime(*bext->timeReference, rate).c_str());
    }
    for (size_t i = 0; i < metadata.cues.size(); ++i) {
        const CueMark& cue = metadata.cues[i];
        std::printf("  %s %llu (%s)%s\n", i == 0 ? "cue points" : "          ",
                    (unsigned long long)cue.frame, FrameTime(cue.frame, rate).c_str(),
                    cue.label.empty() ? "" : (" " + Quoted(cue.label)).c_str());
    }
    if (const std::optional<IxmlNames>& ixml = metadata.ixml) {
        std::printf("  iXML       project %s, scene %s, take %s\n", Quoted(ixml->project).c_str(),
                    Quoted(ixml->scene).c_str(), Quoted(ixml->take).c_str());
        std::string tracks;
        for (const std::string& track : ixml->tracks) tracks += (tracks.empty() ? "" : ", ") + Quoted(track);
        if (!tracks.empty()) std::printf("             tracks %s\n", tracks.c_str());
    }
}

}  // namespace

int RunInfo(const InfoOptions& o) {
    int exitCode = kExitOk;
    bool first = true;
    for (const std::string& path : o.files) {
        WaveInfo info;
        RecoveryReport recovered;
        if (ReadInput(path, &info, &recovered) != kExitOk) {
            exitCode = kExitFailure;
            continue;
        }
        std::optional<std::string> md5;
        if (o.md5 && !(md5 = DataMd5(path, info))) {
            exitCode = FailOn(kExitFailure, path, "cannot read its samples");
            continue;
        }
        const InfoMetadata metadata = ReadInfoMetadata(path, info);
        const uint32_t rate = info.format.nSamplesPerSec;
        if (o.json) {
            // A path or chunk id that is not UTF-8 is shown with replacement marks, not refused.
            Json json = InfoJson(path, info, md5, recovered);
            AddMetadataJson(metadata, rate, json);
            std::printf("%s\n", json.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
        } else {
            if (!first) std::printf("\n");
            PrintText(path, info, md5);
            PrintMetadata(metadata, rate);
        }
        first = false;
        std::fflush(stdout);
    }
    return exitCode;
}
