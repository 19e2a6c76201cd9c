// A file over a POSIX descriptor. Open reports failure through its return
// value (and the optional exception object); every other operation throws a
// CFileException on failure, except Abort, which closes quietly.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/types.h"

class CFileException;

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,   // no other program may open the file
        shareDenyWrite = 0x0020,   // no other program may write it
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,       // create, or truncate an existing file
        modeNoTruncate = 0x2000,   // with modeCreate: keep an existing file's bytes
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Closes the file quietly when it is still open.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens path with the flags. On failure returns FALSE and, when pError is
    // given, fills it with the cause, the errno value and the path.
    virtual BOOL Open(const std::string& path, UINT nOpenFlags, CFileException* pError = nullptr);

    // Moves the file position; returns the new position from the start.
    virtual std::uint64_t Seek(std::int64_t lOff, UINT nFrom);
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }

    // Reads up to nCount bytes; returns how many came (0 at the end).
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes, looping over short writes.
    virtual void Write(const void* lpBuf, UINT nCount);
    // Forces the written bytes to the disk (fsync).
    virtual void Flush();
    // Closes the file; throws when the system reports an error.
    virtual void Close();
    // Closes the file without throwing.
    virtual void Abort();

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    const std::string& GetFilePath() const { return m_strFileName; }

    int m_hFile = hFileNull;

protected:
    std::string m_strFileName;
};
