#include "meta/XmlElements.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// Past the tag that opens at `at`, its quoted values passed over; kNone when it does not close.
size_t TagEnd(std::string_view text, size_t at) {
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return kNone;
}

// Past what opens at `at` when it is markup that holds no element (a comment, a CDATA section,
// a processing instruction, a declaration); `at` itself when it is a tag.
size_t PastNonElement(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    const auto past = [&](std::string_view close) {
        const size_t found = text.find(close, at);
        return found == kNone ? kNone : found + close.size();
    };
    if (rest.starts_with("<!--")) return past("-->");
    if (rest.starts_with("<![CDATA[")) return past("]]>");
    if (rest.starts_with("<?")) return past("?>");
    if (rest.starts_with("<!")) return TagEnd(text, at);
    return at;
}

bool EmptyElementTag(std::string_view text, size_t tagEnd) { return text[tagEnd - 2] == '/'; }

}  // namespace

std::optional<ElementBytes> ElementAt(std::string_view text, size_t begin) {
    if (begin + 1 >= text.size() || text[begin] != '<' || PastNonElement(text, begin) != begin ||
        text[begin + 1] == '/')
        return std::nullopt;
    const size_t startEnd = TagEnd(text, begin);
    if (startEnd == kNone) return std::nullopt;
    if (EmptyElementTag(text, startEnd)) return ElementBytes{begin, startEnd, startEnd, startEnd};
    int depth = 1;
    for (size_t at = text.find('<', startEnd); at != kNone; at = text.find('<', at)) {
        const size_t past = PastNonElement(text, at);
        if (past == kNone) return std::nullopt;
        if (past != at) {
            at = past;
            continue;
        }
        const size_t tagEnd = TagEnd(text, at);
        if (tagEnd == kNone) return std::nullopt;
        if (text[at + 1] == '/') {
            if (--depth == 0) return ElementBytes{begin, startEnd, at, tagEnd};
        } else if (!EmptyElementTag(text, tagEnd)) {
            ++depth;
        }
        at = tagEnd;
    }
    return std::nullopt;
}

size_t WhiteSpaceBefore(std::string_view text, size_t at, size_t floor) {
    while (at > floor && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n' ||
                          text[at - 1] == '\r'))
        --at;
    return at;
}
