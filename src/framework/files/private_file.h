// Files for the user alone, in a folder for the user alone: the recovery
// files, the undo history's spilled steps and the held output of the
// companion. Nothing here trusts a name another user could have planted:
// the folder must be a real folder of ours that nobody else may write; a
// file is made new (O_TMPFILE, or O_EXCL with mode 0600) and given its name
// by a rename, which replaces a link rather than following it; a file is
// read only through O_NOFOLLOW | O_NONBLOCK and an fstat that finds a
// regular file of ours.
#pragma once
#include <string>
#include <sys/types.h>

#include "framework/base/types.h"

// Makes strFolder (and any missing parent) with mode 0700, or checks the one
// there: it must be a folder, not a link, owned by the effective user. One
// of ours that is looser than 0700 (others may write it, or list it) is
// made 0700.
// FALSE, with a short reason ("not a folder", "owned by another user",
// "cannot be made: ..."), when it cannot be trusted.
BOOL PreparePrivateFolder(const std::string& strFolder, std::string& why);

// A new empty file in strFolder, mode 0600, readable and writable: unnamed
// where the file system allows it (*pName left empty; nothing stays if we
// die), else under a fresh hidden name made with O_EXCL (*pName the path).
// The descriptor, or -1 with errno set.
int CreatePrivateFile(const std::string& strFolder, std::string* pName);

// Gives the file made by CreatePrivateFile (fd, and strName as it gave it)
// the path strTarget in the same folder, after flushing it: whatever
// strTarget was (a link included) is replaced, never followed. 0 or the
// errno value; on failure a named file made for it is removed.
int CommitPrivateFile(int fd, const std::string& strName, const std::string& strFolder,
                      const std::string& strTarget);

// Opens path for reading as a regular file of ours, never following a link
// and never waiting on a pipe or a device. The descriptor, or -1 with why
// ("not a regular file", "owned by another user", an errno text).
int OpenPrivateFile(const std::string& path, std::string& why, off_t* pSize = nullptr);

// The folder for temporary files: $TMPDIR when it is an absolute path, else /tmp.
std::string TemporaryFolder();
