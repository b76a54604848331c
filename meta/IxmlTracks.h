#pragma once
// The track list of an iXML chunk, read, and rebuilt for a file of other channels:
//   <TRACK_LIST><TRACK_COUNT>2</TRACK_COUNT>
//     <TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>
//            <NAME>Boom</NAME>…</TRACK> …</TRACK_LIST>
// INTERLEAVE_INDEX is the track's channel in this file (1-based); CHANNEL_INDEX is the
// recorder's own track number, which a track keeps in every file it goes to. Pure: bodies in,
// bodies out, every byte outside the elements rewritten kept as it was. A body that is not a
// well-formed UTF-8 BWFXML document gives no names and no rebuilt list (the chunk then stays as
// it is). pugixml reads the text; it fetches and expands no external entity.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The NAME of each of the `channels` channels' tracks, "" for a channel no track names. A track
// belongs to the channel its INTERLEAVE_INDEX gives; in a list where no track has one (a number
// from 1), to the channel of its place in the list.
std::vector<std::string> IxmlTrackNames(const std::vector<uint8_t>& body, uint16_t channels);

// One track of a rebuilt list: the track of channel `channel` (0-based) in the iXML `body` of
// the file it comes from; where that has none (or there is no body), a new track called `name`;
// no track at all when `name` is empty too.
struct TrackSource {
    const std::vector<uint8_t>* body = nullptr;
    uint16_t channel = 0;
    std::string name;
};

// `body` with the tracks of its TRACK_LIST replaced by one per source, in order: each TRACK
// element as its own body holds it, with its INTERLEAVE_INDEX set to its channel in the new file
// (its source's place from 1), and each new one with that channel as both indexes. They stand where the list's first track stood, each after
// the white space that stood before it; TRACK_COUNT says how many there are. Nothing when the
// body has no track list to rebuild.
std::optional<std::vector<uint8_t>> RebuildIxmlTracks(const std::vector<uint8_t>& body,
                                                      const std::vector<TrackSource>& sources);
