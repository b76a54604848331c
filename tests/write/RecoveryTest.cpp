// What the recovery does with what it finds beside a file: nothing; a journal it may not act on
// (left, every byte of the folder as it was); the journal of a run still in progress; and the
// journals of this program's own runs, finished or undone, in the folder they are in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/CraftedJournals.h"
#include "tests/write/WriterTestSupport.h"
#include "write/InPlaceChange.h"
#include "write/JournalFormat.h"

namespace {

namespace fs = std::filesystem;

void WriteJournal(const std::string& path, const InPlaceRecord& record, JournalState state) {
    ASSERT_TRUE(WriteFileBytes(path, EncodeJournal(record, state)));
    chmod(path.c_str(), 0600);
}

TEST(Recovery, WithoutAJournalNothingHappens) {
    CraftedFolder f;
    const auto before = FolderSnapshot(f.dir.Path());
    EXPECT_EQ(RecoverInterruptedWrite(f.song.c_str()).result, Recovery::NothingToDo);
    EXPECT_EQ(RecoverInterruptedWrite((f.in + "/missing.wav").c_str()).result,
              Recovery::NothingToDo);
    EXPECT_EQ(FolderSnapshot(f.dir.Path()), before);
}

TEST(Recovery, LeavesEveryJournalItMayNotActOnAndEveryFileAsItWas) {
    for (const CraftedCase& c : CraftedJournalCases()) {
        SCOPED_TRACE(c.name);
        CraftedFolder f;
        c.craft(f);
        const auto before = FolderSnapshot(f.dir.Path());
        const RecoveryReport report = RecoverInterruptedWrite(f.song.c_str());
        EXPECT_EQ(report.result, c.found);
        EXPECT_EQ(report.journalPath, f.journal);
        EXPECT_NE(report.finding.fault, JournalFault::None);
        EXPECT_TRUE(RecoverFolder(f.in).empty());
        EXPECT_EQ(FolderSnapshot(f.dir.Path()), before);
    }
}

// A cut this program journaled, killed once committed: finished, the journal gone.
TEST(Recovery, FinishesACutItJournaled) {
    CraftedFolder f;
    const std::vector<uint8_t> song = ReadFileBytes(f.song);
    ASSERT_TRUE(WriteFileBytes(f.journal, GenuineCutJournal(f.song, 1000, JournalState::Saved)));
    chmod(f.journal.c_str(), 0600);
    EXPECT_EQ(RecoverInterruptedWrite(f.song.c_str()).result, Recovery::Finished);
    const std::vector<uint8_t> cut = RiffBuilder()
                                         .Format(1, 2, 1000, 16)
                                         .Data(Slice(song, 44, 44 + 4000))
                                         .Chunk("LIST", {'I', 'N', 'F', 'O'})
                                         .Bytes();
    EXPECT_EQ(ReadFileBytes(f.song), cut);
    EXPECT_FALSE(PathExists(f.journal.c_str()));
}

// While another process holds the journal, its run may still be at work: the recovery leaves
// it and says so; once the journal is free, it acts on it.
TEST(Recovery, LeavesTheJournalOfARunInProgress) {
    CraftedFolder f;
    ASSERT_TRUE(WriteFileBytes(f.journal, GenuineCutJournal(f.song, 1000, JournalState::Staging)));
    chmod(f.journal.c_str(), 0600);
    {
        ForeignLock lock(f.journal);
        ASSERT_TRUE(lock.Held());
        const auto before = FolderSnapshot(f.dir.Path());
        const RecoveryReport report = RecoverInterruptedWrite(f.song.c_str());
        EXPECT_EQ(report.result, Recovery::InUse);
        EXPECT_TRUE(report.Blocks());
        EXPECT_EQ(FolderSnapshot(f.dir.Path()), before);
    }
    EXPECT_EQ(RecoverInterruptedWrite(f.song.c_str()).result, Recovery::Undone);
    EXPECT_FALSE(PathExists(f.journal.c_str()));
}

// A placement of many parts beside the first: `placed` of them took their names before the
// kill, the rest are under their temporary names.
struct Placement {
    TempDir dir;
    InPlaceRecord record;
    std::string journal = dir.File(".part100.wav.mcjournal");
    explicit Placement(int parts, int placed) {
        record.kind = ChangeKind::Place;
        for (int i = 0; i < parts; ++i) {
            const std::string name = "part" + std::to_string(100 + i) + ".wav";
            const std::string temporary = "." + name + ".a0b1c" + std::to_string(i % 10);
            record.parts.push_back(JournalPart{{0, temporary}, name, 0, 0});
            EXPECT_TRUE(WriteFileBytes(dir.File(i < placed ? name : temporary), Bytes(i)));
        }
        EXPECT_TRUE(WriteFileBytes(dir.File("song.wav"), {1, 2, 3}));
    }
    static std::vector<uint8_t> Bytes(int i) { return SeededBytes(uint32_t(i), 64); }
    std::vector<std::string> Finished() const {
        std::vector<std::string> names;
        for (const JournalPart& part : record.parts) names.push_back(part.finalName);
        names.push_back("song.wav");
        return names;
    }
};

// Committed, every remaining part takes its name, from the journal's own name or from any file
// of its folder; a second look finds nothing to do.
TEST(Recovery, FinishesACommittedPlacementFromAnyFileOfItsFolder) {
    Placement p(100, 50);
    WriteJournal(p.journal, p.record, JournalState::Committed);
    EXPECT_EQ(RecoverInterruptedWrite(p.dir.File("song.wav").c_str()).result,
              Recovery::NothingToDo);
    EXPECT_EQ(ListFolder(p.dir.Path()), p.Finished());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ReadFileBytes(p.dir.File(p.record.parts[i].finalName)), Placement::Bytes(i));
    EXPECT_EQ(RecoverInterruptedWrite(p.dir.File("part100.wav").c_str()).result,
              Recovery::NothingToDo);
}

// Still staging, the parts go; a part whose final name another file took since stops it.
TEST(Recovery, UndoesAStagingPlacementAndStopsAtANameTakenSince) {
    Placement staging(3, 0);
    WriteJournal(staging.journal, staging.record, JournalState::Staging);
    EXPECT_EQ(RecoverInterruptedWrite(staging.dir.File("part100.wav").c_str()).result,
              Recovery::Undone);
    EXPECT_EQ(ListFolder(staging.dir.Path()), std::vector<std::string>{"song.wav"});

    Placement taken(3, 0);
    WriteJournal(taken.journal, taken.record, JournalState::Committed);
    ASSERT_TRUE(WriteFileBytes(taken.dir.File("part100.wav"), {'m', 'i', 'n', 'e'}));
    const auto before = FolderSnapshot(taken.dir.Path());
    const RecoveryReport report = RecoverInterruptedWrite(taken.dir.File("part100.wav").c_str());
    EXPECT_EQ(report.result, Recovery::Stale);
    EXPECT_EQ(report.finding.fault, JournalFault::NameTaken);
    EXPECT_EQ(FolderSnapshot(taken.dir.Path()), before);
}

// Names are relative to the journal's folder: a copy of the folder is recovered in the copy,
// and the original stays as it was.
TEST(Recovery, ACopiedFolderIsRecoveredInTheCopy) {
    Placement p(3, 1);
    WriteJournal(p.journal, p.record, JournalState::Committed);
    TempDir copies;
    const std::string copy = copies.File("copy");
    fs::copy(p.dir.Path(), copy, fs::copy_options::recursive);
    const auto original = FolderSnapshot(p.dir.Path());
    EXPECT_EQ(RecoverInterruptedWrite((copy + "/part100.wav").c_str()).result,
              Recovery::Finished);
    EXPECT_EQ(ListFolder(copy), p.Finished());
    EXPECT_EQ(FolderSnapshot(p.dir.Path()), original);
}

}  // namespace
