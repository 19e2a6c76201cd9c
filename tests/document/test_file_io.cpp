// Loading and saving: the byte filter, CR LF on save, the piece sizes, the
// hints of a load and the messages of failed opens.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <random>

#include "doc_test_support.h"
#include "document/kept_bytes.h"
#include "framework/base/exception.h"
#include "framework/files/file.h"
#include "framework/text/dbcs.h"

namespace {

// Each test opens or saves real files in a scratch folder through one CVelloraDoc, then reads the
// outcome from the document's fields, the message boxes kept by the recording host, the hints kept
// by the view and the block counts of MemTest. Loading runs in two stages, and the tests enter it
// at different points: ReadFileBlock and ReadWholeFile bring the bytes into a global block, and
// LoadText filters such a block into the document. Subclasses of CFile stand in where a real file
// cannot be made to misbehave on cue or where the size of each call matters. A failure in the
// first stage leaves the old text in place, while a failure in the second leaves the document
// empty.
const char kNotFound[] =
    "\nCannot find this file.\nPlease verify that the correct path and file name are given.";

// The members depend on their order: scoped takes the address of host, so host must be declared
// before it. Destruction runs backwards, so view and doc go while the host is still in place.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in MemTest, so that block counts and armed failures
        // belong to the current test.
        MemTest::Reset();
        view.SetDocument(&doc);
    }
    void TearDown() override { MemTest::Reset(); }

    // The one message shown, or "" (and a failure) when there was not one.
    std::string OnlyMessage() {
        EXPECT_EQ(host.m_messageBoxes.size(), 1u);
        // EXPECT_EQ does not stop the function, so this return is what keeps the lines below from
        // indexing an empty vector.
        if (host.m_messageBoxes.size() != 1)
            return "";
        EXPECT_EQ(host.m_messageBoxes[0].caption, "Vellora Windows Application");
        EXPECT_EQ(host.m_messageBoxes[0].type, MB_ICONEXCLAMATION);
        return host.m_messageBoxes[0].text;
    }

    ScratchDir dir;
    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;
};

struct LoadCase {
    // The name becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // A std::string rather than a C string, because the contents may include NUL bytes.
    std::string file;
    std::string text;
};

class LoadFilter : public FileIoTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFilter, KeepsPrintableTabAndLineFeed) {
    const LoadCase& c = GetParam();
    std::string path = dir / "in.txt";
    WriteFileBytes(path, c.file);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(TextOf(doc), c.text);
    EXPECT_EQ(doc.m_dwLength, c.text.size());
    EXPECT_EQ(doc.m_dwCapacity, c.text.size());  // exactly the kept size
    if (doc.m_hText) {
        EXPECT_EQ(GlobalSize(doc.m_hText), doc.m_dwCapacity);  // and the block holds no more
    }
    EXPECT_EQ(doc.m_dwLineCount, 1 + std::count(c.text.begin(), c.text.end(), '\n'));
    // A file that loses bytes is asked about first (the host answers with
    // the first button, Open Anyway); any other opens without a word.
    const bool bLoses = CountLostBytes(reinterpret_cast<const BYTE*>(c.file.data()), DWORD(c.file.size())) != 0;
    ASSERT_EQ(host.m_messageBoxes.size(), bLoses ? 1u : 0u);
    if (bLoses) {
        EXPECT_EQ(host.m_messageBoxes[0].buttons, (std::vector<std::string>{"Open &Anyway", "Cancel"}));
    }
}

// In ControlBytes the literal is split because a hex escape would swallow a following c, d or e as
// another digit. Its 11 written bytes plus the closing NUL make the length of 12, so two NULs are
// among the bytes to be dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFilter,
    ::testing::Values(LoadCase{"CrLf", "one\r\ntwo\r\n", "one\ntwo\n"},
                      LoadCase{"LoneCrJoinsLines", "mac\rline", "macline"},
                      LoadCase{"ControlBytes", std::string("a\0b\x1a" "c\x0c" "d\x1b" "e\x01\x1f", 12),
                               "abcde"},
                      LoadCase{"DelAndHighBytesStay", "\x7f\x80\xa4\x40\xff\t!", "\x7f\x80\xa4\x40\xff\t!"},
                      LoadCase{"Empty", "", ""},
                      LoadCase{"OnlyControlBytes", "\r\r\x01", ""},
                      LoadCase{"LongerThanOnePiece", std::string(1500, 'x') + "\r\n" + std::string(700, 'y'),
                               std::string(1500, 'x') + "\n" + std::string(700, 'y')},
                      // Clean pieces of several KiB before and after a dropped byte.
                      LoadCase{"DropsFarIntoTheFile",
                               std::string(9000, 'x') + "\n\r\n" + std::string(5000, 'y') + "\x01z",
                               std::string(9000, 'x') + "\n\n" + std::string(5000, 'y') + "z"},
                      LoadCase{"CleanAndLong", std::string(8192, 'x') + "\n" + std::string(3, 'y'),
                               std::string(8192, 'x') + "\n" + std::string(3, 'y')},
                      // Counted many at a time: more LF bytes than a byte can count.
                      LoadCase{"OnlyLineFeeds", std::string(10000, '\n'), std::string(10000, '\n')}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter tests many bytes at a time: the byte values at the edges of
// what is kept and dropped, at every place of the first 48 bytes, among
// high bytes, TAB and LF, must come out as the rule byte by byte says.
TEST_F(FileIoTest, EdgeByteValuesAtEveryPlaceAreKeptOrDroppedByTheRule) {
    std::string base;
    // Every base byte is one the filter keeps: LF at 3, 10, 17 and so on, TAB at 5, 16, 27, and
    // otherwise a value from 0x80 up. At 38 both tests match and LF wins. So just the byte planted
    // below can go missing.
    for (int i = 0; i < 64; ++i)
        base += i % 7 == 3 ? '\n' : i % 11 == 5 ? '\t' : char(0x80 + (i * 37) % 128);
    std::string path = dir / "in.txt";
    // The values sit on both sides of each border: 0x08 and 0x0B around TAB and LF, 0x1F and 0x20
    // at the start of the printable range, 0x7F and 0x80 where a signed char turns negative. That
    // makes 13 values at 48 places, 624 loads.
    for (int b : {0x00, 0x01, 0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x1F, 0x20, 0x7F, 0x80, 0x9F, 0xFF})
        for (size_t at = 0; at < 48; ++at) {
            std::string file = base;
            // This may overwrite an LF or TAB of the base. With 0x01 at place 3, 63 bytes remain
            // and the 9 LF bytes become 8, so the line count must be 9.
            file[at] = char(b);
            std::string want;
            // The expected text is built one byte at a time, independent of how the loader does
            // it. The BYTE cast matters where char is signed: 0xFF would be -1 there and fail the
            // test against 0x20.
            for (char c : file)
                if (BYTE(c) >= 0x20 || c == '\t' || c == '\n')
                    want += c;
            WriteFileBytes(path, file);
            ASSERT_TRUE(doc.OnOpenDocument(path));
            ASSERT_EQ(TextOf(doc), want) << "byte " << b << " at " << at;
            ASSERT_EQ(doc.m_dwLineCount, 1 + std::count(want.begin(), want.end(), '\n'))
                << "byte " << b << " at " << at;
        }
}

TEST_F(FileIoTest, LoadReplacesTextAndResets) {
    std::string path = dir / "in.txt";
    WriteFileBytes(path, "new\r\ntext");
    doc.InsertText("old\ntext\nhere");
    // Set to a chosen value beforehand to show that a load leaves the encoding alone while it
    // resets the caret, the line count and the modified flag.
    doc.m_nEncoding = ENC_BIG5;
    view.hints.clear();
    // Taken after the insertion, so the old text's block is in the count. The new text's block
    // replaces it, and the total must come out equal.
    long live = MemTest::LiveBlocks();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(TextOf(doc), "new\ntext");
    EXPECT_EQ(doc.m_dwCaret, 0u);
    EXPECT_EQ(doc.m_dwCaretLine, 0u);
    EXPECT_EQ(doc.m_dwLineCount, 2u);
    EXPECT_EQ(doc.m_nEncoding, ENC_BIG5);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(MemTest::LiveBlocks(), live);  // file block freed, old text freed
    // After the hint and its argument, each record holds the length, caret, caret line and line
    // count found at that moment. "new\ntext" has 8 bytes and 2 lines, so the document must be
    // complete before the first hint goes out.
    EXPECT_EQ(view.hints, (std::vector<HintRecord>{{HINT_RESET, -1, 8, 0, 0, 2},
                                                   {HINT_REWRAP_ALL, -1, 8, 0, 0, 2},
                                                   {HINT_REPAINT, -1, 8, 0, 0, 2}}));
    EXPECT_EQ(host.m_nBeginWaitCursor, 1);
    // A depth of zero means that the wait cursor begun by the load was also ended.
    EXPECT_EQ(host.m_nWaitDepth, 0);
}

// LoadText is called directly, so the failure strikes after the file has been read. By then the
// old text is given up, and "before" does not come back.
TEST_F(FileIoTest, LoadWithoutMemoryLeavesAnEmptyDocument) {
    doc.InsertText("before");
    view.hints.clear();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "abc", 3);
    GlobalUnlock(block);
    // Armed after the source block exists, so the failure hits the first allocation inside
    // LoadText and not the one above.
    MemTest::FailNth(1);
    doc.LoadText(block, 3);
    // LoadText does not take over the block it is given; the caller still has to free it.
    GlobalFree(block);
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_FALSE(doc.IsModified());
    // The views get their three hints even though the load failed, so they can let go of text that
    // no longer exists.
    EXPECT_EQ(view.Numbers(), (std::vector<LPARAM>{4, 5, 0}));
}

TEST_F(FileIoTest, OpenFailsWithoutMessageWhenTheFileBlockCannotBeHad) {
    std::string path = dir / "in.txt";
    WriteFileBytes(path, "abc");
    doc.InsertText("kept");
    // The first allocation of an open is the block for the file's bytes. Its failure comes before
    // the document is touched, which is why "kept" survives here.
    MemTest::FailNth(1);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(TextOf(doc), "kept");
    EXPECT_TRUE(host.m_messageBoxes.empty());
    EXPECT_EQ(host.m_nWaitDepth, 0);
}

TEST_F(FileIoTest, OpenMissingFileShowsNotFoundAndKeepsText) {
    doc.InsertText("mine");
    std::string path = dir / "nothing-here.txt";
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), path + kNotFound);
    EXPECT_EQ(TextOf(doc), "mine");
    // The insertion set the flag, and a failed open must not clear it, or the unsaved text would
    // pass for saved.
    EXPECT_TRUE(doc.IsModified());
}

// Two kinds of bad path, a plain file used as a folder and a folder opened as a file, end in the
// same wording as a missing file. Two boxes are expected, so OnlyMessage cannot be used.
TEST_F(FileIoTest, OpenThroughMissingFolderOrFolderIsABadPath) {
    std::string file = dir / "plain";
    WriteFileBytes(file, "x");
    EXPECT_FALSE(doc.OnOpenDocument(file + "/below.txt"));
    EXPECT_FALSE(doc.OnOpenDocument(dir.path()));
    ASSERT_EQ(host.m_messageBoxes.size(), 2u);
    EXPECT_EQ(host.m_messageBoxes[0].text, file + "/below.txt" + kNotFound);
    EXPECT_EQ(host.m_messageBoxes[1].text, dir.path() + kNotFound);
}

TEST_F(FileIoTest, OpenOfALockedFileIsAccessDenied) {
    std::string path = dir / "locked.txt";
    WriteFileBytes(path, "x");
    int fd = ::open(path.c_str(), O_RDWR);
    // A flock lock belongs to the open file description, so the document's own open of the same
    // path conflicts with it even within one process. The lock lasts until the descriptor is
    // closed, so the open must come before that.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ::close(fd);
    EXPECT_EQ(OnlyMessage(), "Unable to read from " + path + ", it is opened by someone else.");
}

TEST_F(FileIoTest, OpenOfAnUnreadableFileIsAccessDenied) {
    std::string path = dir / "secret.txt";
    WriteFileBytes(path, "x");
    ::chmod(path.c_str(), 0000);
    std::string message;
    // Root may read a file whatever its mode bits say, so the open runs after privileges are
    // dropped. That happens in a child, which leaves the test process with its own rights, and the
    // result comes back as text.
    int status = RunInChild(
        [&] {
            // A failed drop returns its own text, so the comparison below fails with that reason
            // instead of passing by chance.
            if (!DropPrivileges())
                return std::string("cannot drop privileges");
            doc.OnOpenDocument(path);
            return host.m_messageBoxes.empty() ? std::string("no message")
                                               : host.m_messageBoxes[0].text;
        },
        message);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(message, "Unable to read from " + path + ", it is opened by someone else.");
}

TEST_F(FileIoTest, FileBeyondTheTextLimitIsRefused) {
    std::string path = dir / "huge.bin";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // 2^31 bytes is one more than the largest size accepted, so this is the smallest file that
    // must be refused.
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 31), 0);  // sparse: no disk used
    ::close(fd);
    doc.InsertText("current");
    long live = MemTest::LiveBlocks();
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(OnlyMessage(), path + "\nThis file is too large to open.");
    EXPECT_EQ(TextOf(doc), "current");
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    EXPECT_EQ(host.m_nWaitDepth, 0);

    // A size past 4 GiB would have been cut to a small one at 32 bits.
    fd = ::open(path.c_str(), O_WRONLY);
    // Kept in 32 bits, this size would read as 5 and pass the limit, so the check has to be made
    // on the full 64-bit value.
    ASSERT_EQ(::ftruncate(fd, (off_t(1) << 32) + 5), 0);
    ::close(fd);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(TextOf(doc), "current");
}

// A file object over a real file that misbehaves at a chosen point.
class FaultyFile : public CFile {
public:
    enum Fault { None, ThrowOnSecondRead, ShrinkBeforeReading, ReportSizeOnly, OverlongRead };
    // The size matters to ReportSizeOnly alone; the other faults ignore it.
    explicit FaultyFile(Fault f, std::uint64_t size = 0) : m_fault(f), m_size(size) {}

    std::uint64_t Seek(std::int64_t lOff, UINT nFrom) override {
        if (m_fault == ReportSizeOnly && nFrom == end) {
            // The real seek still takes place, so the file position moves as usual and just the
            // reported size differs.
            CFile::Seek(lOff, nFrom);
            return m_size;
        }
        // Seeking back to the beginning falls between taking the size and the first read, which is
        // the moment at which the file has to shrink.
        if (m_fault == ShrinkBeforeReading && nFrom == begin) {
            EXPECT_EQ(::truncate(m_strFileName.c_str(), 700), 0);  // the file loses bytes
        }
        return CFile::Seek(lOff, nFrom);
    }
    UINT Read(void* lpBuf, UINT nCount) override {
        // Records what was asked for, not what came back. The entry is made before the fault is
        // tested, so a count of 2 means that the second read is in progress.
        reads.push_back(nCount);
        if (m_fault == ThrowOnSecondRead && reads.size() == 2)
            throw CFileException(CFileException::hardIO, EIO, m_strFileName);
        if (m_fault == OverlongRead) {
            // Claims more bytes than were asked for.
            CFile::Read(lpBuf, nCount);
            return nCount + 100;
        }
        return CFile::Read(lpBuf, nCount);
    }

    std::vector<UINT> reads;

private:
    Fault m_fault;
    std::uint64_t m_size;
};

TEST_F(FileIoTest, ReadsInPiecesOf512AndStopsWhenTheBlockIsFull) {
    std::string path = dir / "in.bin";
    std::string bytes;
    for (int i = 0; i < 1300; ++i)
        bytes += char(i * 7);
    WriteFileBytes(path, bytes);
    FaultyFile file(FaultyFile::None);
    DWORD length = 0;
    HGLOBAL block = doc.ReadFileBlock(path, length, file);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 1300u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(block)), length), bytes);
    GlobalUnlock(block);
    GlobalFree(block);
    // 512 + 512 + 276 is 1300. There is no fourth call to look for the end of the file, because
    // the block is already full.
    EXPECT_EQ(file.reads, (std::vector<UINT>{512, 512, 276}));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileIoTest, FileThatShrinksAfterItsSizeWasTaken) {
    std::string path = dir / "in.txt";
    WriteFileBytes(path, std::string(2000, 'z'));
    FaultyFile file(FaultyFile::ShrinkBeforeReading);
    DWORD length = 0;
    HGLOBAL block = doc.ReadFileBlock(path, length, file);
    ASSERT_NE(block, nullptr);
    // The length counts the bytes that were read, not the 2000 for which the block was sized, so
    // nothing past the 700 is taken for text.
    EXPECT_EQ(length, 700u);
    GlobalFree(block);
}

TEST_F(FileIoTest, FileThatGrowsIsReadUpToItsFirstSize) {
    std::string path = dir / "in.txt";
    WriteFileBytes(path, std::string(2000, 'g'));
    // Growth is imitated the other way round: the file holds 2000 bytes from the start but reports
    // 600, so more is there to read than the block can hold. The last request is therefore cut to
    // 88.
    FaultyFile file(FaultyFile::ReportSizeOnly, 600);
    DWORD length = 0;
    HGLOBAL block = doc.ReadFileBlock(path, length, file);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(file.reads, (std::vector<UINT>{512, 88}));
    GlobalFree(block);

    // Each read claims 100 bytes more than were asked for. The length must still stop at the 2000
    // bytes of the block, or later code would read past its end.
    FaultyFile overlong(FaultyFile::OverlongRead);
    block = doc.ReadFileBlock(path, length, overlong);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 2000u);
    GlobalFree(block);
}

// The size check lets a file of exactly 2^31 - 1 bytes through (the large
// suite opens a real one); a file object reporting that size over a short
// file shows it without needing 2 GiB of disk or reads.
TEST_F(FileIoTest, AFileOfExactlyTheTextLimitPassesTheSizeCheck) {
    std::string path = dir / "limit.txt";
    WriteFileBytes(path, "short");
    FaultyFile file(FaultyFile::ReportSizeOnly, TEXT_CAPACITY_LIMIT);
    DWORD length = 0;
    HGLOBAL block = doc.ReadFileBlock(path, length, file);
    ASSERT_NE(block, nullptr);
    // The reported size sets how much may be read, while the length follows the 5 bytes that the
    // file really has.
    EXPECT_EQ(length, 5u);
    EXPECT_TRUE(host.m_messageBoxes.empty());
    GlobalFree(block);

    // The conversion comes before the addition, so the sum is formed in 64 bits and cannot wrap.
    FaultyFile over(FaultyFile::ReportSizeOnly, std::uint64_t(TEXT_CAPACITY_LIMIT) + 1);
    EXPECT_EQ(doc.ReadFileBlock(path, length, over), nullptr);
    EXPECT_EQ(OnlyMessage(), path + "\nThis file is too large to open.");
}

TEST_F(FileIoTest, ReadErrorMidwayIsReportedAndFreesTheBlock) {
    std::string path = dir / "in.txt";
    WriteFileBytes(path, std::string(3000, 'r'));
    long live = MemTest::LiveBlocks();
    FaultyFile file(FaultyFile::ThrowOnSecondRead);
    // Starts at a value other than zero, so that the zero expected below has to be written by the
    // failing call.
    DWORD length = 99;
    EXPECT_EQ(doc.ReadFileBlock(path, length, file), nullptr);
    EXPECT_EQ(length, 0u);
    // The first piece was already in the block when the second read threw, so an equal count shows
    // that the block is released on the way out.
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(OnlyMessage(), "An unexpected error occurred while reading " + path + ".");
    EXPECT_EQ(host.m_nWaitDepth, 0);
}

TEST_F(FileIoTest, FileVanishingAfterOpenStillLoadsWhatItHeld) {
    // POSIX keeps an open file's bytes after its name is removed.
    std::string path = dir / "gone.txt";
    WriteFileBytes(path, "still here");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    ASSERT_EQ(::unlink(path.c_str()), 0);
    DWORD length = 0;
    // ReadWholeFile works on a file that is already open, which lets the test remove the name
    // between opening and reading.
    HGLOBAL block = doc.ReadWholeFile(file, length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(block)), length), "still here");
    GlobalUnlock(block);
    GlobalFree(block);
}

// A file object that records its Write calls and writes nothing.
class CountingFile : public CFile {
public:
    void Write(const void* lpBuf, UINT nCount) override {
        sizes.push_back(nCount);
        bytes.append(static_cast<const char*>(lpBuf), nCount);
    }
    std::vector<UINT> sizes;
    std::string bytes;
};

// The caller owns the returned block and must free it with GlobalFree.
HGLOBAL BlockOf(const std::string& s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(s.size()));
    if (!s.empty())
        std::memcpy(GlobalLock(h), s.data(), s.size());
    GlobalUnlock(h);
    return h;
}

struct WriteCase {
    const char* name;
    std::string text;
    BOOL bCRLF;
    std::vector<UINT> sizes;
    std::string out;
};

class WritePieces : public FileIoTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WritePieces, OneWritePerPiece) {
    const WriteCase& c = GetParam();
    HGLOBAL block = BlockOf(c.text);
    CountingFile file;
    // No file is opened: Write is replaced, so what WriteText passes to it goes straight into the
    // two vectors compared below.
    doc.WriteText(file, block, DWORD(c.text.size()), c.bCRLF);
    GlobalFree(block);
    EXPECT_EQ(file.sizes, c.sizes);
    EXPECT_EQ(file.bytes, c.out);
}

std::string CrLf(size_t lfs) {
    std::string s;
    for (size_t i = 0; i < lfs; ++i)
        s += "\r\n";
    return s;
}

// The source is taken in pieces of 2048 bytes, and an LF becomes two, so a piece can yield at most
// 4096. "ab\rc\nd\r" loses two CR and gains one, giving 6 bytes. A piece that holds nothing but
// soft breaks still makes a call, with size 0, while an empty text makes none.
INSTANTIATE_TEST_SUITE_P(
    Pieces, WritePieces,
    ::testing::Values(
        WriteCase{"ExactlyOnePieceOfLineFeeds", std::string(2048, '\n'), TRUE, {4096}, CrLf(2048)},
        WriteCase{"OneMoreByteTakesTwo", std::string(2049, '\n'), TRUE, {4096, 2}, CrLf(2049)},
        WriteCase{"SoftBreaksLeftOut", "ab\rc\nd\r", TRUE, {6}, "abc\r\nd"},
        WriteCase{"OnlySoftBreaks", std::string(10, '\r'), TRUE, {0}, ""},
        WriteCase{"Unchanged", std::string(5000, '\r'), FALSE, {2048, 2048, 904},
                  std::string(5000, '\r')},
        WriteCase{"Empty", "", TRUE, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileIoTest, WriteWithoutBlockWritesNothing) {
    CountingFile file;
    // A missing block outweighs the length of 10; nothing may be read through it.
    doc.WriteText(file, nullptr, 10, TRUE);
    EXPECT_TRUE(file.sizes.empty());
}

TEST_F(FileIoTest, SaveWritesCrLfAndClearsModified) {
    std::string path = dir / "out.txt";
    doc.InsertText("x\ny");
    doc.InsertChars('\r', 1);  // a soft break at the end
    // The caret is moved by hand, so its line is set along with it. The text becomes x, CR, LF, y,
    // CR, and the CR in front of the LF must not end up as a doubled CR in the file.
    doc.m_dwCaret = 1;
    doc.m_dwCaretLine = 0;
    doc.InsertChars('\r', 1);  // and one inside the first line
    ASSERT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "x\r\ny");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.m_messageBoxes.empty());
    EXPECT_EQ(host.m_nWaitDepth, 0);
    // The folder holds the saved file alone, so no helper file may remain after a save.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(FileIoTest, SaveOfEmptyDocumentCreatesAnEmptyFile) {
    std::string path = dir / "empty.txt";
    // Existing contents have to be cut away even though there is no text to write over them.
    WriteFileBytes(path, "previous contents");
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(FileIoTest, BlocksOfAnyBytesRoundTripUnchanged) {
    // The tools' form: UUENCODE From File reads a file as it stands and
    // UUDECODE To File writes decoded bytes as they stand.
    std::string bytes;
    // Every byte value occurs three times, NUL, CR and LF among them, so any filtering or line end
    // conversion would change the result.
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char(i % 256);
    std::string path = dir / "data.bin";
    HGLOBAL block = BlockOf(bytes);
    EXPECT_TRUE(doc.WriteFileBlock(path, block, DWORD(bytes.size()), FALSE));
    GlobalFree(block);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(doc.IsModified());

    doc.InsertText("edited");
    DWORD length = 0;
    HGLOBAL back = doc.ReadFileBlock(path, length);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(back)), length), bytes);
    GlobalUnlock(back);
    GlobalFree(back);
    EXPECT_TRUE(doc.IsModified());  // writing a block leaves the flag alone
    EXPECT_EQ(TextOf(doc), "edited");
}

// Save writes the line ends the file had: a file of LF alone comes back
// with LF alone and one of CR LF with CR LF, each differing from the
// original only by the edit; a mixed file, one without a line break and a
// new document are written with CR LF. A soft break is never written.
struct LineEndCase {
    const char* name;
    std::string file;
    std::string saved;  // after "!" typed at the start and a soft break after it
};

class LineEndsRoundTrip : public FileIoTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndsRoundTrip, SaveWritesTheLineEndsTheFileHad) {
    const LineEndCase& c = GetParam();
    std::string path = dir / "mail.txt";
    WriteFileBytes(path, c.file);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.InsertChars('!', 1);
    doc.InsertChars('\r', 1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), c.saved);
    // Saved again as it is now, the file stays as it was.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadFileBytes(path), c.saved);
}

// The companion reads its input in pieces: the scan gives the file's answer
// wherever the pieces are cut, a CR LF cut between its two bytes included.
TEST_P(LineEndsRoundTrip, TheScanInPiecesGivesTheFilesAnswer) {
    const LineEndCase& c = GetParam();
    const bool bLfAlone = c.saved.find('\n') != std::string::npos && c.saved.find("\r\n") == std::string::npos;
    const BYTE* p = reinterpret_cast<const BYTE*>(c.file.data());
    EXPECT_EQ(LineEndsOfFile(p, DWORD(c.file.size())), bLfAlone ? LineEnds::Lf : LineEnds::CrLf);
    for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
        CLineEndsScan scan;
        scan.Put(p, cut);
        scan.Put(p + cut, c.file.size() - cut);
        EXPECT_EQ(scan.Result(), bLfAlone ? LineEnds::Lf : LineEnds::CrLf) << "cut at " << cut;
        // Only a CR LF decides before the end: a later one would make it CR LF.
        EXPECT_EQ(scan.Decided(), c.file.find("\r\n") != std::string::npos) << "cut at " << cut;
        scan.End();
        EXPECT_TRUE(scan.Decided());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndsRoundTrip,
    ::testing::Values(LineEndCase{"lfAlone", "one\ntwo\n\nend", "!one\ntwo\n\nend"},
                      LineEndCase{"crLf", "one\r\ntwo\r\n", "!one\r\ntwo\r\n"},
                      LineEndCase{"mixedIsCrLf", "one\r\ntwo\nend", "!one\r\ntwo\r\nend"},
                      LineEndCase{"lfAfterALoneCr", "o\rne\ntwo", "!one\ntwo"},
                      LineEndCase{"crLfLateInTheFile", "a\rb\nc\r\n", "!ab\r\nc\r\n"},
                      LineEndCase{"noLineBreak", "one", "!one"},
                      LineEndCase{"empty", "", "!"}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

TEST_F(FileIoTest, ANewDocumentWritesCrLfAfterAFileOfLfAlone) {
    std::string lf = dir / "lf.txt", out = dir / "out.txt";
    WriteFileBytes(lf, "a\nb");
    ASSERT_TRUE(doc.OnOpenDocument(lf));
    ASSERT_TRUE(doc.OnNewDocument());
    doc.InsertText("x\ny");
    ASSERT_TRUE(doc.OnSaveDocument(out));
    EXPECT_EQ(ReadFileBytes(out), "x\r\ny");
}

// Save then open gives the text back without its soft breaks; the file
// holds no CR except in CR LF.
class SaveLoadRoundTrip : public FileIoTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SaveLoadRoundTrip, TextComesBack) {
    std::mt19937 rng(GetParam());
    const char alphabet[] = {'a', 'Z', ' ', '\t', '\n', '\r', '\x7f', '\xa4', '\x40', '\xff'};
    std::string text;
    // Up to 8999 bytes, enough to run over several write pieces, so that LF and CR also fall near
    // their borders.
    int n = int(rng() % 9000);
    for (int i = 0; i < n; ++i)
        text += alphabet[rng() % sizeof alphabet];
    // The text is set directly because InsertText drops CR bytes, and the soft breaks would be
    // gone before the save.
    SetRawText(doc, text);
    std::string path = dir / "trip.txt";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    std::string file = ReadFileBytes(path);
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r') {
            // For a CR in last place, the index equals the size, where std::string yields a NUL.
            // The check then fails without reading out of bounds.
            ASSERT_EQ(file[i + 1], '\n');
        }
    }
    ASSERT_TRUE(doc.OnOpenDocument(path));
    std::string expected;
    for (char c : text)
        if (c != '\r')
            expected += c;
    EXPECT_EQ(TextOf(doc), expected);
}

// Fixed seeds give the same texts on each run, so a failure can be repeated.
INSTANTIATE_TEST_SUITE_P(Seeds, SaveLoadRoundTrip, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace

namespace {
// The load filter and Save's line ends are the same for every encoding:
// random bytes (UTF-8 sequences whole and cut, stray and control bytes, CR,
// LF) opened and saved under UTF-8 give exactly what Latin-1 gives, and a
// byte-order mark stays where it was.
TEST_F(FileIoTest, OpenAndSaveUnderUtf8GiveTheBytesOfLatin1) {
    const char* pieces[] = {"a", " ", "\t", "\n", "\r", "\r\n", "\x01", "\x1B", "\x7F", "\x80", "\xFF",
                            "\xC3\xA9", "\xE4\xB8\xAD", "\xE4\xB8", "\xF0\x9F\x98\x80", "\xF0\x9F",
                            "\xED\xA0\x80", "\xC0\xAF", "\xCC\x81", "\xEF\xBB\xBF", "\xE2\x80\x8D"};
    std::mt19937 rng(28);
    for (int round = 0; round < 60; ++round) {
        std::string file = round == 0 ? "\xEF\xBB\xBFhello\n" : "";
        const int n = 1 + int(rng() % 200);
        for (int k = 0; round > 0 && k < n; ++k)
            file += pieces[rng() % std::size(pieces)];
        const std::string in = dir / "in.txt";
        WriteFileBytes(in, file);
        std::string saved[2];
        const int encodings[2] = {ENC_LATIN1, ENC_UTF8};
        for (int e = 0; e < 2; ++e) {
            doc.m_nEncoding = SHORT(encodings[e]);
            ASSERT_TRUE(doc.OnOpenDocument(in));
            const std::string out = dir / ("out" + std::to_string(e) + ".txt");
            ASSERT_TRUE(doc.OnSaveDocument(out));
            saved[e] = ReadFileBytes(out);
        }
        ASSERT_EQ(saved[1], saved[0]) << "round " << round;
        if (round == 0) {
            EXPECT_EQ(saved[1], "\xEF\xBB\xBFhello\n") << "the byte-order mark is kept (and the LF alone)";
        }
    }
}
}  // namespace
