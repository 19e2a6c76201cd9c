// A step of the undo history too large to keep in memory, kept in a file of
// the state folder instead: made only in a folder that is the user's own and
// that nobody else may write to, created anew (never an existing file, never
// through a link) with mode 0600, and removed when the step goes.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

class CUndoSpillFile {
public:
    ~CUndoSpillFile();
    CUndoSpillFile(const CUndoSpillFile&) = delete;
    CUndoSpillFile& operator=(const CUndoSpillFile&) = delete;

    // TRUE when the folder may hold such files: a folder (not a link), owned
    // by the user, not writable by the group or others.
    static bool FolderIsUsable(const std::string& strFolder);
    // The bytes written to a new file in the folder; nullptr when the folder
    // is refused or the file cannot be made or written whole (nothing then
    // stays behind).
    static std::unique_ptr<CUndoSpillFile> Write(const std::string& strFolder, const std::string& bytes);
    // The bytes back; FALSE when they cannot be read whole.
    bool Read(std::string& bytes) const;
    const std::string& GetPath() const { return m_strPath; }

private:
    CUndoSpillFile(int fd, std::string strPath, std::size_t nBytes)
        : m_fd(fd), m_strPath(std::move(strPath)), m_nBytes(nBytes) {}
    int m_fd;
    std::string m_strPath;
    std::size_t m_nBytes;
};
