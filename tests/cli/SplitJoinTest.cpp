// split and join as a user runs them: a table of command lines and the files they must leave,
// byte for byte against copies of the source's header, span and trailing chunks, read back by
// sox, ffprobe and libsndfile; then kills during a split and a join.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/cli/CueChunks.h"
#include "tests/cli/OtherReaders.h"
#include "tests/support/RiffBuilder.h"
#include "write/InPlaceChange.h"
#include "write/ReservedNames.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;

constexpr uint32_t kFrames = 5000;  // at 1000 frames a second: times read as frame numbers

Bytes Cues() {
    return CueBody({{1, 1000}, {2, 3000}});
}
Bytes Labels() {
    Bytes labels;
    AddLabel(labels, 1, "Verse");
    AddLabel(labels, 2, "Chorus");
    return labels;
}

// The source, or one of its parts: the same header and trailing chunks around frames [from, to).
Bytes Take(uint32_t from, uint32_t to, bool withCues = false) {
    const Bytes all = RiffBuilder().Format(1, 2, 1000, 16).DataFrames(kFrames).DataBytes();
    RiffBuilder file;
    file.Chunk("JUNK", Bytes(28, 0)).Format(1, 2, 1000, 16);
    file.Data(Bytes(all.begin() + from * 4, all.begin() + to * 4)).Chunk("LIST", {'I', 'N', 'F', 'O'});
    if (withCues) file.Chunk("cue ", Cues()).Chunk("LIST", AdtlList(Labels()));
    return file.Bytes();
}

// A part written with --align: a JUNK chunk before its data chunk of `junk` bytes in all.
Bytes AlignedTake(uint32_t from, uint32_t to, uint32_t junk) {
    const Bytes all = RiffBuilder().Format(1, 2, 1000, 16).DataFrames(kFrames).DataBytes();
    RiffBuilder file;
    file.Chunk("JUNK", Bytes(28, 0)).Format(1, 2, 1000, 16).Chunk("JUNK", Bytes(junk - 8, 0));
    file.Data(Bytes(all.begin() + from * 4, all.begin() + to * 4));
    file.Chunk("LIST", {'I', 'N', 'F', 'O'});
    return file.Bytes();
}

Folder ReadFolder(const std::string& path) {
    Folder files;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), path).string()] = ReadFileBytes(entry.path().string());
    return files;
}

struct Case {
    std::vector<std::string> args;
    Folder after;  // every file of the folder after the run
    const char* outPattern = "";
};

Folder Start() {
    return {{"take1.wav", Take(0, kFrames)},
            {"cues.wav", Take(0, kFrames, true)},
            {"old/take1-02.wav", {1}},
            {"a.wav", Take(0, 1000)},
            {"b.wav", Take(1000, 1001)},
            {"c.wav", Take(1001, kFrames)}};
}

Folder With(Folder files, const Folder& added) {
    for (const auto& [name, bytes] : added) files[name] = bytes;
    return files;
}

TEST(SplitJoin, WritesThePartsAndJoinsThemBack) {
    const Folder start = Start();
    const Case cases[] = {
        {{"split", "take1.wav", "--at", "1,2.5"},
         With(start, {{"take1-01.wav", Take(0, 1000)},
                      {"take1-02.wav", Take(1000, 2500)},
                      {"take1-03.wav", Take(2500, kFrames)}}),
         "^take1-01.wav: 1000 frames, 0:00.000 to 0:01.000\n"
         "take1-02.wav: 1500 frames, 0:01.000 to 0:02.500\n"
         "take1-03.wav: 2500 frames, 0:02.500 to 0:05.000\n$"},
        {{"split", "take1.wav", "--every", "2", "-o", "old", "--keep", "1,3"},
         With(start, {{"old/take1-01.wav", Take(0, 2000)}, {"old/take1-03.wav", Take(4000, kFrames)}})},
        {{"split", "take1.wav", "--at", "1000f", "--name", "{stem}_{n}_{start}.wav", "--quiet"},
         With(start, {{"take1_01_0.wav", Take(0, 1000)}, {"take1_02_1000.wav", Take(1000, kFrames)}}),
         "^$"},
        {{"split", "cues.wav", "--cues", "--name", "{label}.wav", "--no-verify", "--verbatim"},
         With(start, {{"01.wav", Take(0, 1000, true)},
                      {"Verse.wav", Take(1000, 3000, true)},
                      {"Chorus.wav", Take(3000, kFrames, true)}})},
        {{"split", "take1.wav", "--at", "1", "-o", "old", "--force", "--json", "--quiet"},
         With(start, {{"old/take1-01.wav", Take(0, 1000)}, {"old/take1-02.wav", Take(1000, kFrames)}}),
         "^\\{\"source\":\"take1.wav\",\"parts\":\\["
         "\\{\"path\":\"old/take1-01.wav\",\"firstFrame\":0,\"endFrame\":1000,\"frames\":1000,"
         "\"seconds\":1.0,\"patches\":\\[\\]\\},"
         "\\{\"path\":\"old/take1-02.wav\",\"firstFrame\":1000,\"endFrame\":5000,\"frames\":4000,"
         "\"seconds\":4.0,\"patches\":\\[\\]\\}\\],\"verified\":true\\}\n$"},
        // Samples at 80 in the source and in every part: part 2's begin 4000 bytes further
        // into a 4 KiB block (the build folder's) in the source, part 3's 4 bytes, too few
        // for a chunk header, so a block more.
        {{"split", "take1.wav", "--at", "1,1.025", "--align", "--json", "--quiet"},
         With(start, {{"take1-01.wav", Take(0, 1000)},
                      {"take1-02.wav", AlignedTake(1000, 1025, 4000)},
                      {"take1-03.wav", AlignedTake(1025, kFrames, 4100)}}),
         "\"frames\":1000,\"seconds\":1.0,\"patches\":\\[\\],\"aligned\":true\\}.*"
         "\"patches\":\\[\\],\"aligned\":true\\}.*"
         "\"patches\":\\[\\],\"aligned\":true\\}\\],\"verified\":true"},
        {{"split", "take1.wav", "--at", "1", "--align"},
         With(start, {{"take1-01.wav", Take(0, 1000)},
                      {"take1-02.wav", AlignedTake(1000, kFrames, 4000)}}),
         "^take1-01.wav: 1000 frames, 0:00.000 to 0:01.000, aligned\n"
         "take1-02.wav: 4000 frames, 0:01.000 to 0:05.000, aligned\n$"},
        {{"split", "take1.wav", "--at", "1", "--in-place"},
         With(start, {{"take1.wav", Take(0, 1000)}, {"take1-02.wav", Take(1000, kFrames)}})},
        {{"join", "--in-place", "a.wav", "b.wav", "c.wav"},
         With(start, {{"a.wav", Take(0, kFrames)}})},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const auto& [name, bytes] : start) {
            fs::create_directories(fs::path(dir.File(name)).parent_path());
            WriteFileBytes(dir.File(name), bytes);
        }
        const CliRun run = RunCli(c.args, dir.Path());
        std::string what;
        for (const std::string& arg : c.args) what += " " + arg;
        ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err;
        EXPECT_EQ(run.err, "") << what;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.outPattern))) << what << "\n" << run.out;
        EXPECT_EQ(ReadFolder(dir.Path()), c.after) << what;
        for (const auto& [name, bytes] : c.after) {
            if (bytes.size() < 44) continue;  // the stray file of another run
            EXPECT_GT(SndfileFrames(dir.File(name)), 0) << what << name;
            EXPECT_EQ(SoxFrames(dir.File(name)), SndfileFrames(dir.File(name))) << what << name;
            EXPECT_EQ(FfprobeFrames(dir.File(name)), SndfileFrames(dir.File(name))) << what << name;
        }
    }
}

TEST(SplitJoin, JoinGivesBackTheSource) {
    TempDir dir;
    const std::vector<std::pair<uint32_t, uint32_t>> spans = {{0, 1000}, {1000, 1001}, {1001, 4000}, {4000, kFrames}};
    std::vector<std::string> names;
    for (size_t i = 0; i < spans.size(); ++i) {
        names.push_back("p" + std::to_string(i) + ".wav");
        WriteFileBytes(dir.File(names.back()), Take(spans[i].first, spans[i].second));
    }
    // Two files and four, to a new file.
    CliRun run = RunCli({"join", "p0.wav", "p1.wav", "-o", "two.wav"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("two.wav")), Take(0, 1001));
    run = RunCli({"join", "p0.wav", "p1.wav", "p2.wav", "p3.wav", "-o", "all.wav", "--json"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("all.wav")), Take(0, kFrames));
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"endFrame\":5000,\"frames\":5000")));
    EXPECT_EQ(SoxFrames(dir.File("all.wav")), kFrames);
    EXPECT_EQ(FfprobeFrames(dir.File("all.wav")), kFrames);
    EXPECT_EQ(SndfileFrames(dir.File("all.wav")), kFrames);
    // An existing output needs --force; in place, the first file grows.
    run = RunCli({"join", "p0.wav", "p1.wav", "-o", "all.wav"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFileBytes(dir.File("all.wav")), Take(0, kFrames));
    run = RunCli({"join", "p0.wav", "p1.wav", "-o", "all.wav", "--force", "--quiet"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes(dir.File("all.wav")), Take(0, 1001));
    run = RunCli({"join", "p0.wav", "p1.wav", "--in-place"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.File("p0.wav")), Take(0, 1001));
}

// A kill at any write, sync, link, rename or unlink: once the source is recovered as any open
// recovers it, the source is whole, every file under a final name is complete, and the run's
// outputs are either all there (finished) or all as they were: never some of them; and no
// journal or temporary file is left.
void KillEverywhere(const std::vector<std::string>& args, const Folder& start, const Folder& done) {
    for (const char* call : {"pwrite64", "fsync", "link", "linkat", "rename", "unlink", "ftruncate"}) {
        bool killed = true;
        for (int nth = 1; killed && nth < 200; ++nth) {
            TempDir dir;
            for (const auto& [name, bytes] : start) WriteFileBytes(dir.File(name), bytes);
            CliRun run;
            killed = RunCliKilledAt(args, call, nth, dir.Path(), &run);
            const std::string what = std::string(call) + " " + std::to_string(nth);
            for (const auto& [name, bytes] : start) RecoverInterruptedWrite(dir.File(name).c_str());
            Folder visible;
            for (const auto& [name, bytes] : ReadFolder(dir.Path())) {
                if (name[0] != '.') visible[name] = bytes;
                EXPECT_FALSE(IsReservedName(name)) << what << ": " << name << " is left";
            }
            if (killed) {
                size_t finished = 0, changed = 0;
                for (const auto& [name, bytes] : done) {
                    const bool before = start.count(name) ? visible.count(name) && visible.at(name) == start.at(name)
                                                          : visible.count(name) == 0;
                    finished += visible.count(name) && visible.at(name) == bytes;
                    changed += !before;
                }
                EXPECT_TRUE(changed == 0 || finished == done.size()) << what;
                for (const auto& [name, bytes] : visible)
                    EXPECT_TRUE((start.count(name) && start.at(name) == bytes) ||
                                (done.count(name) && done.at(name) == bytes))
                        << what << ": " << name;
                for (const auto& [name, bytes] : start)
                    EXPECT_EQ(visible.count(name), 1u) << what << ": " << name;
            } else {
                EXPECT_EQ(run.exitCode, 0) << what << run.err;
                EXPECT_EQ(visible, done) << what;
            }
        }
    }
}

TEST(SplitJoin, AKillLeavesTheSourceWholeAndNoPart) {
    const Folder source = {{"take1.wav", Take(0, kFrames)}};
    KillEverywhere({"split", "take1.wav", "--at", "1,3"}, source,
                   With(source, {{"take1-01.wav", Take(0, 1000)},
                                 {"take1-02.wav", Take(1000, 3000)},
                                 {"take1-03.wav", Take(3000, kFrames)}}));
    // Over older parts of the same names, with --force.
    const Folder old = With(source, {{"take1-01.wav", Take(0, 10)}, {"take1-02.wav", Take(0, 20)},
                                     {"take1-03.wav", Take(0, 30)}});
    KillEverywhere({"split", "take1.wav", "--at", "1,3", "--force"}, old,
                   With(source, {{"take1-01.wav", Take(0, 1000)},
                                 {"take1-02.wav", Take(1000, 3000)},
                                 {"take1-03.wav", Take(3000, kFrames)}}));
    const Folder parts = {{"a.wav", Take(0, 1000)}, {"b.wav", Take(1000, kFrames)}};
    KillEverywhere({"join", "a.wav", "b.wav", "-o", "ab.wav"}, parts,
                   With(parts, {{"ab.wav", Take(0, kFrames)}}));
}

TEST(SplitJoin, AKillDuringAnInPlaceJoinOfThreeLeavesTheFirstOldOrJoined) {
    const Folder parts = {{"a.wav", Take(0, 1000)}, {"b.wav", Take(1000, 1001)},
                          {"c.wav", Take(1001, kFrames)}};
    KillEverywhere({"join", "--in-place", "a.wav", "b.wav", "c.wav"}, parts,
                   With(parts, {{"a.wav", Take(0, kFrames)}}));
}

// What a finished run of `args` leaves in a folder that held `start`.
Folder Finished(const std::vector<std::string>& args, const Folder& start) {
    TempDir dir;
    for (const auto& [name, bytes] : start) WriteFileBytes(dir.File(name), bytes);
    EXPECT_EQ(RunCli(args, dir.Path()).exitCode, 0);
    return ReadFolder(dir.Path());
}

// The same with the cue points and labels rewritten for each part, fresh and in place (where
// the trailing chunks change): what a finished run leaves.
TEST(SplitJoin, AKillDuringASplitOrJoinWithFixupsLeavesTheSourceWholeAndNoPart) {
    const Folder source = {{"cues.wav", Take(0, kFrames, true)}};
    const std::vector<std::string> split{"split", "cues.wav", "--at", "2"};
    const Folder done = Finished(split, source);
    ASSERT_NE(done.at("cues-01.wav"), Take(0, 2000, true));  // the cue points were rewritten
    KillEverywhere(split, source, done);
    const std::vector<std::string> inPlace{"split", "cues.wav", "--at", "2", "--in-place"};
    const Folder cut = Finished(inPlace, source);
    ASSERT_EQ(cut.at("cues.wav"), done.at("cues-01.wav"));
    KillEverywhere(inPlace, source, cut);
    const Folder parts = {{"a.wav", done.at("cues-01.wav")}, {"b.wav", done.at("cues-02.wav")}};
    const Folder joined = With(parts, {{"a.wav", source.at("cues.wav")}});
    ASSERT_EQ(Finished({"join", "--in-place", "a.wav", "b.wav"}, parts), joined);
    KillEverywhere({"join", "--in-place", "a.wav", "b.wav"}, parts, joined);
}

// channels writes its files as a split writes its parts, and interleave its one file as a join:
// a kill leaves all of them or none, over older files of the same names too.
TEST(SplitJoin, AKillDuringChannelsOrInterleaveLeavesEveryFileOrNone) {
    const Folder source = {{"cues.wav", Take(0, kFrames, true)}};
    const std::vector<std::string> channels{"channels", "cues.wav"};
    const Folder done = Finished(channels, source);
    ASSERT_EQ(done.size(), 3u);  // cues-1.wav and cues-2.wav beside it
    KillEverywhere(channels, source, done);
    const Folder old = With(source, {{"cues-1.wav", {1}}, {"cues-2.wav", {2}}});
    KillEverywhere({"channels", "cues.wav", "--force"}, old, done);
    const Folder monos = {{"a.wav", done.at("cues-1.wav")}, {"b.wav", done.at("cues-2.wav")}};
    const std::vector<std::string> interleave{"interleave", "a.wav", "b.wav", "-o", "ab.wav"};
    const Folder joined = Finished(interleave, monos);
    ASSERT_EQ(joined.at("ab.wav"), source.at("cues.wav"));
    KillEverywhere(interleave, monos, joined);
}

}  // namespace
