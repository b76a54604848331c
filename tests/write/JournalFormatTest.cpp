// The journal's bytes: a batch of any size written and read back a piece at a time, and the
// fields past their bounds refused by the writer and read as torn, without a read of their size.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/File.h"
#include "write/JournalFormat.h"

namespace {

// A placement of `parts` parts with names of 255 bytes, in a folder whose path is 4,095 bytes.
InPlaceRecord LongPlacement(size_t parts) {
    InPlaceRecord r;
    r.kind = ChangeKind::Place;
    r.folders.push_back({"/" + std::string(4094, 'f'), 7, 9});
    for (size_t i = 0; i < parts; ++i) {
        std::string name = std::to_string(i) + ".wav";
        name = std::string(255 - name.size(), 'n') + name;
        r.parts.push_back({{1, ".mc-" + std::to_string(100000 + i)}, name, 0, 0});
    }
    return r;
}

// Reads `bytes` back through ReadJournalBytes, a piece at a time; *largest gets the largest.
Decoded ReadBack(const std::vector<uint8_t>& bytes, InPlaceRecord* record, JournalState* state,
                 size_t* largest) {
    uint8_t header[kJournalHeaderBytes] = {};
    std::memcpy(header, bytes.data(), std::min<size_t>(bytes.size(), kJournalHeaderBytes));
    size_t at = kJournalHeaderBytes;
    *largest = 0;
    const auto next = [&](uint8_t* to, size_t count) {
        *largest = std::max(*largest, count);
        if (count > bytes.size() - at) return false;
        std::memcpy(to, bytes.data() + at, count);
        at += count;
        return true;
    };
    return ReadJournalBytes(header, bytes.size(), next, record, state);
}

TEST(JournalFormat, HoldsABatchOfAHundredThousandLongNamesInPieces) {
    const InPlaceRecord written = LongPlacement(100000);
    std::vector<uint8_t> bytes;
    size_t largestWrite = 0;
    ASSERT_TRUE(WriteJournalTo(written, JournalState::Committed,
                               [&](uint64_t at, const uint8_t* from, size_t count) {
                                   largestWrite = std::max(largestWrite, count);
                                   bytes.resize(std::max<size_t>(bytes.size(), at + count));
                                   std::memcpy(bytes.data() + at, from, count);
                                   return true;
                               }));
    EXPECT_GT(bytes.size(), size_t{16} << 20);
    EXPECT_LE(largestWrite, size_t{1} << 21);

    InPlaceRecord read;
    JournalState state{};
    size_t largestRead = 0;
    ASSERT_EQ(ReadBack(bytes, &read, &state, &largestRead), Decoded::Whole);
    EXPECT_LE(largestRead, size_t{1} << 20);
    EXPECT_EQ(state, JournalState::Committed);
    EXPECT_EQ(read.folders.at(0).path, written.folders[0].path);
    ASSERT_EQ(read.parts.size(), written.parts.size());
    for (size_t i : {size_t{0}, size_t{54321}, size_t{99999}}) {
        EXPECT_EQ(read.parts[i].finalName, written.parts[i].finalName);
        EXPECT_EQ(read.parts[i].temporary.name, written.parts[i].temporary.name);
    }
    // Cut short anywhere, or with a byte changed, it is torn.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t{kJournalHeaderBytes + 3}}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_EQ(ReadBack(shorter, &read, &state, &largestRead), Decoded::Torn) << cut;
    }
    bytes[bytes.size() / 3] ^= 1;
    EXPECT_EQ(ReadBack(bytes, &read, &state, &largestRead), Decoded::Torn);
}

TEST(JournalFormat, RefusesToWriteANameOrFolderPastWhatItHolds) {
    struct Case {
        const char* name;
        void (*change)(InPlaceRecord&);
    };
    const Case cases[] = {
        {"name of 256 bytes", [](InPlaceRecord& r) { r.parts[0].finalName.append(1, 'x'); }},
        {"folder of 4,096 bytes", [](InPlaceRecord& r) { r.folders[0].path.append(1, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InPlaceRecord r = LongPlacement(1);
        c.change(r);
        bool wrote = false;
        RecordFileError(0);
        EXPECT_FALSE(WriteJournalTo(r, JournalState::Staging, [&](uint64_t, const uint8_t*, size_t) {
            return wrote = true;
        }));
        EXPECT_EQ(LastFileError(), ENAMETOOLONG);
        EXPECT_FALSE(wrote);
    }
}

// A whole journal (its size and checksum right) whose first name claims `length` bytes, with
// `given` of them there.
std::vector<uint8_t> WithFirstNameOf(uint32_t length, size_t given) {
    std::vector<uint8_t> body = {uint8_t(ChangeKind::Place), 0, 0, 0};
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(length >> (8 * i)));
    body.insert(body.end(), given, 'a');
    body.resize(body.size() + 172, 0);  // the rest of the record, all zero: no parts
    std::vector<uint8_t> bytes = EncodeJournal(LongPlacement(1), JournalState::Staging);
    bytes.resize(kJournalHeaderBytes);
    for (int i = 0; i < 4; ++i) bytes[kJournalStateAt + 4 + i] = uint8_t(body.size() >> (8 * i));
    const uint64_t checksum = XXH64(body.data(), body.size(), 0);
    for (int i = 0; i < 8; ++i) bytes[16 + i] = uint8_t(checksum >> (8 * i));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST(JournalFormat, ReadsAFieldPastItsBoundAsTornWithoutReadingIt) {
    for (const auto& [length, given] : {std::pair{300u, size_t{300}}, {0xFFFFFFFFu, size_t{0}}}) {
        SCOPED_TRACE(length);
        InPlaceRecord read;
        JournalState state{};
        size_t largest = 0;
        EXPECT_EQ(ReadBack(WithFirstNameOf(length, given), &read, &state, &largest),
                  Decoded::Torn);
        EXPECT_LE(largest, 1000u);
    }
    // The same journal with a name in bounds reads whole: the crafting is right.
    InPlaceRecord read;
    JournalState state{};
    size_t largest = 0;
    EXPECT_EQ(ReadBack(WithFirstNameOf(255, 255), &read, &state, &largest), Decoded::Whole);
}

}  // namespace
