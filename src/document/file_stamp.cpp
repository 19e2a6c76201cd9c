/*
 * Fills the stamp from stat, which follows symbolic links, so a link is stamped by its target; a
 * failed stat returns the default, unknown stamp.
 */
#include "document/file_stamp.h"

#include <sys/stat.h>

CFileStamp CFileStamp::Of(const std::string& path) {
    CFileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.bKnown = true;
    stamp.qwDevice = std::uint64_t(st.st_dev);
    stamp.qwInode = std::uint64_t(st.st_ino);
    stamp.qwSize = std::uint64_t(st.st_size);
    stamp.nMTimeSec = std::int64_t(st.st_mtim.tv_sec);
    stamp.nMTimeNsec = std::int64_t(st.st_mtim.tv_nsec);
    return stamp;
}
