#include "points/CueSheet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// Commands that say nothing about where tracks start.
constexpr std::array<std::string_view, 17> kOtherCommands = {
    "REM",       "CATALOG",  "CDTEXTFILE", "FLAGS",   "ISRC",      "PREGAP",
    "POSTGAP",   "SONGWRITER", "COMPOSER", "ARRANGER", "MESSAGE",  "DISC_ID",
    "GENRE",     "TOC_INFO1", "TOC_INFO2", "UPC_EAN",  "SIZE_INFO"};
constexpr std::array<std::string_view, 5> kTrackCommands = {"FILE", "TRACK", "INDEX", "TITLE",
                                                            "PERFORMER"};

struct Track {
    std::string number;
    size_t line = 0;
    std::optional<uint64_t> frame;  // of INDEX 01
    std::string time;               // as written
    size_t indexLine = 0;
    std::string title, performer;
};

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

template <size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A quoted value ("…", to the last quote of the line) or one word.
std::string CueValue(std::string_view rest) {
    if (!rest.empty() && rest.front() == '"') {
        const size_t close = rest.rfind('"');
        return std::string(rest.substr(1, close > 0 ? close - 1 : std::string_view::npos));
    }
    return std::string(FirstWord(rest));
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

// INDEX nn MM:SS:FF of `track`; only 01 counts.
PointFileRead ReadIndex(Track& track, std::string_view rest, uint32_t rate, size_t line) {
    const std::string_view number = FirstWord(rest), time = AfterFirstWord(rest);
    if (!IsDigits(number)) return Refusal(PointFileFault::BadLine, line, rest);
    if (number.find_first_not_of('0') != number.size() - 1 || number.back() != '1') return {};
    const std::optional<CdTime> at = ParseCdTime(time, ':', ':');
    const std::optional<uint64_t> frame = at ? FrameOfCdTime(*at, rate) : std::nullopt;
    if (!frame) return Refusal(PointFileFault::BadTime, line, time);
    if (track.frame) return Refusal(PointFileFault::BadLine, line, rest);
    track.frame = frame;
    track.time = std::string(time);
    track.indexLine = line;
    return {};
}

std::string TrackLabel(const Track& track) {
    if (track.performer.empty() || track.title.empty()) return track.performer + track.title;
    return track.performer + " - " + track.title;
}

PointFileRead PointsOfTracks(const std::vector<Track>& tracks) {
    PointFileRead read;
    for (const Track& track : tracks) {
        if (!track.frame) return Refusal(PointFileFault::NoIndex, track.line, track.number);
        if (!read.points.empty() && *track.frame <= read.points.back().frame)
            return Refusal(PointFileFault::OutOfOrder, track.indexLine, track.time);
        read.points.push_back({*track.frame, TrackLabel(track), track.time, track.indexLine});
    }
    return read;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A text for a quoted value: its quotes made apostrophes, on one line.
std::string Quotable(std::string_view text) {
    std::string value = OneLineLabel(text);
    std::replace(value.begin(), value.end(), '"', '\'');
    return value;
}

std::string TrackText(size_t number, std::string_view label, const CdTime& time) {
    char head[32];
    std::snprintf(head, sizeof head, "  TRACK %02zu AUDIO\n", number);
    std::string text = head;
    if (!label.empty()) text += "    TITLE \"" + Quotable(label) + "\"\n";
    return text + "    INDEX 01 " + CueSheetTime(time) + "\n";
}

}  // namespace

bool IsCueSheetLine(std::string_view line) {
    const std::string command = Upper(FirstWord(line));
    return Holds(kTrackCommands, command) || Holds(kOtherCommands, command);
}

PointFileRead ReadCueSheet(std::string_view text, uint32_t rate) {
    std::vector<Track> tracks;
    std::vector<std::string> files;
    const std::vector<std::string_view> lines = TextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty()) continue;
        const std::string command = Upper(FirstWord(line));
        const std::string_view rest = AfterFirstWord(line);
        const bool inTrack = !tracks.empty();
        if (!IsCueSheetLine(line) || (command == "INDEX" && !inTrack))
            return Refusal(PointFileFault::BadLine, i + 1, line);
        if (command == "FILE" && std::find(files.begin(), files.end(), CueValue(rest)) == files.end())
            files.push_back(CueValue(rest));
        if (command == "TRACK") {
            tracks.emplace_back();
            tracks.back().number = std::string(FirstWord(rest));
            tracks.back().line = i + 1;
        }
        if (command == "INDEX")
            if (PointFileRead fault = ReadIndex(tracks.back(), rest, rate, i + 1); !fault.Ok())
                return fault;
        if (command == "TITLE" && inTrack) tracks.back().title = CueValue(rest);
        if (command == "PERFORMER" && inTrack) tracks.back().performer = CueValue(rest);
    }
    if (files.size() > 1) return Refusal(PointFileFault::SeveralFiles, 0, Joined(files));
    return PointsOfTracks(tracks);
}

std::string WriteCueSheet(const std::vector<CutPoint>& points, uint32_t rate,
                          std::string_view fileName, std::vector<RoundedPoint>* rounded) {
    std::string text = "FILE \"" + Quotable(fileName) + "\" WAVE\n";
    const bool firstLabelled = !points.empty() && points.front().frame == 0;
    text += TrackText(1, firstLabelled ? points.front().label : "", CdTime{});
    size_t track = 1;
    CdTime last{};
    for (const CutPoint& point : points) {
        if (point.frame == 0) continue;
        bool exact = false;
        const CdTime time = CdTimeOfFrame(point.frame, rate, &exact);
        const bool tie = CueSheetTime(time) == CueSheetTime(last);
        if (!exact) rounded->push_back({point.frame, CueSheetTime(time), tie});
        if (tie) continue;
        text += TrackText(++track, point.label, time);
        last = time;
    }
    return text;
}
