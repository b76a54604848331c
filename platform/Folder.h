#pragma once
// A folder held open, so that the names a journal gives are looked at, renamed and removed in
// that very folder, one plain name at a time, never through a symbolic link in the name. Any
// thread; every operation returns 1 on success and 0 on failure (LastFileError() says why).
#include <cstdint>
#include <string>
#include <vector>

// What a name in a folder is, as the name itself (not what a link there points to).
struct NameEntry {
    bool exists = false;
    bool regular = false;  // a regular file, not a link or anything else
    uint32_t owner = 0;
    uint64_t device = 0, inode = 0;
};

class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens the folder at `path` (following links, as any path the user gives).
    static Folder Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    int Identity(uint64_t* device, uint64_t* inode) const;
    // 1 when the name could be looked at (existing or not); with `follow`, what a symbolic link
    // there points to.
    int Look(const std::string& name, NameEntry* entry, bool follow = false) const;
    // Renames `from` in this folder to `to` in `target`, replacing what `to` names.
    int Rename(const std::string& from, const Folder& target, const std::string& to) const;
    int Remove(const std::string& name) const;
    int Sync() const;
    // The names in the folder, "." and ".." left out.
    std::vector<std::string> Names() const;

private:
    int fd_ = -1;
};

// What the last name of `path` is, as Folder::Look looks at it, for a path no folder is held
// open for. 1 when it could be looked at (existing or not).
int LookAtPath(const std::string& path, NameEntry* entry);

// 1 when `name` in `folder` is a regular file of the running user: a name this program may
// rename or remove for a journal of its own.
bool IsOwnFile(const NameEntry& entry);
