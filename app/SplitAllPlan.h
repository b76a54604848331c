#pragma once
// What "Split all" writes: the document's parts at the list's points, named as the command
// line's split names them, and the checks made before anything is written. No Qt; the dialog
// asks and tells. UI thread.
#include <string>
#include <string_view>
#include <vector>

#include "points/NamedParts.h"
#include "write/BatchWrite.h"

struct Session;

// The whole name template of a name as typed: ".wav" after it unless it ends so (in any case).
std::string NameTemplateOf(std::string_view typed);

// The parts of the document cut at the list's points, named by `nameTemplate` (whole).
std::vector<NamedPart> SplitAllParts(const Session& s, std::string_view nameTemplate);

struct SplitAllRequest {
    std::string folder;     // where the parts go
    std::string name;       // the name as typed
    std::vector<bool> kept; // one a part: whether it is written
    bool overwrite = false; // an existing file may be replaced
};

enum class SplitAllRefusal {
    None,
    NoPoints,       // the list has no point inside the file
    BadTemplate,    // a field the names do not know, or a folder in the name
    FolderMissing,  // the folder does not exist (path: the folder)
    NoPartChosen,
    PathTooLong,    // (path: the part's)
    IsSource,       // a part would be the source itself (path: the part's)
    SameName,       // two parts would have one name (path: the second)
    Exists,         // a file has a part's name and overwriting was not chosen (path: the file)
};

struct SplitAllCheck {
    SplitAllRefusal refusal = SplitAllRefusal::None;
    std::string path;              // what the refusal is about
    std::vector<PartSpec> parts;   // with no refusal: the parts to write, in order
};

// Checks `request` against the open document and its list, in the order above.
SplitAllCheck CheckSplitAll(const Session& s, const SplitAllRequest& request);
