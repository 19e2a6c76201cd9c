// Every allocation of the UUENCODE and UUDECODE cores made to fail in turn,
// alone and with the document and file routines they are used with: the
// result is then "nothing" (no block, no block left behind, the document
// and the files as they were). The commands on the view are tried in
// tests/view/test_alloc_faults.cpp.
#include <gtest/gtest.h>

#include <random>

#include "document/vellora_doc.h"
#include "fault/alloc_faults.h"
#include "framework/headless/recording_app_host.h"
#include "framework/docview/view.h"
#include "support/peer_process.h"
#include "support/uu_test_util.h"
#include "tools/uudecode_buffer.h"
#include "tools/uuencode_buffer.h"
#include "tools/uuencode_input.h"

namespace {

// Keeps the hint of each update in order, so an empty list shows that the document told its view
// nothing.
class CHintCount : public CView {
public:
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

// The pointer belongs to s and is good only while s lives unchanged.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// A document without text may have no block at all, which is why the handle is tested before it is
// locked.
std::string TextOf(const CVelloraDoc& doc) {
    return doc.m_hText ? BlockBytes(doc.m_hText, doc.m_dwLength) : std::string();
}

// A document holding text, unmodified or modified, with a view and a host.
struct DocFixture {
    // The order of these members matters: scoped takes the address of host, and destruction runs
    // backwards, so the view and the document go while the host is still there.
    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CHintCount view;

    // The flag is set after the insertion so that the argument decides it, and the hints are
    // cleared last so that the tests see just their own. The text goes in as a C string and would
    // end at an embedded NUL.
    DocFixture(const std::string& text, BOOL modified) {
        view.SetDocument(&doc);
        doc.InsertText(text.c_str());
        doc.SetModifiedFlag(modified);
        view.hints.clear();
    }
};

class ToolFaults : public ::testing::Test {
protected:
    // Runs after a failed test too, so no fault setting is carried into the next one.
    void TearDown() override { MemTest::Reset(); }
    std::mt19937 rng{2024};
};

TEST_F(ToolFaults, UuencodeWithoutMemoryGivesNothing) {
    // The sizes cover no data (passed as a null pointer), a group padded from one byte, exactly
    // one full line, and 22 full lines with 10 bytes over.
    for (size_t n : {size_t(0), size_t(1), size_t(45), size_t(1000)}) {
        const std::string data = RandomBytes(rng, n);
        ForEachAllocationFault("UuencodeBuffer of " + std::to_string(n) + " bytes", 1, [&](long k) {
            const long live = MemTest::LiveBlocks();
            DWORD length = 0;
            AllocFault fault(k);
            HGLOBAL h = UuencodeBuffer(n ? Bytes(data) : nullptr, DWORD(n), "name.bin", &length);
            // The fault is disarmed before the checks, because Decode below allocates a block of
            // its own that must neither fail nor be counted.
            const long attempts = fault.Disarm();
            // Both outcomes are checked: a failed allocation must give null and leave the block
            // count as it was, while a round without a failure must give a result that decodes to
            // the input.
            if (fault.Failed()) {
                EXPECT_EQ(h, nullptr);
                EXPECT_EQ(MemTest::LiveBlocks(), live);
            } else {
                const Decoded back = Decode(BlockBytes(h, length));
                EXPECT_TRUE(back.ok);
                EXPECT_EQ(back.bytes, data);
                GlobalFree(h);
            }
            return attempts;
        });
    }
}

TEST_F(ToolFaults, SavedFormOfTheTextWithoutMemoryGivesNothing) {
    // The lone "\r" is a soft break and vanishes, while both "\n" become "\r\n": 18 bytes in, 19
    // out.
    const std::string text = "first\rsoft\nsecond\n";
    ForEachAllocationFault("UuencodeTextInput", 1, [&](long k) {
        const long live = MemTest::LiveBlocks();
        DWORD size = 0;
        AllocFault fault(k);
        HGLOBAL h = UuencodeTextInput(Bytes(text), DWORD(text.size()), &size);
        const long attempts = fault.Disarm();
        if (fault.Failed()) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(MemTest::LiveBlocks(), live);
        } else {
            EXPECT_EQ(BlockBytes(h, size), "firstsoft\r\nsecond\r\n");
            GlobalFree(h);
        }
        return attempts;
    });
}

TEST_F(ToolFaults, UudecodeWithoutMemoryGivesNothing) {
    // The texts are encoded here, before a fault is armed. The empty file matters because its
    // successful result has a count of 0 yet is still a block, unlike the null of a failure.
    const struct {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"UudecodeToBlock", WithCrLf(Encode("decoded \x81\x40 bytes\n", "out.txt")),
         "decoded \x81\x40 bytes\n"},
        {"UudecodeToBlock of an empty file", Encode("", "empty"), ""},
    };
    for (const auto& c : cases) {
        ForEachAllocationFault(c.name, 1, [&](long k) {
            const long live = MemTest::LiveBlocks();
            char name[UUDECODE_NAME_SIZE];
            DWORD count = 0;
            AllocFault fault(k);
            HGLOBAL h = UudecodeToBlock(Bytes(c.text), DWORD(c.text.size()), name, &count);
            const long attempts = fault.Disarm();
            if (fault.Failed()) {
                EXPECT_EQ(h, nullptr);
                EXPECT_EQ(MemTest::LiveBlocks(), live);
            } else {
                EXPECT_EQ(BlockBytes(h, count), c.bytes);
                GlobalFree(h);
            }
            return attempts;
        });
    }
}

// UUENCODE Document: the saved form of the text, then its encoding; the
// text itself is only read.
TEST_F(ToolFaults, UuencodeOfTheDocumentLeavesTheDocument) {
    ForEachAllocationFault("UUENCODE Document (document, saved form, encoding)", 2, [&](long k) {
        DocFixture s("mail body\nwith two lines\n", TRUE);
        // Counted after the fixture is built, so the document's own text block is part of the
        // baseline.
        const long live = MemTest::LiveBlocks();
        const std::string text = TextOf(s.doc);
        AllocFault fault(k);
        const BYTE* lpText = GlobalLock(s.doc.m_hText);
        DWORD size = 0, length = 0;
        HGLOBAL hInput = UuencodeTextInput(lpText, s.doc.m_dwLength, &size);
        HGLOBAL hOut = nullptr;
        // When the saved form cannot be had, the encoder is not called and hOut stays null.
        // Otherwise the saved form is freed whether or not the encoding succeeded, so a failure of
        // the second step leaves nothing behind either.
        if (hInput) {
            hOut = UuencodeBuffer(GlobalLock(hInput), size, "mail.txt", &length);
            GlobalUnlock(hInput);
            GlobalFree(hInput);
        }
        GlobalUnlock(s.doc.m_hText);
        const long attempts = fault.Disarm();
        // Holds in both directions: no result without a failed allocation, and no failed
        // allocation hidden behind a result.
        EXPECT_EQ(hOut == nullptr, fault.Failed());
        if (hOut) {
            EXPECT_EQ(Decode(BlockBytes(hOut, length)).bytes, "mail body\r\nwith two lines\r\n");
            GlobalFree(hOut);
        }
        // By now hOut is freed as well, so the same count is right for both outcomes.
        EXPECT_EQ(MemTest::LiveBlocks(), live);
        EXPECT_EQ(TextOf(s.doc), text);
        EXPECT_TRUE(s.doc.IsModified());
        EXPECT_TRUE(s.view.hints.empty());
        return attempts;
    });
}

// UUENCODE From File: the file block, then its encoding. A file block that
// cannot be had is not reported.
TEST_F(ToolFaults, UuencodeFromFileWithoutMemory) {
    TempDir dir;
    const std::string data = RandomBytes(rng, 3000);
    // Written once, outside the rounds, since they only read it.
    WriteFileBytes(dir / "photo.jpg", data);
    ForEachAllocationFault("UUENCODE From File (file block, encoding)", 2, [&](long k) {
        DocFixture s("unsaved", TRUE);
        const long live = MemTest::LiveBlocks();
        AllocFault fault(k);
        DWORD size = 0, length = 0;
        HGLOBAL hFile = s.doc.ReadFileBlock(dir / "photo.jpg", size);
        HGLOBAL hOut = nullptr;
        if (hFile) {
            hOut = UuencodeBuffer(GlobalLock(hFile), size, "photo.jpg", &length);
            GlobalUnlock(hFile);
            GlobalFree(hFile);
        }
        const long attempts = fault.Disarm();
        // A failure in either step, reading the file or encoding it, must end in the same null
        // result.
        EXPECT_EQ(hOut == nullptr, fault.Failed());
        if (hOut) {
            EXPECT_EQ(Decode(BlockBytes(hOut, length)).bytes, data);
            GlobalFree(hOut);
        }
        EXPECT_EQ(MemTest::LiveBlocks(), live);
        EXPECT_TRUE(s.host.m_messageBoxes.empty());
        // The depth must be back at zero on the failed path too.
        EXPECT_EQ(s.host.m_nWaitDepth, 0);
        EXPECT_EQ(TextOf(s.doc), "unsaved");
        return attempts;
    });
}

// UUDECODE To File: without the decoded block no file is touched.
TEST_F(ToolFaults, UudecodeToFileWithoutMemoryTouchesNoFile) {
    TempDir dir;
    const std::string data = RandomBytes(rng, 700);
    const std::string text = Encode(data, "data.bin");
    ForEachAllocationFault("UUDECODE To File", 1, [&](long k) {
        // Put back in each round, because a successful round replaces the contents.
        WriteFileBytes(dir / "data.bin", "the old file");
        // Taken before the fixture this time, so the document's text block is not in it; that
        // block is the 1 added in the last check.
        const long base = MemTest::LiveBlocks();
        DocFixture s(text, FALSE);
        AllocFault fault(k);
        char name[UUDECODE_NAME_SIZE];
        DWORD count = 0;
        HGLOBAL hDecoded = UudecodeToBlock(GlobalLock(s.doc.m_hText), s.doc.m_dwLength, name, &count);
        GlobalUnlock(s.doc.m_hText);
        if (hDecoded) {
            // The name decoded from the text is "data.bin" again, so the write lands on the old
            // file.
            EXPECT_TRUE(s.doc.WriteFileBlock(dir / name, hDecoded, count, FALSE));
            GlobalFree(hDecoded);
        }
        // Disarmed only after the write, so allocations made while writing the file are open to
        // the fault as well.
        const long attempts = fault.Disarm();
        // The file holds either all of the old bytes or all of the new ones, and the listing below
        // shows that no second file stays in the folder.
        EXPECT_EQ(ReadFileBytes(dir / "data.bin"), fault.Failed() ? "the old file" : data);
        EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"data.bin"});
        EXPECT_TRUE(s.host.m_messageBoxes.empty());
        EXPECT_FALSE(s.doc.IsModified());
        EXPECT_EQ(MemTest::LiveBlocks(), base + 1);
        return attempts;
    });
}

}  // namespace
