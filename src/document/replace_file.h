// A file written by replacement: the bytes go to a new file in the target's
// folder, and Close flushes it and renames it over the target, so the old
// file stays whole until the new one is complete. Abort (or a failed Close)
// removes the new file and leaves the target as it was.
//
// The target keeps its permissions; a symbolic link is kept and the file it
// points to is replaced. A read-only target, a target another program holds
// locked, or a folder where no file can be made is refused by Open, before
// anything on disk changes. A target that is not a regular file (a device,
// a pipe) is written in place.
#pragma once
#include <string>

#include "framework/file.h"

class CReplaceFile : public CFile {
public:
    CReplaceFile() = default;
    ~CReplaceFile() override;

    // nOpenFlags are those of a create (modeCreate + modeReadWrite + a share
    // mode); path may be a new file.
    BOOL Open(const std::string& path, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Flushes, closes and renames the new file over the target; throws
    // CFileException on failure (the target then stays as it was).
    void Close() override;
    void Abort() override;

    // The file that is replaced (links followed), and the new file while open.
    const std::string& GetTargetPath() const { return m_strTarget; }
    const std::string& GetTempPath() const { return m_strTemp; }

private:
    void ReleaseTargetLock();

    std::string m_strTarget;
    std::string m_strTemp;
    int m_hTargetLock = hFileNull;
};
