// Reading the input: a whole file, or standard input, into one block, shaped
// like the document's file reader (block and 32-bit length, failure
// reported here) so that one can stand in for the other; or in blocks, for
// the subcommands that stream.
#pragma once
#include <functional>
#include <string>

#include "cli/input_mapping.h"
#include "document/line_ends.h"
#include "framework/base/memory.h"
#include "framework/base/types.h"

// The bytes of lpszPath (nullptr or "-": standard input), unchanged, in a
// new block of at least 1 byte; nullptr after an error line on failure.
HGLOBAL CliReadFile(LPCSTR lpszPath, DWORD* pdwLength);

// The size of the blocks the streaming subcommands read and write.
constexpr DWORD CLI_BLOCK_SIZE = 1 << 20;

// The input read a block at a time, in memory that does not grow with it.
// The files it opens and refuses are those CliReadFile does, with the same
// reports.
class CCliInput {
public:
    CCliInput() = default;
    ~CCliInput();
    CCliInput(const CCliInput&) = delete;
    CCliInput& operator=(const CCliInput&) = delete;

    // lpszPath nullptr or "-": standard input. False after an error line.
    bool Open(LPCSTR lpszPath);
    // Fills p with up to n bytes, fewer only at the end of the input; gives
    // the count (0 at the end), or -1 after an error line.
    long long Fill(BYTE* p, DWORD n);
    // Starts the input again from its first byte: true for a regular file
    // (which a second pass reads again), false for anything else.
    bool Rewind();
    // Before anything else is read: pScan sees every byte of the input
    // before the output is made of it, so that an output written as the
    // editor saves follows the input's line ends. A regular file is read
    // up to its first CR LF here, then from its start again; other input
    // (a pipe) is seen as it is read. False after an error line.
    bool FollowLineEnds(CLineEndsScan* pScan);

    // From here on, a regular file is seen through a mapping (CCliMapping)
    // instead of read; anything else, or a file that does not map, is read
    // as before. For NextPiece and Guarded, not Fill.
    void Map();
    // The next piece of the input, up to n bytes, at *ppPiece: bytes of the
    // mapping (a piece may end short at a window's edge), or bytes read into
    // buffer (n bytes). Gives the count, 0 only at the end, or -1 after an
    // error line.
    long long NextPiece(const BYTE** ppPiece, BYTE* buffer, DWORD n);
    // Runs fn, which reads the pieces NextPiece gave (see CCliMapping::
    // Guarded): false after an error line when the file was cut shorter
    // under the mapping.
    bool Guarded(const std::function<void()>& fn);

private:
    CCliMapping m_mapping;
    int m_fd = -1;
    bool m_bOwned = false;
    bool m_bReadToEnd = false;  // NextPiece's last read was short
    CLineEndsScan* m_pLineEnds = nullptr;  // sees what is read
    std::string m_shown;
};

// The input in pieces that end where a hard line begins, for the layout
// subcommands: each piece is at least CLI_BLOCK_SIZE bytes (less only at
// the end) and runs on to just before the first byte after that size that
// the load keeps and that follows a kept LF, so no piece splits a line or a
// run of line breaks. Memory: one block and one line.
class CCliLinePieces {
public:
    bool Open(LPCSTR lpszPath) { return m_input.Open(lpszPath); }
    bool FollowLineEnds(CLineEndsScan* pScan) { return m_input.FollowLineEnds(pScan); }
    // The next piece in a new block (*pdwLength bytes): 1; 0 at the end;
    // -1 after an error line.
    int Next(HGLOBAL* phPiece, DWORD* pdwLength);

private:
    CCliInput m_input;
    std::string m_buf;
    size_t m_scanned = 0;  // bytes of m_buf searched for the cut
    bool m_bAfterLf = false;  // the last kept byte searched was an LF
    bool m_bEnd = false;
};

// The input in pieces of at most CLI_BLOCK_SIZE bytes with the bytes the
// load drops already gone, for a walk that needs no whole line (Delete
// CR/LF): memory of two blocks, whatever the lengths of the lines, and
// none for a run of dropped bytes, however long.
class CCliKeptPieces {
public:
    bool Open(LPCSTR lpszPath) { return m_input.Open(lpszPath); }
    bool FollowLineEnds(CLineEndsScan* pScan) { return m_input.FollowLineEnds(pScan); }
    // The next piece in a new block (*pdwLength bytes, at least 1): 1; 0 at
    // the end; -1 after an error line. *pbInRun: this piece begins with an
    // LF and the one before ended with one, so the cut split a run of line
    // breaks.
    int Next(HGLOBAL* phPiece, DWORD* pdwLength, bool* pbInRun);

private:
    CCliInput m_input;
    std::string m_raw;
    bool m_bEndedWithLf = false;
};

