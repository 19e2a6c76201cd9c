// The one way the program writes a file: document Save, UUDECODE To File,
// the settings file and every file vellora-tool writes. Open, Write in any
// number of blocks, then Close to commit or Abort to drop what was written.
//
// What the path names, once symbolic links are followed, decides how:
// - a regular file, or no file yet: the bytes go to an unnamed file in the
//   target's folder (a hidden named one where the file system has no
//   unnamed files); Close flushes it, gives it a name and renames it over
//   the target, then flushes the folder. Mode, owner and group are kept.
// - a regular file that a rename would change (it has other hard links, or
//   its owner or group cannot be given to a new file): Open copies the old
//   bytes to a hidden backup beside it (mode 0600), followed by a record of
//   the target's device and inode and of its size and modification time as
//   the writer last saw them, updated around every write; the target is
//   written in place; Close flushes and removes the backup; Abort, or a
//   failed Close, puts the old bytes back from the backup.
// - a device, a pipe or a socket: written in place, never replaced. A pipe
//   that no program reads is refused at once (ENXIO), never waited on.
// Refused by Open before anything changes: a file whose mode bits let us not
// write it (no write bit at all refuses the superuser too), a folder, a
// folder where no file can be made, a file another program holds locked
// (share modes as CFile's).
//
// After the process is killed at any moment the target holds the old bytes
// or the new ones, except in the in-place case, where the backup holds the
// old ones; the next Open of the same target removes what a dead writer left
// (its named new file; its backup, after putting the old bytes back). Only
// files of the process's own user are touched (the superuser's included:
// another user's file under such a name is left alone), and a backup goes
// back only into the file it was made for while that file holds exactly
// what the dead writer left; otherwise it is renamed "kept-" and a line on
// standard error says where, so that newer bytes are never overwritten.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "framework/files/file.h"

// What a backup records after the old bytes it holds: the file it was made
// for and what its writer last saw of that file (save_file.cpp).
struct CBackupRecord {
    std::uint64_t dev = 0, ino = 0;
    std::uint64_t oldSize = 0;
    std::uint32_t state = 0;     // untouched, writing, written
    std::uint64_t seenSize = 0;  // the target's size after the last write
    std::int64_t seenSec = 0;    // and its modification time
    std::uint32_t seenNsec = 0;
    std::uint64_t writeEnd = 0;  // while writing: how far the write can reach
};

class CSaveFile : public CFile {
public:
    // With the open flags: fail with EEXIST when the path names anything
    // already (a dangling symbolic link included), then or at commit.
    static constexpr UINT modeNoReplace = 0x4000;
    // With the open flags: the file written is readable and writable by its
    // owner only (mode 0600), whatever mode the target had. Such a file's
    // mode never comes from the process's umask, so it may be written from
    // any thread.
    static constexpr UINT modePrivate = 0x8000;

    enum Method {
        methodNone,
        methodReplace,  // a new file renamed over the target
        methodInPlace,  // the target rewritten, its old bytes kept aside
        methodDirect,   // a device, pipe or socket written as it stands
    };

    CSaveFile() = default;
    ~CSaveFile() override;

    // nOpenFlags: modeCreate + modeWrite or modeReadWrite + a share mode,
    // optionally modeNoReplace. On failure FALSE, pError filled with the
    // cause, the errno value and path.
    BOOL Open(const std::string& path, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Commits; throws CFileException on failure, the target then as it was.
    void Close() override;
    // Drops what was written; never throws.
    void Abort() override;

    Method GetMethod() const { return m_method; }
    // The file written: the path with its symbolic links followed.
    const std::string& GetTargetPath() const { return m_strTarget; }

private:
    void Reset();
    void WriteAll(int fd, const BYTE* p, size_t n);
    bool RestoreFromBackup();
    // In place: records in the backup what the target is now.
    void NoteTarget();

    Method m_method = methodNone;
    UINT m_nFlags = 0;
    bool m_bUnnamed = false;       // the new file has no name yet
    bool m_bPipe = false;          // writes may meet a closed reader
    std::string m_strTarget;
    std::string m_strFolder;
    std::string m_strTemp;         // the named new file (replace), if any
    std::string m_strBackup;       // the old bytes (in place)
    int m_hTargetLock = hFileNull; // the target, held for the share mode
    int m_hBackup = hFileNull;
    off_t m_oldSize = 0;
    off_t m_written = 0;           // the furthest byte written
    bool m_bTouched = false;       // a write reached the target (in place)
    CBackupRecord m_record;        // as last written into the backup
};

// Open, Write in pieces, Close: the whole block, of any size, or nothing.
// FALSE with pError filled on failure.
BOOL SaveWholeFile(const std::string& path, const void* lpData, size_t nLength,
                   CFileException* pError, UINT nExtraFlags = 0);

// Output held back until its writer knows it is to go out (an input found
// whole, a conversion found exact): in memory up to nMemory bytes, then in a
// temporary file of the user's alone that this class makes itself
// (CreatePrivateFile in TemporaryFolder(): O_TMPFILE, or a fresh 0600 name
// made with O_EXCL), never under a name another user could have planted.
class CHeldOutput {
public:
    static constexpr size_t DEFAULT_MEMORY = size_t(4) << 20;
    explicit CHeldOutput(size_t nMemory = DEFAULT_MEMORY) : m_nMemory(nMemory) {}
    ~CHeldOutput();
    CHeldOutput(const CHeldOutput&) = delete;
    CHeldOutput& operator=(const CHeldOutput&) = delete;

    // 0, or the errno value of making or writing the temporary file.
    int Append(const void* lpData, size_t nLength);
    // Hands every byte held, in order and in pieces, to put (which gives 0
    // or an errno value of its own, which stops the replay); 0 or that value.
    int Replay(int (*put)(void* context, const BYTE* p, size_t n), void* context);
    unsigned long long GetLength() const { return m_nLength; }
    // TRUE once the bytes went to the temporary file (tests).
    bool HasSpilled() const { return m_fd >= 0; }

private:
    size_t m_nMemory;
    std::string m_memory;
    int m_fd = -1;
    unsigned long long m_nLength = 0;
};
