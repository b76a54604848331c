#pragma once
// Where an element of a well-formed XML text lies in its bytes, so that a fix-up can rewrite one
// element and keep every other byte as it was (a parser that writes the document out again
// would change quotes, entities and white space). The caller has parsed the text and knows
// where the element starts (pugixml's offset_debug). Pure; safe on any thread.
#include <cstddef>
#include <optional>
#include <string_view>

struct ElementBytes {
    size_t begin = 0;         // its '<'
    size_t contentBegin = 0;  // past its start tag
    size_t contentEnd = 0;    // at its end tag's '<' (= contentBegin for an empty-element tag)
    size_t end = 0;           // past its end tag
};

// The element whose start tag opens at `begin` (a '<' followed by a name). Comments, CDATA
// sections, processing instructions and quoted attribute values inside it are passed over
// whole. Nothing when the text there is no complete element.
std::optional<ElementBytes> ElementAt(std::string_view text, size_t begin);

// Where the white space just before `at` starts, going back no further than `floor`.
size_t WhiteSpaceBefore(std::string_view text, size_t at, size_t floor);
