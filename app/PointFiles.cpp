#include "app/PointFiles.h"

#include <algorithm>
#include <cctype>

#include "write/JournaledRun.h"

namespace {

bool EndsWith(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                      [](char lower, char c) { return std::tolower(uint8_t(c)) == lower; });
}

}  // namespace

TextFileRead ReadTextFile(const char* path, std::string* text) {
    File file = File::OpenShared(path);
    uint64_t size = 0;
    if (!file.IsOpen() || !file.Size(&size)) return TextFileRead::CannotOpen;
    if (size > kMostPointFileBytes) return TextFileRead::TooLarge;
    text->assign(size, '\0');
    if (size > 0 && !file.ReadAt(0, text->data(), uint32_t(size))) return TextFileRead::ReadFailed;
    return TextFileRead::Read;
}

int WriteTextFile(const char* path, std::string_view text) {
    return WriteFreshOutput(path, [&](File& out) {
               return out.Write(text.data(), uint32_t(text.size())) ? Outcome(WriteResult::Written)
                                                                    : OutputFailure(path);
           }).Ok();
}

ImportedPoints ImportPoints(std::string_view fileName, std::string_view text, uint32_t rate,
                            uint64_t frames) {
    ImportedPoints imported;
    imported.format = ResolvePointFormat(PointFormat::Auto, fileName, text);
    imported.read = ReadPoints(imported.format, text, rate);
    if (const CutPoint* past = FirstPastEnd(imported.read.points, frames)) imported.pastEnd = *past;
    return imported;
}

PointFormat ExportFormatOf(std::string_view fileName) {
    if (EndsWith(fileName, ".cue")) return PointFormat::Cue;
    if (EndsWith(fileName, ".txt")) return PointFormat::Labels;
    return PointFormat::Text;
}

std::string ExportPoints(const CutList& list, std::string_view fileName, uint32_t rate,
                         std::string_view waveName, std::vector<RoundedPoint>* rounded) {
    return WritePoints(ExportFormatOf(fileName), list.points, rate, waveName, rounded);
}
