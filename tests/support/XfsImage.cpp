#include "tests/support/XfsImage.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/RiffBuilder.h"

XfsImage::XfsImage() {
    if (geteuid() != 0) {
        note_ = "needs root to mount a loop device";
        return;
    }
    TempDir dir;
    const std::string image = dir.File("xfs.img"), mount = dir.File("mnt");
    const std::string make = "truncate -s 320M '" + image +
                             "' && mkfs.xfs -q -m reflink=1 -b size=" +
                             std::to_string(kBlockBytes) + " '" + image + "' 2>&1 && mkdir '" + mount +
                             "' && mount -o loop,allocsize=4k '" + image + "' '" + mount + "' 2>&1";
    if (std::system(make.c_str()) != 0) {
        note_ = "could not make and loop-mount an XFS image (mkfs.xfs, loop devices)";
        return;
    }
    root_ = open(mount.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (umount2(mount.c_str(), MNT_DETACH) != 0 && root_ >= 0) {
        close(root_);
        root_ = -1;
    }
    if (root_ < 0) note_ = "could not detach the XFS mount";
}

XfsImage::~XfsImage() {
    if (root_ >= 0) close(root_);
}

std::string XfsImage::Path(const std::string& name) const {
    return "/proc/self/fd/" + std::to_string(root_) + "/" + name;
}

uint64_t XfsImage::FreeBytes() const {
    struct statvfs fs {};
    syncfs(root_);
    return fstatvfs(root_, &fs) == 0 ? uint64_t(fs.f_bavail) * fs.f_frsize : 0;
}

const XfsImage& SharedXfsImage() {
    static const std::unique_ptr<XfsImage> image = std::make_unique<XfsImage>();
    return *image;
}
