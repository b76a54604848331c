#pragma once
// The names the program keeps for itself in any folder it writes in: the journal of a run
// (".<name>.mcjournal", or ".mc-<16 hex>.mcjournal" when the name leaves no room) and the
// temporary names of outputs and second names (".<name>.<6 hex>", or ".mc-<6 hex>"). No output
// may take one of them, and a journal may give only these for what it creates, so that nothing
// a run leaves behind can be mistaken for a user's file, or a user's file for it. Any thread.
#include <string>

// The journal's name for the file named `fileName` (one name, no folder).
std::string JournalNameOf(const std::string& fileName);
// A new random temporary name for the output named `finalName` in `folder` (FolderOf form: ""
// or ending in '/'), short enough for one name and a path buffer. Nothing is created.
std::string NewTemporaryName(const std::string& folder, const std::string& finalName);
// 1 when `name` has a form NewTemporaryName gives for `finalName`.
bool IsTemporaryNameFor(const std::string& name, const std::string& finalName);
// 1 when `name` (one name, no folder) has the form of a journal's or a temporary's name.
bool IsReservedName(const std::string& name);
// 1 when `name` is one plain name: not empty, not "." or "..", without '/' or NUL.
bool IsSingleName(const std::string& name);
