// The iXML track list: names by channel, lists rebuilt for other channels with every other byte
// kept, and the element finder the rebuild edits by.
#include "meta/IxmlTracks.h"

#include <gtest/gtest.h>

#include <string>

#include "meta/XmlElements.h"
#include "tests/support/MetaChunks.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

const Names kFour = {"Mix L", "Mix R", "Boom", "Lav 1"};

// A track element as IxmlTracksBody writes it, with its own two indexes.
std::string Track(int channelIndex, int interleaveIndex, const std::string& name) {
    return "\t\t<TRACK>\n\t\t\t<CHANNEL_INDEX>" + std::to_string(channelIndex) +
           "</CHANNEL_INDEX>\n\t\t\t<INTERLEAVE_INDEX>" + std::to_string(interleaveIndex) +
           "</INTERLEAVE_INDEX>\n\t\t\t<NAME>" + name + "</NAME>\n\t\t</TRACK>\n";
}

// IxmlTracksBody's text around `tracks` (each from Track), counted `count`.
std::string Around(size_t count, const std::string& tracks) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML>\n\t<PROJECT>Hallway</PROJECT>\n"
           "\t<TRACK_LIST>\n\t\t<TRACK_COUNT>" + std::to_string(count) + "</TRACK_COUNT>\n" +
           tracks + "\t</TRACK_LIST>\n\t<SCENE>12A</SCENE>\n</BWFXML>\n";
}

std::vector<TrackSource> Taken(const Bytes& body, const std::vector<uint16_t>& channels) {
    std::vector<TrackSource> sources;
    for (uint16_t channel : channels) sources.push_back({&body, channel, ""});
    return sources;
}

TEST(IxmlTracks, NamesByInterleaveIndexOrElseByPlace) {
    EXPECT_EQ(IxmlTrackNames(IxmlTracksBody(kFour), 5),
              (Names{"Mix L", "Mix R", "Boom", "Lav 1", ""}));
    // Listed out of order, one channel unnamed: INTERLEAVE_INDEX decides, not the place.
    const Bytes shuffled = TextBytes(
        "<BWFXML><TRACK_LIST><TRACK><INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>C</NAME></TRACK>"
        "<TRACK><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>A &amp; B</NAME></TRACK>"
        "</TRACK_LIST></BWFXML>");
    EXPECT_EQ(IxmlTrackNames(shuffled, 3), (Names{"A & B", "", "C"}));
    const Bytes unindexed = TextBytes(
        "<BWFXML><TRACK_LIST><TRACK><NAME>one</NAME></TRACK><TRACK><NAME>two</NAME></TRACK>"
        "</TRACK_LIST></BWFXML>");
    EXPECT_EQ(IxmlTrackNames(unindexed, 2), (Names{"one", "two"}));
}

TEST(IxmlTracks, TakenChannelsKeepTheirTracksAndEveryOtherByte) {
    const Bytes body = IxmlTracksBody(kFour);
    struct Case {
        std::vector<uint16_t> taken;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{2}, Around(1, Track(3, 1, "Boom"))},
        {{0, 1}, Around(2, Track(1, 1, "Mix L") + Track(2, 2, "Mix R"))},
        // Another order, and a channel twice: each track as often as its channel.
        {{3, 0, 3}, Around(3, Track(4, 1, "Lav 1") + Track(1, 2, "Mix L") + Track(4, 3, "Lav 1"))},
        // A channel no track names gets none.
        {{1, 7}, Around(1, Track(2, 1, "Mix R"))},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> rebuilt = RebuildIxmlTracks(body, Taken(body, c.taken));
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(Text(*rebuilt), c.expected);
    }
}

TEST(IxmlTracks, MonoListsInterleaveBackIntoTheSourcesList) {
    const Bytes body = IxmlTracksBody(kFour);
    std::vector<Bytes> monos;
    for (uint16_t channel = 0; channel < 4; ++channel)
        monos.push_back(*RebuildIxmlTracks(body, Taken(body, {channel})));
    std::vector<TrackSource> sources;
    for (const Bytes& mono : monos) sources.push_back({&mono, 0, "unused"});
    const std::optional<Bytes> back = RebuildIxmlTracks(monos[0], sources);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, body);
}

TEST(IxmlTracks, FilesWithoutTracksGetNewOnesNamedAsTold) {
    const Bytes first = IxmlTracksBody({"Boom"});
    const Bytes noList = IxmlBody(1000);
    const std::optional<Bytes> rebuilt = RebuildIxmlTracks(
        first, {{&first, 0, "x"}, {nullptr, 0, "Lav <2> & \"3\"\x01"}, {&noList, 0, "Plant"},
                {nullptr, 0, ""}});
    ASSERT_TRUE(rebuilt);
    const std::string made = "\t\t<TRACK><CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2"
                             "</INTERLEAVE_INDEX><NAME>Lav &lt;2&gt; &amp; &quot;3&quot;_</NAME>"
                             "</TRACK>\n\t\t<TRACK><CHANNEL_INDEX>3</CHANNEL_INDEX>"
                             "<INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>Plant</NAME></TRACK>\n";
    EXPECT_EQ(Text(*rebuilt), Around(3, Track(1, 1, "Boom") + made));
    EXPECT_EQ(IxmlTrackNames(*rebuilt, 3), (Names{"Boom", "Lav <2> & \"3\"_", "Plant"}));
}

TEST(IxmlTracks, UnusualMarkupIsKeptAsItIs) {
    // CRLF lines, a comment and CDATA holding tags, a quoted '>', an empty INTERLEAVE_INDEX
    // element, no TRACK_COUNT, and padding after the document.
    const std::string head = "\xEF\xBB\xBF<BWFXML>\r\n <TRACK_LIST note='a>b'>\r\n";
    const std::string one = "<TRACK><!-- <TRACK> --><INTERLEAVE_INDEX/><NAME><![CDATA[</TRACK>]]>"
                            "</NAME></TRACK>";
    const std::string two = "<TRACK><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX><NAME>two</NAME></TRACK>";
    const std::string tail = "\r\n </TRACK_LIST>\r\n</BWFXML>";
    Bytes body = TextBytes(head + "  " + one + "\r\n  " + two + tail);
    body.insert(body.end(), 6, 0);
    const std::optional<Bytes> second = RebuildIxmlTracks(body, Taken(body, {1}));
    ASSERT_TRUE(second);
    Bytes expected = TextBytes(head + "  <TRACK><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>two"
                                      "</NAME></TRACK>" + tail);
    expected.insert(expected.end(), 6, 0);
    EXPECT_EQ(*second, expected);
    // Without an index anywhere, the first track is channel 1; its empty element gets one.
    const Bytes unindexed = TextBytes(head + one + tail);
    EXPECT_EQ(Text(*RebuildIxmlTracks(unindexed, Taken(unindexed, {0}))),
              head + "<TRACK><!-- <TRACK> --><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>"
                     "<![CDATA[</TRACK>]]></NAME></TRACK>" + tail);
}

TEST(IxmlTracks, BodiesWithoutAReadableListAreLeftAlone) {
    const std::vector<Bytes> bodies = {
        IxmlBody(1000),                                          // no TRACK_LIST
        TextBytes("<BWFXML><TRACK_LIST><TRACK></TRACK_LIST></BWFXML>"),  // not well-formed
        TextBytes("<OTHER><TRACK_LIST/></OTHER>"),               // not BWFXML
        TextBytes("<BWFXML><TRACK_LIST/></BWFXML>"),             // no inside to put tracks in
        {0xFF, 0xFE, '<', 0, 'B', 0},                            // UTF-16
        {},
    };
    for (const Bytes& body : bodies) {
        EXPECT_FALSE(RebuildIxmlTracks(body, {{&body, 0, "name"}})) << Text(body);
        EXPECT_EQ(IxmlTrackNames(body, 1), Names{""});
    }
}

TEST(XmlElements, FindsTheWholeElementPastMarkupThatLooksLikeTags) {
    struct Case {
        std::string text;
        size_t begin;
        std::optional<ElementBytes> element;
    };
    const std::vector<Case> cases = {
        {"<a>x</a>", 0, ElementBytes{0, 3, 4, 8}},
        {"<a/>tail", 0, ElementBytes{0, 4, 4, 4}},
        {"<a k=\"/>\"><a>in</a></a>", 0, ElementBytes{0, 10, 19, 23}},
        {"<a><!--</a>--><?p </a>?><![CDATA[</a>]]></a>", 0, ElementBytes{0, 3, 40, 44}},
        {"x<b><c/></b>", 1, ElementBytes{1, 4, 8, 12}},
        {"<a><b></a>", 0, std::nullopt},  // never closes at depth 0
        {"<a>open", 0, std::nullopt},
        {"</a>", 0, std::nullopt},
        {"<!--c-->", 0, std::nullopt},
        {"<a", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ElementBytes> found = ElementAt(c.text, c.begin);
        ASSERT_EQ(found.has_value(), c.element.has_value()) << c.text;
        if (!found) continue;
        EXPECT_EQ(found->begin, c.element->begin) << c.text;
        EXPECT_EQ(found->contentBegin, c.element->contentBegin) << c.text;
        EXPECT_EQ(found->contentEnd, c.element->contentEnd) << c.text;
        EXPECT_EQ(found->end, c.element->end) << c.text;
    }
}

}  // namespace
