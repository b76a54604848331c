#pragma once
// A small XFS filesystem with reflink (4 KiB blocks), made for the test process that asks for it.
// Right after mounting, the mount is detached from the tree and reached only through a
// descriptor of its root, so the kernel takes it down, frees the loop device and the deleted
// image when the process ends, however it ends: no run leaves a mount behind, and parallel runs
// never meet. Needs root, mkfs.xfs and loop devices; Note() says why when it is not Ready().
#include <cstdint>
#include <memory>
#include <string>

class XfsImage {
public:
    static constexpr uint64_t kBlockBytes = 4096;
    XfsImage();
    ~XfsImage();
    XfsImage(const XfsImage&) = delete;
    XfsImage& operator=(const XfsImage&) = delete;
    bool Ready() const { return root_ >= 0; }
    const std::string& Note() const { return note_; }
    // A path to `name` in the image, for this process only.
    std::string Path(const std::string& name) const;
    // Bytes free for files, after syncing the filesystem.
    uint64_t FreeBytes() const;

private:
    int root_ = -1;
    std::string note_;
};

// One image for a test program, made on first use and kept until the program ends.
const XfsImage& SharedXfsImage();
