// The recovery file of a text with unsaved changes, and the folder that
// holds such files.
//
// A recovery file is written whole (CSaveFile), so it holds one complete
// text or is absent; the header lets a reader tell a damaged or truncated
// file (a disk error, a copy cut short) from a good one. All numbers are
// little-endian:
//
//   0   8  magic 89 'V' 'E' 'L' 'R' 'E' 'C' 0A
//   8   4  version, 1
//   12  4  header length, 40
//   16  4  encoding field: the encoding (ENC_*) in bits 0-15; bit 16 set
//          when the text's file keeps LF alone (line_ends.h), clear for CR
//          LF (as every file written before the bit was is read)
//   20  4  path length in bytes (0: an untitled text)
//   24  8  when the text was written, seconds since 1970 (UTC)
//   32  4  text length in bytes
//   36  4  CRC-32 (as zlib's) of bytes 0 to 35, then the path, then the text
//   40     the path, then the text in its saved form (no soft breaks)
//
// The file is written as a new file (mode 0600) renamed over <id>.vrec, in
// a folder of the user's that nobody else may write (framework/
// private_file.h): no name in it is ever opened for writing, so a link put
// in place of the file is replaced, never followed.
//
// The file is named <id>.vrec, where the id names the editor's session; a
// running editor holds an exclusive lock (flock) on <id>.lock beside it, so
// that another editor starting meanwhile leaves the file alone.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_ends.h"
#include "framework/base/types.h"

constexpr std::size_t RECOVERY_HEADER_SIZE = 40;
// The encoding field's bit for a text saved with LF alone.
constexpr DWORD RECOVERY_LF_ALONE = 0x10000;
constexpr DWORD RecoveryEncodingField(SHORT nEncoding, LineEnds lineEnds) {
    return DWORD(WORD(nEncoding)) | (lineEnds == LineEnds::Lf ? RECOVERY_LF_ALONE : 0);
}
constexpr DWORD RECOVERY_VERSION = 1;
// The journal's form (recovery_journal.h): the same header, then the path
// and a base text as the document holds it (soft breaks included; the
// header's text length is the base's), then records appended one after the
// other, each a change of the text or of its path and encoding:
//
//   'R'  offset (4), removed length (4), inserted length n (4), n bytes
//   'P'  encoding field (4, as the header's), path length n (4), n bytes
//        of path
//
// each followed by the CRC-32 of its bytes from the tag on. The header's
// CRC-32 is of the path and the base, continued over bytes 0 to 35. The
// text is the base with the records applied in order, soft breaks then
// taken out; a record cut short or damaged ends the records (a kill in the
// middle of an append leaves one), so that the text is that of the moment
// the last whole record was written.
constexpr DWORD RECOVERY_JOURNAL_VERSION = 2;
constexpr char RECOVERY_CHANGE_TAG = 'R';
constexpr char RECOVERY_PATH_TAG = 'P';
constexpr char RECOVERY_SUFFIX[] = ".vrec";
constexpr char RECOVERY_LOCK_SUFFIX[] = ".lock";
// A file found damaged is renamed <id>.damaged, once: kept for the user to
// look at, and never read again.
constexpr char RECOVERY_DAMAGED_SUFFIX[] = ".damaged";

// The name a recovery file keeps (its "path" field and the 'P' records):
// the document's path, or, for a text that has none but a title of its own
// (a decoded file not saved yet), that title, which never holds a '/'.
// Empty: untitled.
inline bool IsRecoveryTitle(const std::string& strName) {
    return !strName.empty() && strName.front() != '/';
}

// What a recovery file holds.
struct CRecoveredText {
    std::string strPath;  // the name, as above
    SHORT nEncoding = 0;
    std::int64_t tWritten = 0;
    std::string text;
    LineEnds lineEnds = LineEnds::CrLf;  // how its file writes an LF
};

// What a recovery file's header says of it: all the start-up offer reads.
struct CRecoveryHeader {
    std::string strPath;  // the name, as above
    SHORT nEncoding = 0;
    std::int64_t tWritten = 0;
    DWORD dwTextLength = 0;
};

// CRC-32 (the polynomial of zlib and PNG), continued from crc.
DWORD RecoveryCrc32(const void* p, std::size_t n, DWORD crc = 0);

// The header's first 36 bytes for a text of dwTextLength bytes; the writer
// continues RecoveryCrc32 from them over the path and the text, and
// appends the result with AppendRecoveryCrc to complete the header.
// dwEncoding is the encoding field (RecoveryEncodingField).
std::string RecoveryHeaderFields(const std::string& strPath, DWORD dwEncoding, std::int64_t tWritten,
                                 DWORD dwTextLength);
void AppendRecoveryCrc(std::string& header, DWORD dwCrc);
// The journal's header: fields as above with RECOVERY_JOURNAL_VERSION, the
// CRC continued from dwBodyCrc (that of the path and the base) over them.
std::string RecoveryJournalHeader(const std::string& strPath, DWORD dwEncoding, std::int64_t tWritten,
                                  DWORD dwBaseLength, DWORD dwBodyCrc);
// Appends the record of a change (offset, removed length, inserted bytes).
void AppendRecoveryChange(std::string& out, DWORD dwOffset, DWORD dwRemoved, const void* pInserted,
                          DWORD dwInserted);
// Appends the record of a new path, encoding or line ends (the encoding
// field).
void AppendRecoveryPath(std::string& out, const std::string& strPath, DWORD dwEncoding);
// The whole file for a text (tests, and small texts).
std::string EncodeRecoveryFile(const CRecoveredText& rec);
// Checks and decodes a file's bytes, of either form. FALSE, with why
// ("damaged", "truncated", ...) filled, when they are not a whole recovery
// file.
BOOL DecodeRecoveryFile(std::string_view bytes, CRecoveredText& rec, std::string& why);

// Reads the recovery file at path without following a symbolic link and
// without opening anything but a regular file of ours (OpenPrivateFile).
// FALSE, with a short reason, for a file that is not a regular file,
// belongs to another user, cannot be read, or is damaged or truncated. The
// size is checked against the header before the text is read.
BOOL ReadRecoveryFile(const std::string& path, CRecoveredText& rec, std::string& why);
// The same for the header and the path only (a few kilobytes at most,
// whatever the file's size); the fields are consistent with the file's
// size, but the checksum is not verified: ReadRecoveryFile does that.
BOOL ReadRecoveryHeader(const std::string& path, CRecoveryHeader& info, std::string& why);
// Renames <id>.vrec to <id>.damaged in strFolder; FALSE when it cannot.
BOOL MoveRecoveryFileAside(const std::string& strFolder, const std::string& strId);

// $XDG_STATE_HOME/vellora (an absolute XDG_STATE_HOME only), else
// $HOME/.local/state/vellora.
std::string RecoveryFolder();
// Makes the folder (mode 0700, and any missing parent 0700) unless it is
// there, and makes one of ours that others may write 0700
// (PreparePrivateFolder). FALSE, with a reason, when it cannot be made, is
// not a folder (a symbolic link included) or belongs to another user.
BOOL PrepareRecoveryFolder(const std::string& strFolder, std::string& why);

// The ids of the recovery files in the folder, oldest file first.
std::vector<std::string> ListRecoveryFiles(const std::string& strFolder);
// TRUE while a running editor holds the lock of the id.
BOOL IsRecoveryFileInUse(const std::string& strFolder, const std::string& strId);
// Takes the lock of the id (making the lock file); the descriptor, or -1
// when another editor holds it or it cannot be made.
int LockRecoveryId(const std::string& strFolder, const std::string& strId);
// Removes the lock files no running editor holds whose recovery file is
// gone (an editor killed before its first write leaves one).
void RemoveStaleLocks(const std::string& strFolder);
// Removes the recovery file and the lock file of the id.
void RemoveRecoveryFiles(const std::string& strFolder, const std::string& strId);
// A new id for this session: process id, time and a random tag.
std::string NewRecoveryId();
