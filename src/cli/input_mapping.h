// A regular file seen through a mapping a window at a time, for a command
// that reads its input more than once or wants no copy of it: each window
// is mapped and let go when the next is asked for, so memory does not grow
// with the file and no byte is copied into a buffer. Reading a mapped page
// of a file that another program has cut shorter raises SIGBUS; the reads
// of the mapping are made inside Guarded, which turns that into an error
// line.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "framework/base/types.h"

// The bytes mapped at a time: the most a window adds to the peak memory.
constexpr size_t CLI_MAP_WINDOW = 4u << 20;

class CCliMapping {
public:
    CCliMapping() = default;
    ~CCliMapping();
    CCliMapping(const CCliMapping&) = delete;
    CCliMapping& operator=(const CCliMapping&) = delete;

    // Starts at byte `from` of fd's file (shown in error lines as `shown`):
    // true for a regular file whose first window maps; false, quietly and
    // with nothing kept, for anything else.
    bool Start(int fd, off_t from, const std::string& shown);
    bool Active() const { return m_fd >= 0; }
    // Starts again at byte `from`.
    void Seek(off_t from);
    // The next piece, up to n bytes, at *ppPiece: its count, 0 at the end
    // of the file (a file that grew meanwhile is followed to its new end).
    // -1 when a window cannot be mapped: the mapping is then given up, and
    // the caller reads the file on from Position().
    long long Next(const BYTE** ppPiece, size_t n);
    off_t Position() const { return m_pos; }
    // Runs fn, which reads pieces Next gave. False after an error line when
    // the file was cut shorter under the window and a read found its page
    // gone: fn stopped there, and whatever it wrote may be half done. fn
    // must make no object with a destructor (it is left by a jump).
    bool Guarded(const std::function<void()>& fn);

private:
    void Release();

    int m_fd = -1;
    std::string m_shown;
    off_t m_pos = 0;   // the file offset of the next byte to give
    off_t m_size = 0;  // the file's size as last seen
    BYTE* m_window = nullptr;
    off_t m_windowStart = 0;
    size_t m_windowLength = 0;
    bool m_bHandler = false;  // this mapping put the SIGBUS handler in place
};
