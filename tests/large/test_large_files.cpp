// Files at the sizes the text allows: a 1 GiB file opens, is edited at its
// start, middle and end and saves back byte for byte apart from the edits;
// a file of exactly 2^31 - 1 bytes (the capacity limit) still opens, and one
// byte more is refused with a message while the text stays. The files go to
// $VELLORA_LARGE_DIR, else the build folder, else the temporary folder; a
// test skips with a message when disk or memory is short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "document/vellora_doc.h"
#include "framework/headless/recording_app_host.h"
#include "framework/base/memory.h"
#include "framework/docview/view.h"

namespace {

constexpr unsigned long long GiB = 1ull << 30;

std::string LargeFolder() {
    for (const char* var : {"VELLORA_LARGE_DIR", "VELLORA_BUILD_DIR", "TMPDIR"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return v;
    }
    return "/tmp";
}

unsigned long long FreeDisk(const std::string& folder) {
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return 0;
    return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
}

unsigned long long AvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    unsigned long long kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit) {
        if (key == "MemAvailable:")
            return kb * 1024;
    }
    return 0;
}

// Empty when there is room, else why not.
std::string Shortage(const std::string& folder, unsigned long long disk, unsigned long long memory) {
    const unsigned long long freeDisk = FreeDisk(folder), freeMemory = AvailableMemory();
    if (freeDisk < disk)
        return "needs " + std::to_string(disk >> 20) + " MiB free in " + folder + ", has " +
               std::to_string(freeDisk >> 20) + " MiB (set VELLORA_LARGE_DIR)";
    if (freeMemory < memory)
        return "needs " + std::to_string(memory >> 20) + " MiB of available memory, has " +
               std::to_string(freeMemory >> 20) + " MiB";
    return "";
}

// A file removed at the end of the test.
class BigFile {
public:
    explicit BigFile(const std::string& name)
        : m_path(LargeFolder() + "/vellora-large-" + std::to_string(::getpid()) + "-" + name) {}
    ~BigFile() { ::unlink(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Line i of the file: 62 bytes that name the line, then CR LF; a Shift JIS
// pair and high bytes in every line so that every byte value class passes.
constexpr DWORD LINE = 64;
constexpr size_t HEAD = 17;  // ten digits, space, pair, space, two high bytes, space
void AppendLine(std::string& out, unsigned long long i) {
    static const std::string kLetters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"
                                        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
    char head[HEAD];
    unsigned long long n = i;
    for (int k = 9; k >= 0; --k, n /= 10)
        head[k] = char('0' + n % 10);
    std::memcpy(head + 10, " \x82\xa0 \xe9\xff ", 7);
    out.append(head, HEAD);
    out.append(kLetters, (i + HEAD) % 26, LINE - 2 - HEAD);
    out += "\r\n";
}

// Compares the file with the stream fill() produces, piece by piece; gives
// the offset of the first difference, or -1 when they are equal.
long long FirstDifference(const std::string& path, const std::function<bool(std::string&)>& fill) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::string expected, actual;
    long long offset = 0;
    bool more = true;
    long long result = -1;
    while (more && result < 0) {
        expected.clear();
        more = fill(expected);
        actual.resize(expected.size());
        size_t got = std::fread(actual.data(), 1, actual.size(), f);
        if (got != expected.size() || actual != expected) {
            size_t k = 0;
            while (k < got && actual[k] == expected[k])
                ++k;
            result = offset + static_cast<long long>(k);
        }
        offset += static_cast<long long>(expected.size());
    }
    if (result < 0 && std::fgetc(f) != EOF)
        result = offset;  // the file is longer
    std::fclose(f);
    return result;
}

class LargeFile : public ::testing::Test {
protected:
    void SetUp() override { m_view.SetDocument(&m_doc); }

    CRecordingAppHost m_host;
    CScopedAppHost m_scoped{&m_host};
    CVelloraDoc m_doc;
    // The document needs no view; one is attached so that the hints of a
    // gigabyte edit are delivered as in the editor.
    class CNullView : public CView {
    public:
        void OnDraw(CDC*) override {}
        void OnUpdate(CView*, LPARAM, CObject*) override {}
    } m_view;
};

TEST_F(LargeFile, OneGibibyteEditedAtStartMiddleAndEndSavesBackWithOnlyTheEdits) {
    BigFile file("1gib.txt");
    // The file, the new file written beside it, the file block and the text.
    const std::string shortage = Shortage(LargeFolder(), 2 * GiB + 256 * (1ull << 20), 2 * GiB + 512 * (1ull << 20));
    if (!shortage.empty())
        GTEST_SKIP() << "1 GiB file: " << shortage;

    const unsigned long long lines = GiB / LINE;
    auto t0 = std::chrono::steady_clock::now();
    auto lap = [&t0] {
        double s = SecondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        return s;
    };
    {
        std::FILE* f = std::fopen(file.path().c_str(), "wb");
        ASSERT_NE(f, nullptr) << file.path();
        std::string piece;
        for (unsigned long long i = 0; i < lines; ++i) {
            AppendLine(piece, i);
            if (piece.size() >= (1u << 20) || i + 1 == lines) {
                ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), f), piece.size());
                piece.clear();
            }
        }
        ASSERT_EQ(std::fclose(f), 0);
    }

    const double tWrite = lap();
    ASSERT_TRUE(m_doc.OnOpenDocument(file.path()));
    const double tOpen = lap();
    ASSERT_TRUE(m_host.m_messageBoxes.empty());
    const DWORD textLine = LINE - 1;  // CR dropped on load
    ASSERT_EQ(m_doc.m_dwLength, lines * textLine);
    ASSERT_EQ(m_doc.m_dwLineCount, lines + 1);
    EXPECT_FALSE(m_doc.IsModified());

    // Start: text in front of the first line.
    m_doc.InsertText("[start]");
    // Middle: inside the middle line, ten bytes replaced by a new line.
    const unsigned long long mid = lines / 2;
    const DWORD at = DWORD(7 + mid * textLine + 11);
    m_doc.m_dwCaret = at;
    m_doc.m_dwCaretLine = DWORD(mid);
    m_doc.DeleteTo(at + 10);
    m_doc.InsertText("<middle>\n");
    // End: typed after the last line.
    m_doc.m_dwCaret = m_doc.m_dwLength;
    m_doc.m_dwCaretLine = m_doc.m_dwLineCount - 1;
    m_doc.InsertChars('!', 3);
    m_doc.InsertChars('\n', 1);
    EXPECT_EQ(m_doc.m_dwLineCount, lines + 3);
    EXPECT_EQ(m_doc.m_dwCaretLine, lines + 2);
    EXPECT_TRUE(m_doc.IsModified());

    const double tEdit = lap();
    ASSERT_TRUE(m_doc.OnSaveDocument(file.path()));
    const double tSave = lap();
    EXPECT_TRUE(m_host.m_messageBoxes.empty());
    EXPECT_FALSE(m_doc.IsModified());

    // The original lines with the three edits, in the saved form.
    unsigned long long next = 0;
    bool started = false, ended = false;
    const long long diff = FirstDifference(file.path(), [&](std::string& out) {
        if (!started) {
            out += "[start]";
            started = true;
        }
        while (next < lines && out.size() < (1u << 20)) {
            std::string line;
            AppendLine(line, next);
            if (next == mid)
                line = line.substr(0, 11) + "<middle>\r\n" + line.substr(21);
            out += line;
            ++next;
        }
        if (next == lines && !ended) {
            out += "!!!\r\n";
            ended = true;
        }
        return !ended;
    });
    EXPECT_EQ(diff, -1) << "first difference at byte " << diff;
    std::printf("[ large ] 1 GiB file, %llu lines: written %.1f s, opened %.1f s, edited at start, "
                "middle and end %.1f s, saved %.1f s, compared %.1f s\n",
                lines, tWrite, tOpen, tEdit, tSave, lap());
}

// A sparse file of size bytes with words at its start, middle and end; the
// rest reads as NUL bytes, which a load drops.
void MakeSparse(const std::string& path, unsigned long long size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
    ASSERT_EQ(::pwrite(fd, "head ", 5, 0), 5);
    ASSERT_EQ(::pwrite(fd, "middle ", 7, off_t(size / 2)), 7);
    ASSERT_EQ(::pwrite(fd, "tail", 4, off_t(size - 4)), 4);
    ::close(fd);
}

TEST_F(LargeFile, TheCapacityLimitOpensAndOneByteMoreIsRefused) {
    BigFile file("limit.bin");
    // Sparse files take no room where the file system has holes; the file
    // block of 2 GiB needs the memory.
    const std::string shortage = Shortage(LargeFolder(), 64 * (1ull << 20), 2 * GiB + 512 * (1ull << 20));
    if (!shortage.empty())
        GTEST_SKIP() << "2 GiB file: " << shortage;
    auto t0 = std::chrono::steady_clock::now();

    MakeSparse(file.path(), TEXT_CAPACITY_LIMIT);
    ASSERT_TRUE(m_doc.OnOpenDocument(file.path()));
    // Its holes read as NUL bytes, which the load drops: asked first, and
    // opened anyway (the host's first answer).
    ASSERT_EQ(m_host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_host.m_messageBoxes[0].buttons, (std::vector<std::string>{"Open &Anyway", "Cancel"}));
    m_host.m_messageBoxes.clear();
    ASSERT_EQ(m_doc.m_dwLength, 16u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(m_doc.m_hText)), 16), "head middle tail");
    GlobalUnlock(m_doc.m_hText);

    m_doc.InsertText("typed ");
    ASSERT_TRUE(m_doc.IsModified());
    const long live = MemTest::LiveBlocks();
    MakeSparse(file.path(), TEXT_CAPACITY_LIMIT + 1ull);
    EXPECT_FALSE(m_doc.OnOpenDocument(file.path()));
    ASSERT_EQ(m_host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_host.m_messageBoxes[0].text, file.path() + "\nThis file is too large to open.");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(m_doc.m_hText)), m_doc.m_dwLength),
              "typed head middle tail");
    GlobalUnlock(m_doc.m_hText);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    EXPECT_EQ(m_host.m_nWaitDepth, 0);

    // UUENCODE From File reads the same way.
    DWORD length = 5;
    EXPECT_EQ(m_doc.ReadFileBlock(file.path(), length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(m_host.m_messageBoxes.size(), 2u);
    std::printf("[ large ] 2^31-1 byte file opened, 2^31 byte file refused, in %.1f s\n", SecondsSince(t0));
}

// A generated text next to the limit: a block of 2^31 - 1 bytes that is
// never written (the system gives its pages only when touched, so the test
// needs little memory), the document's counters set to a text of zero bytes
// a few bytes short of the limit. Every growth that would pass 2^31 - 1
// bytes is refused quietly with nothing changed; growth up to the limit
// still works.
class AtTheLimit : public LargeFile {
protected:
    // The text holds dwLength zero bytes in a block of dwCapacity; the caret
    // at the end. False when the block cannot be had.
    bool MakeText(DWORD dwLength, DWORD dwCapacity) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, dwCapacity);
        if (!h)
            return false;
        m_doc.m_hText = h;
        m_doc.m_dwCapacity = dwCapacity;
        m_doc.m_dwLength = dwLength;
        m_doc.m_dwCaret = dwLength;
        m_doc.m_dwCaretLine = 0;
        m_doc.m_dwLineCount = 1;
        return true;
    }
    void ExpectUnchanged(DWORD dwLength, DWORD dwCapacity, const char* what) {
        EXPECT_EQ(m_doc.m_dwLength, dwLength) << what;
        EXPECT_EQ(m_doc.m_dwCapacity, dwCapacity) << what;
        EXPECT_EQ(m_doc.m_dwCaret, dwLength) << what;
        EXPECT_EQ(m_doc.m_dwLineCount, 1u) << what;
        EXPECT_FALSE(m_doc.IsModified()) << what;
    }
};

TEST_F(AtTheLimit, NoEditGrowsTheTextPastTwoToTheThirtyOneMinusOne) {
    constexpr DWORD LIMIT = TEXT_CAPACITY_LIMIT;
    // Three bytes short of the limit, with a full block: typing four bytes,
    // pasting four, making room for four are refused; the capacity stays
    // under the limit, so the typing rule's own refusal does not apply.
    const DWORD n = LIMIT - 3;
    if (!MakeText(n, n))
        GTEST_SKIP() << "no address space for a block of 2^31 - 3 bytes";
    m_doc.InsertChars('x', 4);
    ExpectUnchanged(n, n, "typing past the limit");
    m_doc.InsertText("four");
    ExpectUnchanged(n, n, "pasting past the limit");
    m_doc.PasteRichText("{\\rtf1 four}");
    ExpectUnchanged(n, n, "Rich Text past the limit");
    EXPECT_FALSE(m_doc.MakeRoom(4));
    EXPECT_FALSE(m_doc.AddCapacity(4));
    EXPECT_EQ(m_doc.GrowBuffer(GlobalLock(m_doc.m_hText), 4), nullptr);
    ExpectUnchanged(n, n, "room past the limit");
    // Replacing a byte by four needs three more: exactly the limit.
    EXPECT_TRUE(m_doc.MakeRoom(4, 1));
    EXPECT_GE(m_doc.m_dwCapacity, LIMIT);

    // Up to the limit itself, growth still works, by a 512-byte step.
    MemTest::Reset();
    m_doc.m_hText = GlobalReAlloc(m_doc.m_hText, n, GMEM_MOVEABLE);
    m_doc.m_dwCapacity = n;
    m_doc.InsertText("abc");
    EXPECT_EQ(m_doc.m_dwLength, LIMIT);
    EXPECT_EQ(m_doc.m_dwCapacity, n + 3);  // a paste grows by its bytes
    EXPECT_EQ(m_doc.GetCharAt(LIMIT - 1), 'c');
    m_doc.InsertChars('y', 1);
    m_doc.InsertText("z");
    EXPECT_EQ(m_doc.m_dwLength, LIMIT) << "the text holds no more than 2^31 - 1 bytes";

    // Insert CR/LF at the limit: the LF to double has no byte left, so the
    // walk stops there and the text keeps its length.
    m_doc.DeleteTo(LIMIT - 1);
    m_doc.InsertText("\n");  // LIMIT bytes, the last an LF, in the room there is
    ASSERT_EQ(m_doc.m_dwLength, LIMIT);
    ASSERT_EQ(m_doc.m_dwCapacity, LIMIT);
    DWORD anchor = 0;
    m_doc.InsertCrlfAll(anchor);
    EXPECT_EQ(m_doc.m_dwLength, LIMIT);
    EXPECT_EQ(m_doc.m_dwLineCount, 2u);
    EXPECT_EQ(m_doc.m_dwCaret, LIMIT);
    EXPECT_EQ(m_doc.GetCharAt(LIMIT - 1), '\n');
}

}  // namespace
