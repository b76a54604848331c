#include "wave/FormatLine.h"

#include <cstdio>

std::string FormatLineText(const SampleFormat& format) {
    static const char* const words[] = {"none", "mono", "stereo"};
    const char* floatWord = format.encoding == SampleEncoding::Float ? " float" : "";
    const unsigned rate = format.rate, bits = format.validBits, channels = format.channels;
    char text[64];
    if (channels < 3)
        std::snprintf(text, sizeof text, "%uHz %ubit%s %s", rate, bits, floatWord,
                      words[channels]);
    else
        std::snprintf(text, sizeof text, "%uHz %ubit%s %u ch", rate, bits, floatWord, channels);
    return text;
}
