#include "write/OutputHeader.h"

#include <cstring>

#include "wave/WaveFormat.h"

namespace {


void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}
void Put64(std::vector<uint8_t>& bytes, uint64_t value) {
    Put32(bytes, uint32_t(value));
    Put32(bytes, uint32_t(value >> 32));
}
void PutId(std::vector<uint8_t>& bytes, const char* id) { bytes.insert(bytes.end(), id, id + 4); }

HeaderPatch Patch(uint64_t at) { return HeaderPatch{at, {}}; }

// The three 64-bit values of a ds64 body.
std::vector<uint8_t> Ds64Values(const OutputLayout& layout, uint16_t blockAlign) {
    std::vector<uint8_t> bytes;
    Put64(bytes, layout.Total() - 8);
    Put64(bytes, layout.dataBytes);
    Put64(bytes, blockAlign ? layout.dataBytes / blockAlign : 0);
    return bytes;
}

bool LeadIs(const InputFacts& source, const char* id) {
    return std::memcmp(source.leadId, id, 4) == 0;
}

// "RIFF" and the real size, the ds64 (if any) renamed JUNK with its body zeroed.
void PlanRiff(const InputFacts& source, OutputHeader* h) {
    HeaderPatch magic = Patch(0);
    PutId(magic.bytes, "RIFF");
    Put32(magic.bytes, uint32_t(h->layout.Total() - 8));
    h->patches.push_back(magic);
    if (source.container != Container::Riff) {
        HeaderPatch junk = Patch(12);
        PutId(junk.bytes, "JUNK");
        h->patches.push_back(junk);
        h->patches.push_back(HeaderPatch{20, std::vector<uint8_t>(source.leadBody, 0)});
    }
    HeaderPatch data = Patch(h->layout.dataOffset - 4);
    Put32(data.bytes, uint32_t(h->layout.dataBytes));
    h->patches.push_back(data);
}

// The magic with 0xFFFFFFFF, the 64-bit values in the ds64 chunk, 0xFFFFFFFF in the data size.
void PlanRf64(const InputFacts& source, bool insert, OutputHeader* h) {
    HeaderPatch magic = Patch(0);
    PutId(magic.bytes, source.container == Container::Bw64 ? "BW64" : "RF64");
    Put32(magic.bytes, kSizeInDs64);
    h->patches.push_back(magic);
    const std::vector<uint8_t> values = Ds64Values(h->layout, source.format.nBlockAlign);
    if (source.container != Container::Riff) {
        h->patches.push_back(HeaderPatch{20, values});  // the source's table stays
    } else {
        // A new chunk, or a leading JUNK renamed in place with its size and the rest of its
        // body kept.
        HeaderPatch ds64 = Patch(12);
        PutId(ds64.bytes, "ds64");
        if (insert) Put32(ds64.bytes, uint32_t(kDs64FixedBytes));
        HeaderPatch body = Patch(20);
        body.bytes = values;
        Put32(body.bytes, 0);  // no table
        if (insert) {
            ds64.bytes.insert(ds64.bytes.end(), body.bytes.begin(), body.bytes.end());
            h->patches.push_back(ds64);
        } else {
            h->patches.push_back(ds64);
            h->patches.push_back(body);
        }
    }
    HeaderPatch data = Patch(h->layout.dataOffset - 4);
    Put32(data.bytes, kSizeInDs64);
    h->patches.push_back(data);
}

// 1 when an output of this layout needs no 64-bit size.
bool FitsIn32Bits(const OutputLayout& layout) {
    return layout.dataBytes <= 0xFFFFFFFFu && layout.Total() - 8 <= 0xFFFFFFFFu;
}

}  // namespace

OutputHeader PlanOutputHeader(const InputFacts& source, uint64_t dataBytes) {
    OutputHeader h;
    h.layout = OutputLayout{source.dataOffset, dataBytes, source.TrailingBytes()};
    if (FitsIn32Bits(h.layout)) {
        PlanRiff(source, &h);
        return h;
    }
    h.container = source.container == Container::Bw64 ? Container::Bw64 : Container::Rf64;
    const bool reusable = source.container != Container::Riff ||
                          (LeadIs(source, "JUNK") && source.leadBody >= kDs64FixedBytes);
    if (!reusable) {
        h.shift = kInsertedDs64Bytes;
        h.layout.dataOffset += h.shift;
    }
    PlanRf64(source, !reusable, &h);
    return h;
}

int ReadPatchedBytes(const File& file, const std::vector<HeaderPatch>& patches,
                     std::vector<HeaderPatch>* before) {
    before->clear();
    for (const HeaderPatch& patch : patches) {
        HeaderPatch old{patch.at, std::vector<uint8_t>(patch.bytes.size())};
        if (!old.bytes.empty() &&
            !file.ReadAt(old.at, old.bytes.data(), uint32_t(old.bytes.size())))
            return 0;
        before->push_back(std::move(old));
    }
    return 1;
}

int WritePadAndHeader(File& out, const OutputLayout& layout,
                      const std::vector<HeaderPatch>& patches) {
    const uint8_t zero = 0;
    if (layout.dataBytes % 2 == 1 && !out.WriteAt(layout.DataEnd(), &zero, 1)) return 0;
    for (const HeaderPatch& patch : patches) {
        if (!patch.bytes.empty() &&
            !out.WriteAt(patch.at, patch.bytes.data(), uint32_t(patch.bytes.size())))
            return 0;
    }
    return 1;
}
