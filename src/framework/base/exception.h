// Exceptions raised by the framework's file operations. They are thrown by
// value and caught by reference; a handler that has already told the user
// marks the exception reported, so that no second message follows.
#pragma once
#include <string>

#include "framework/base/object.h"
#include "framework/base/types.h"

class CException : public CObject {
public:
    BOOL IsReported() const { return m_bReported; }
    void SetReported(BOOL bReported = TRUE) { m_bReported = bReported ? TRUE : FALSE; }

private:
    BOOL m_bReported = FALSE;
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // The file holds more bytes than a text may (2^31 - 1).
        fileTooLarge,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1,
                            const std::string& fileName = std::string())
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName) {}

    // The cause for an errno value.
    static int OsErrorToException(int errnum);
    // Throws a CFileException for errno value errnum on fileName.
    [[noreturn]] static void ThrowOsError(int errnum, const std::string& fileName = std::string());

    int m_cause;
    LONG m_lOsError;
    std::string m_strFileName;
};
