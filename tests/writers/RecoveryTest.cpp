// What the recovery does with what it finds beside a file: nothing, a journal cut short while
// it was written, the journal of a change that another process is still making, or that of a
// split whose parts were being renamed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/writers/WriterTestSupport.h"
#include "wave/InPlaceChange.h"

namespace {

struct RecoveryFixture {
    TempDir dir;
    std::string path = dir.File("song.wav");
    std::vector<uint8_t> bytes = MakeSource({2, 16, false}, 300).Bytes();  // data at byte 44
    RecoveryFixture() { EXPECT_TRUE(WriteFileBytes(path, bytes)); }
    std::string Journal() const { return JournalPathOf(path); }
};

TEST(Recovery, WithoutAJournalNothingHappens) {
    RecoveryFixture f;
    EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::NothingToDo);
    EXPECT_EQ(RecoverInterruptedWrite(f.dir.File("missing.wav").c_str()), Recovery::NothingToDo);
    EXPECT_EQ(ReadFileBytes(f.path), f.bytes);
}

// A journal that does not check out was cut short before the file was touched: it goes, the
// file stays as it is.
TEST(Recovery, TornJournalIsRemovedAndTheFileLeftAlone) {
    const std::vector<std::vector<uint8_t>> torn = {
        {}, {'M', 'C', 'J'}, std::vector<uint8_t>(24, 0), SeededBytes(4, 300)};
    for (const auto& journal : torn) {
        SCOPED_TRACE(journal.size());
        RecoveryFixture f;
        ASSERT_TRUE(WriteFileBytes(f.Journal(), journal));
        EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::Undone);
        EXPECT_EQ(ListFolder(f.dir.Path()), std::vector<std::string>{"song.wav"});
        EXPECT_EQ(ReadFileBytes(f.path), f.bytes);
    }
}

// While another process holds the file, its journal may belong to a change still under way:
// the recovery leaves it and says so; once the file is free, it undoes the change.
TEST(Recovery, LeavesTheJournalOfAFileInUse) {
    RecoveryFixture f;
    InPlaceRecord r;
    FileStamp stamp;
    ASSERT_EQ(StampOfPath(f.path.c_str(), &stamp), 1);
    r.kind = ChangeKind::Extend;
    r.device = stamp.device;
    r.inode = stamp.inode;
    r.oldFileSize = f.bytes.size();
    r.newFileSize = f.bytes.size() + 400;
    r.dataOffset = 44;
    r.oldDataSize = 1200;
    r.newDataSize = 1600;
    const auto sizeField = [](uint64_t at, uint32_t value) {
        return HeaderPatch{at, {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                uint8_t(value >> 24)}};
    };
    r.oldHeader = {sizeField(4, uint32_t(f.bytes.size() - 8)), sizeField(40, 1200)};
    r.trailingFrom = r.trailingTo = r.savedAt = f.bytes.size();
    r.filePath = r.finalPath = f.path;
    ASSERT_EQ(WriteJournal(f.Journal(), r, JournalState::Prepared), 1);
    ASSERT_EQ(truncate(f.path.c_str(), off_t(f.bytes.size() + 100)), 0);  // a half-made end
    {
        ForeignLock lock(f.path);
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::Failed);
        EXPECT_TRUE(PathExists(f.Journal().c_str()));
    }
    EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::Undone);
    EXPECT_EQ(ReadFileBytes(f.path), f.bytes);
    EXPECT_EQ(ListFolder(f.dir.Path()), std::vector<std::string>{"song.wav"});
}

// A kill between the renames of a split's parts: the recovery puts every remaining part under
// its name (those placed before the kill stay), removes the second name of a file a part
// replaces, then the journal; many parts, and a second run finds nothing to do.
TEST(Recovery, FinishesThePlacementOfEveryPart) {
    RecoveryFixture f;
    InPlaceRecord r;
    r.kind = ChangeKind::Place;
    r.filePath = f.path;
    constexpr int kParts = 100;
    for (int i = 0; i < kParts; ++i) {
        const std::string name = "part" + std::to_string(100 + i) + ".wav";
        r.parts.emplace_back(f.dir.File("." + name + ".tmp"), f.dir.File(name));
        // The first half took their names before the kill.
        ASSERT_TRUE(WriteFileBytes(i < kParts / 2 ? r.parts.back().second : r.parts.back().first,
                                   SeededBytes(uint32_t(i), 64)));
    }
    r.backups = {f.dir.File(".part199.wav.old")};
    ASSERT_TRUE(WriteFileBytes(r.backups[0], {1, 2, 3}));
    ASSERT_EQ(WriteJournal(f.Journal(), r, JournalState::Prepared), 1);
    EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::Finished);
    EXPECT_EQ(RecoverInterruptedWrite(f.path.c_str()), Recovery::NothingToDo);
    std::vector<std::string> names;
    for (int i = 0; i < kParts; ++i) {
        names.push_back("part" + std::to_string(100 + i) + ".wav");
        EXPECT_EQ(ReadFileBytes(r.parts[i].second), SeededBytes(uint32_t(i), 64)) << i;
    }
    names.push_back("song.wav");
    EXPECT_EQ(ListFolder(f.dir.Path()), names);
    EXPECT_EQ(ReadFileBytes(f.path), f.bytes);
}


// A journal keeps whole paths, so that a recovery run from another working folder (another
// shell, the window started elsewhere) finds the files a change named relatively.
TEST(Recovery, JournalNamesFilesByWholePaths) {
    RecoveryFixture f;
    char* here = getcwd(nullptr, 0);
    ASSERT_NE(here, nullptr);
    ASSERT_EQ(chdir(f.dir.Path().c_str()), 0);
    InPlaceRecord r;
    r.kind = ChangeKind::Cut;
    r.filePath = "song.wav";
    r.finalPath = "take.wav";
    r.parts = {{".take-02.wav.x", "take-02.wav"}};
    const int written = WriteJournal("song.journal", r, JournalState::Prepared);
    ASSERT_EQ(chdir(here), 0);
    free(here);
    ASSERT_EQ(written, 1);
    InPlaceRecord read;
    JournalState state;
    ASSERT_EQ(ReadJournal(f.dir.File("song.journal"), &read, &state), JournalRead::Read);
    EXPECT_EQ(read.filePath, f.dir.File("song.wav"));
    EXPECT_EQ(read.finalPath, f.dir.File("take.wav"));
    ASSERT_EQ(read.parts.size(), 1u);
    EXPECT_EQ(read.parts[0].first, f.dir.File(".take-02.wav.x"));
    EXPECT_EQ(read.parts[0].second, f.dir.File("take-02.wav"));
}

}  // namespace
