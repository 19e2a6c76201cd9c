// What identifies the state of a file on disk: its device and inode, size
// and modification time. The document keeps the stamp of the file it opened
// or last saved, so that Save can tell when another program has changed or
// replaced the file since.
#pragma once
#include <cstdint>
#include <string>

struct CFileStamp {
    bool bKnown = false;  // false: no file was stamped (or it could not be read)
    std::uint64_t qwDevice = 0;
    std::uint64_t qwInode = 0;
    std::uint64_t qwSize = 0;
    std::int64_t nMTimeSec = 0;
    std::int64_t nMTimeNsec = 0;

    // The stamp of the file at path now; not known when it does not exist
    // or cannot be examined.
    static CFileStamp Of(const std::string& path);
    bool operator==(const CFileStamp&) const = default;
};
