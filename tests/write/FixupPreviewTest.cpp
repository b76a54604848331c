// What the window's dialogs say a divide or a join will update, worked out from the files.
#include "write/FixupPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kFrames = 4000, kDivide = 1000;

struct Named {
    std::string id;
    std::vector<uint8_t> body;
};

std::string Write(const TempDir& temp, const std::string& name, const std::vector<Named>& before,
                  const std::vector<Named>& after, uint32_t frames = kFrames) {
    RiffBuilder file;
    file.Format(1, 2, 8000, 16);
    for (const Named& c : before) file.Chunk(c.id, c.body);
    file.DataFrames(frames);
    for (const Named& c : after) file.Chunk(c.id, c.body);
    const std::string path = temp.File(name);
    file.WriteTo(path);
    return path;
}

std::string Kinds(const FixupPreview& p) {
    std::string kinds;
    if (p.timecode) kinds += "timecode ";
    if (p.sampleCount) kinds += "count ";
    if (p.checksum) kinds += "md5 ";
    if (p.markers) kinds += "markers ";
    if (p.loops) kinds += "loops ";
    return kinds;
}

TEST(FixupPreview, ADivideOrASplitNamesWhatItsPartsRewrite) {
    TempDir temp;
    const struct {
        const char* name;
        std::vector<Named> before, after;
        const char* kinds;
    } cases[] = {
        {"plain", {{"LIST", TextBytes("INFO")}}, {{"note", {1, 2, 3}}}, ""},
        {"broadcast", {{"bext", BextBody(345600000)}, {"fact", FactBody(kFrames)}}, {},
         "timecode count "},
        {"digest", {{"MD5 ", std::vector<uint8_t>(16, 7)}}, {}, "md5 "},
        {"markers", {}, {{"cue ", CueBody({PointAt(1, 500)})}}, "markers "},
        {"loops", {}, {{"smpl", SmplBody({{1, 2000, 2999}})}}, "loops "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(temp, std::string(c.name) + ".wav", c.before, c.after);
        EXPECT_EQ(Kinds(PreviewDivide(path.c_str(), kDivide)), c.kinds);
        // A split at one point is that divide; a "split" at none keeps the whole file as it is.
        EXPECT_EQ(Kinds(PreviewSplit(path.c_str(), {kDivide})), c.kinds);
        const bool digest = std::string(c.name) == "digest";
        EXPECT_EQ(Kinds(PreviewSplit(path.c_str(), {})), digest ? "md5 " : "");
    }
    EXPECT_FALSE(PreviewDivide(temp.File("missing.wav").c_str(), kDivide).Any());
}

// A join keeps the first file's timecode and adds the second's markers after its own.
TEST(FixupPreview, AJoinNamesWhatTheJoinedFileRewrites) {
    TempDir temp;
    const std::string broadcast = Write(temp, "a.wav", {{"bext", BextBody(345600000)}}, {});
    const std::string counted = Write(temp, "b.wav", {{"fact", FactBody(kFrames)}}, {});
    const std::string marked = Write(temp, "c.wav", {}, {{"cue ", CueBody({PointAt(1, 50)})}});
    const std::string plain = Write(temp, "d.wav", {}, {});
    EXPECT_EQ(Kinds(PreviewJoin(broadcast.c_str(), broadcast.c_str())), "");
    EXPECT_EQ(Kinds(PreviewJoin(counted.c_str(), plain.c_str())), "count ");
    EXPECT_EQ(Kinds(PreviewJoin(plain.c_str(), marked.c_str())), "markers ");
    EXPECT_FALSE(PreviewJoin(plain.c_str(), temp.File("missing.wav").c_str()).Any());
}

}  // namespace
