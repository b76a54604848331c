#include "points/NamedParts.h"

#include <filesystem>

#include "points/PartNames.h"

namespace {

std::string LabelOf(const std::vector<CutPoint>& points, uint64_t firstFrame,
                    const std::map<uint64_t, std::string>* cueLabels) {
    std::string label = LabelAt(points, firstFrame);
    if (label.empty() && cueLabels) {
        const auto cue = cueLabels->find(firstFrame);
        if (cue != cueLabels->end()) label = cue->second;
    }
    return SafeLabel(label);
}

}  // namespace

std::vector<NamedPart> NamedParts(const std::vector<CutPoint>& points, uint64_t frames,
                                  const PartNaming& naming) {
    std::vector<NamedPart> parts;
    uint64_t first = 0;
    for (uint64_t cut : CutFrames(points, frames)) {
        parts.push_back({first, cut, {}, {}});
        first = cut;
    }
    parts.push_back({first, frames, {}, {}});

    std::vector<std::string> labels;
    for (const NamedPart& part : parts)
        labels.push_back(LabelOf(points, part.firstFrame, naming.cueLabels));
    NumberRepeatedLabels(labels);
    const std::string stem = std::filesystem::path(naming.sourcePath).stem().string();
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].label = labels[i];
        const PartNameFields fields{.stem = stem,
                                    .number = i + 1,
                                    .partCount = parts.size(),
                                    .label = labels[i],
                                    .firstFrame = parts[i].firstFrame,
                                    .rate = naming.rate};
        parts[i].name = PartName(naming.nameTemplate, fields);
    }
    return parts;
}
