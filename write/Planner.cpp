#include "write/Planner.h"

#include "write/MetaPlan.h"
#include "write/SampleAlignment.h"

PlannedOutput PlanOutput(const OutputDraft& described, const PlanEdits& edits) {
    PlannedOutput planned;
    for (bool wide : {false, true}) {
        OutputDraft draft = described;
        FixedChunks fixed;
        if (edits.fixups) {
            fixed = edits.fixups(wide);
            EditChunks(draft, *edits.chunks, fixed);
        }
        planned.aligned = AlignSamples(draft, edits.alignBlock);
        planned.plan = LayOut(draft);
        planned.report = std::move(fixed.report);
        planned.md5.clear();
        for (size_t index : fixed.md5Chunks) planned.md5.push_back(fixed.chunks[index]);
        // Planned again with 64-bit sizes when it needs them, for the values the fix-ups write
        // there (fact): the sizes, and so the layout, stay the same.
        if (!edits.fixups || wide || planned.plan.header.container == Container::Riff) break;
    }
    return planned;
}

void ReportDigest(PlannedOutput& planned, const Md5Digest& digest) {
    for (Chunk& md5 : planned.md5) PutDataDigest(md5, digest, planned.report);
}
