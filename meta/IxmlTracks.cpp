#include "meta/IxmlTracks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "meta/XmlElements.h"

namespace {

// A parsed body and its track list (null when it has none).
struct ParsedIxml {
    std::string_view text;
    pugi::xml_document document;
    pugi::xml_node list;
};

std::unique_ptr<ParsedIxml> Parse(const std::vector<uint8_t>& body) {
    auto parsed = std::make_unique<ParsedIxml>();
    parsed->text = std::string_view(reinterpret_cast<const char*>(body.data()), body.size());
    // UTF-16 (with or without its mark) would move every offset: such a body is left alone.
    const bool wide = body.size() >= 2 && (body[0] == 0 || body[1] == 0 ||
                                           (body[0] == 0xFE && body[1] == 0xFF) ||
                                           (body[0] == 0xFF && body[1] == 0xFE));
    if (!wide &&
        parsed->document.load_buffer(body.data(), body.size(), pugi::parse_default,
                                     pugi::encoding_utf8))
        parsed->list = parsed->document.child("BWFXML").child("TRACK_LIST");
    return parsed;
}

// The track of channel `channel` (0-based) in `list`, or a null node.
pugi::xml_node TrackOfChannel(const pugi::xml_node& list, uint16_t channel) {
    const auto tracks = list.children("TRACK");
    const bool indexed = std::any_of(tracks.begin(), tracks.end(), [](const pugi::xml_node& t) {
        return t.child("INTERLEAVE_INDEX").text().as_uint(0) > 0;
    });
    uint32_t place = 0;
    for (const pugi::xml_node& track : tracks) {
        const uint32_t index = indexed ? track.child("INTERLEAVE_INDEX").text().as_uint(0)
                                       : ++place;
        if (index == uint32_t{channel} + 1) return track;
    }
    return {};
}

std::optional<ElementBytes> BytesOf(const ParsedIxml& parsed, const pugi::xml_node& node) {
    const ptrdiff_t name = node.offset_debug();
    if (name < 1) return std::nullopt;
    return ElementAt(parsed.text, size_t(name) - 1);
}

// The element's text with its content made `content` (an empty-element tag gets an end tag).
std::string WithContent(std::string_view text, const ElementBytes& e, const std::string& content,
                        const char* name) {
    if (e.contentBegin == e.end)
        return "<" + std::string(name) + ">" + content + "</" + name + ">";
    return std::string(text.substr(e.begin, e.contentBegin - e.begin)) + content +
           std::string(text.substr(e.contentEnd, e.end - e.contentEnd));
}

// `name` as XML text: markup characters as entities, control characters (which XML 1.0 does
// not allow) as '_'.
std::string Escaped(const std::string& name) {
    std::string text;
    for (const char c : name) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        default: text += static_cast<unsigned char>(c) < 0x20 ? '_' : c;
        }
    }
    return text;
}

// The bodies the sources come from, each parsed once.
class SourceBodies {
public:
    const ParsedIxml* Of(const std::vector<uint8_t>* body) {
        if (!body) return nullptr;
        std::unique_ptr<ParsedIxml>& parsed = parsed_[body];
        if (!parsed) parsed = Parse(*body);
        return parsed.get();
    }

private:
    std::map<const std::vector<uint8_t>*, std::unique_ptr<ParsedIxml>> parsed_;
};

// The TRACK element of `source` for channel `place` (1-based) of the new file; "" for none.
std::string TrackText(const TrackSource& source, uint32_t place, SourceBodies& bodies) {
    const std::string index = std::to_string(place);
    const ParsedIxml* from = bodies.Of(source.body);
    const pugi::xml_node track = from && from->list ? TrackOfChannel(from->list, source.channel)
                                                    : pugi::xml_node();
    const std::optional<ElementBytes> whole = track ? BytesOf(*from, track) : std::nullopt;
    if (whole) {
        const std::string_view text = from->text;
        const pugi::xml_node interleave = track.child("INTERLEAVE_INDEX");
        const std::optional<ElementBytes> e =
            interleave ? BytesOf(*from, interleave) : std::nullopt;
        if (!e) return std::string(text.substr(whole->begin, whole->end - whole->begin));
        return std::string(text.substr(whole->begin, e->begin - whole->begin)) +
               WithContent(text, *e, index, "INTERLEAVE_INDEX") +
               std::string(text.substr(e->end, whole->end - e->end));
    }
    if (source.name.empty()) return "";
    return "<TRACK><CHANNEL_INDEX>" + index + "</CHANNEL_INDEX><INTERLEAVE_INDEX>" + index +
           "</INTERLEAVE_INDEX><NAME>" + Escaped(source.name) + "</NAME></TRACK>";
}

struct Edit {
    size_t begin, end;
    std::string bytes;
};

std::vector<uint8_t> Applied(std::string_view text, std::vector<Edit> edits) {
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::vector<uint8_t> out;
    size_t at = 0;
    for (const Edit& edit : edits) {
        out.insert(out.end(), text.begin() + at, text.begin() + edit.begin);
        out.insert(out.end(), edit.bytes.begin(), edit.bytes.end());
        at = edit.end;
    }
    out.insert(out.end(), text.begin() + at, text.end());
    return out;
}

// The edits that take the list's tracks out and put `tracks` where the first one stood, each
// after the white space that stood before it (a list without tracks gets them before its end
// tag, after TRACK_COUNT's white space), and that set TRACK_COUNT.
bool TrackEdits(const ParsedIxml& parsed, const ElementBytes& list,
                const std::vector<std::string>& tracks, std::vector<Edit>* edits) {
    const std::string_view text = parsed.text;
    std::vector<ElementBytes> old;
    for (const pugi::xml_node& track : parsed.list.children("TRACK")) {
        const std::optional<ElementBytes> e = BytesOf(parsed, track);
        if (!e) return false;
        old.push_back(*e);
    }
    const pugi::xml_node count = parsed.list.child("TRACK_COUNT");
    const std::optional<ElementBytes> countBytes = count ? BytesOf(parsed, count) : std::nullopt;
    size_t insertAt = WhiteSpaceBefore(text, list.contentEnd, list.contentBegin);
    size_t replacedEnd = insertAt;
    std::string indent;
    if (countBytes) {
        const size_t space = WhiteSpaceBefore(text, countBytes->begin, list.contentBegin);
        indent = text.substr(space, countBytes->begin - space);
    }
    for (size_t i = 0; i < old.size(); ++i) {
        const size_t space = WhiteSpaceBefore(text, old[i].begin, list.contentBegin);
        if (i == 0) {
            indent = text.substr(space, old[i].begin - space);
            insertAt = space;
            replacedEnd = old[i].end;
        } else {
            edits->push_back({space, old[i].end, ""});
        }
    }
    std::string added;
    for (const std::string& track : tracks) added += indent + track;
    edits->push_back({insertAt, replacedEnd, added});
    if (countBytes)
        edits->push_back({countBytes->begin, countBytes->end,
                          WithContent(text, *countBytes, std::to_string(tracks.size()),
                                      "TRACK_COUNT")});
    return true;
}

}  // namespace

std::vector<std::string> IxmlTrackNames(const std::vector<uint8_t>& body, uint16_t channels) {
    const std::unique_ptr<ParsedIxml> parsed = Parse(body);
    std::vector<std::string> names(channels);
    if (!parsed->list) return names;
    for (uint16_t channel = 0; channel < channels; ++channel)
        names[channel] = TrackOfChannel(parsed->list, channel).child("NAME").text().get();
    return names;
}

std::optional<std::vector<uint8_t>> RebuildIxmlTracks(const std::vector<uint8_t>& body,
                                                      const std::vector<TrackSource>& sources) {
    const std::unique_ptr<ParsedIxml> parsed = Parse(body);
    if (!parsed->list) return std::nullopt;
    const std::optional<ElementBytes> list = BytesOf(*parsed, parsed->list);
    // An empty-element list has no inside to put tracks in.
    if (!list || list->contentBegin == list->end) return std::nullopt;
    SourceBodies bodies;
    std::vector<std::string> tracks;
    for (size_t i = 0; i < sources.size(); ++i) {
        std::string track = TrackText(sources[i], uint32_t(i + 1), bodies);
        if (!track.empty()) tracks.push_back(std::move(track));
    }
    std::vector<Edit> edits;
    if (!TrackEdits(*parsed, *list, tracks, &edits)) return std::nullopt;
    return Applied(parsed->text, std::move(edits));
}
