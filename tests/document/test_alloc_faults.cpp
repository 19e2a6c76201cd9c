// Every allocation of every document operation made to fail in turn: the
// operation then changes nothing (same bytes, counters, block, modified flag,
// no hint, no message, no block left behind), except a load, which leaves
// the empty document it promises.
#include <gtest/gtest.h>

#include <memory>

#include "doc_test_support.h"
#include "fault/alloc_faults.h"
#include "framework/text/dbcs.h"

namespace {

// Everything a failed operation must leave as it was.
struct DocState {
    std::string text;
    HGLOBAL block;
    DWORD capacity, length, caret, caretLine, lineCount;
    SHORT encoding;
    BOOL modified;
    long liveBlocks;

    static DocState Of(const CVelloraDoc& doc) {
        return DocState{TextOf(doc),       doc.m_hText,       doc.m_dwCapacity,
                        doc.m_dwLength,    doc.m_dwCaret,     doc.m_dwCaretLine,
                        doc.m_dwLineCount, doc.m_nEncoding,   doc.IsModified(),
                        MemTest::LiveBlocks()};
    }
    bool operator==(const DocState& o) const {
        return text == o.text && block == o.block && capacity == o.capacity && length == o.length &&
               caret == o.caret && caretLine == o.caretLine && lineCount == o.lineCount &&
               encoding == o.encoding && modified == o.modified && liveBlocks == o.liveBlocks;
    }
};

std::ostream& operator<<(std::ostream& os, const DocState& s) {
    return os << "{text '" << s.text << "', capacity " << s.capacity << ", length " << s.length
              << ", caret " << s.caret << ", caretLine " << s.caretLine << ", lines "
              << s.lineCount << ", enc " << s.encoding << ", modified " << s.modified
              << ", blocks " << s.liveBlocks << "}";
}

// The document's promises, whatever happened.
void ExpectInvariants(const CVelloraDoc& doc) {
    if (!doc.m_hText) {
        EXPECT_EQ(doc.m_dwCapacity, 0u);
        EXPECT_EQ(doc.m_dwLength, 0u);
        EXPECT_EQ(doc.m_dwCaret, 0u);
        EXPECT_EQ(doc.m_dwCaretLine, 0u);
        EXPECT_EQ(doc.m_dwLineCount, 1u);
        return;
    }
    const std::string text = TextOf(doc);
    EXPECT_LE(doc.m_dwCaret, doc.m_dwLength);
    EXPECT_LE(doc.m_dwLength, doc.m_dwCapacity);
    EXPECT_EQ(GlobalSize(doc.m_hText), doc.m_dwCapacity);
    DWORD breaks = 0, before = 0;
    for (DWORD i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            ++breaks;
            before += i < doc.m_dwCaret;
        }
    }
    EXPECT_EQ(doc.m_dwLineCount, 1 + breaks);
    EXPECT_EQ(doc.m_dwCaretLine, before);
}

// A document with a view and a host, in a chosen state.
struct DocFixture {
    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;

    // text held raw with the caret at caret; capacity exactly the length
    // unless extra room is asked for; no block at all for nullptr.
    DocFixture(const char* text, DWORD caret, BOOL modified, DWORD room = 0) {
        view.SetDocument(&doc);
        if (text) {
            SetRawText(doc, std::string(text) + std::string(room, '?'), caret);
            doc.m_dwLength -= room;
            doc.m_dwLineCount = 1;
            for (DWORD i = 0; i < doc.m_dwLength; ++i)
                doc.m_dwLineCount += text[i] == '\n' || text[i] == '\r';
        }
        doc.m_nEncoding = ENC_SJIS;
        doc.SetModifiedFlag(modified);
    }
};

// An operation on the document whose every allocation must be survivable.
struct EditCase {
    const char* name;
    const char* text;  // nullptr: a document without a block
    DWORD caret;
    DWORD room;        // spare capacity behind the text
    long allocations;  // what the operation attempts (-1: at least one)
    std::function<void(CVelloraDoc&)> op;
    std::string after;  // the text when no allocation fails
    DWORD caretAfter;
};

class EditFaults : public ::testing::TestWithParam<EditCase> {
protected:
    void TearDown() override { MemTest::Reset(); }
};

TEST_P(EditFaults, AFailedAllocationChangesNothing) {
    const EditCase& c = GetParam();
    for (BOOL modified : {FALSE, TRUE}) {
        ForEachAllocationFault(std::string(c.name) + (modified ? " (modified)" : ""), c.allocations,
                               [&](long k) {
            DocFixture s(c.text, c.caret, modified, c.room);
            const DocState before = DocState::Of(s.doc);
            AllocFault fault(k);
            c.op(s.doc);
            const long attempts = fault.Disarm();
            ExpectInvariants(s.doc);
            EXPECT_TRUE(s.host.m_messageBoxes.empty()) << "failure is quiet";
            if (fault.Failed()) {
                EXPECT_EQ(DocState::Of(s.doc), before);
                EXPECT_TRUE(s.view.hints.empty()) << "no hint for a change that did not happen";
            } else {
                EXPECT_EQ(TextOf(s.doc), c.after);
                EXPECT_EQ(s.doc.m_dwCaret, c.caretAfter);
                EXPECT_TRUE(s.doc.IsModified());
                EXPECT_FALSE(s.view.hints.empty());
            }
            return attempts;
        });
    }
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

INSTANTIATE_TEST_SUITE_P(
    Document, EditFaults,
    ::testing::Values(
        EditCase{"TypingIntoAFullBlock", "abc\ndef", 4, 0, 1,
                 [](CVelloraDoc& d) { d.InsertChars('x', 1); }, "abc\nxdef", 5},
        EditCase{"TypingIntoAnEmptyDocument", nullptr, 0, 0, 1,
                 [](CVelloraDoc& d) { d.InsertChars('\n', 3); }, "\n\n\n", 3},
        EditCase{"LongRepeatGrowsOnce", "ab", 1, 0, 1,
                 [](CVelloraDoc& d) { d.InsertChars('\x82', 65535); },
                 "a" + Repeat('\x82', 65535) + "b", 65536},
        EditCase{"TypingWithRoomAllocatesNothing", "ab", 2, 5, 0,
                 [](CVelloraDoc& d) { d.InsertChars('c', 5); }, "abccccc", 7},
        EditCase{"PasteIntoText", "one\ntwo", 3, 0, 1,
                 [](CVelloraDoc& d) { d.InsertText("x\r\ny\x01z"); }, "onex\nyz\ntwo", 7},
        EditCase{"PasteIntoAnEmptyDocument", nullptr, 0, 0, 1,
                 [](CVelloraDoc& d) { d.InsertText("\x88\x9f tab\there"); }, "\x88\x9f tab\there", 11},
        EditCase{"PasteOfOnlyDroppedBytesIntoAnEmptyDocument", nullptr, 0, 0, 1,
                 [](CVelloraDoc& d) { d.InsertText("\r\r\r"); }, "", 0},
        EditCase{"RichTextPaste", "ab", 1, 0, 2,
                 [](CVelloraDoc& d) {
                     d.PasteRichText("{\\rtf1{\\fonttbl{\\f0 Arial;}}Hi\\par th\\'e9re\\tab!}");
                 },
                 "aHi\nth\xe9re\t!b", 11},
        EditCase{"RichTextPasteOfNoText", "ab", 2, 0, -1,
                 [](CVelloraDoc& d) { d.PasteRichText("plain, not rich"); }, "ab", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The load replaces the text: without memory for the new text the document
// is left empty, unmodified, and its views are reset, as a load of an empty
// file would leave it. The encoding stays.
TEST(LoadFaults, LoadWithoutMemoryLeavesTheEmptyDocument) {
    const std::string file = "new\r\nfile \x81\x40 text\x1a";
    for (BOOL modified : {FALSE, TRUE}) {
        ForEachAllocationFault(modified ? "LoadText (modified)" : "LoadText", 1, [&](long k) {
            DocFixture s("old\ntext", 2, modified);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(file.size()));
            std::memcpy(GlobalLock(block), file.data(), file.size());
            GlobalUnlock(block);
            const long live = MemTest::LiveBlocks();
            AllocFault fault(k);
            s.doc.LoadText(block, DWORD(file.size()));
            const long attempts = fault.Disarm();
            ExpectInvariants(s.doc);
            EXPECT_EQ(TextOf(s.doc), fault.Failed() ? "" : "new\nfile \x81\x40 text");
            EXPECT_EQ(s.doc.m_hText == nullptr, fault.Failed());
            EXPECT_EQ(s.doc.m_dwCaret, 0u);
            EXPECT_FALSE(s.doc.IsModified());
            EXPECT_EQ(s.doc.m_nEncoding, ENC_SJIS);
            EXPECT_EQ(s.view.Numbers(), (std::vector<LPARAM>{HINT_RESET, HINT_REWRAP_ALL, HINT_REPAINT}));
            // The old text is freed, the new one held, the caller's block untouched.
            EXPECT_EQ(MemTest::LiveBlocks(), live - (fault.Failed() ? 1 : 0));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalLock(block)), file.size()), file);
            GlobalUnlock(block);
            GlobalFree(block);
            return attempts;
        });
    }
}

// File Open: the file block first (without it the open fails and the text
// stays, with no message), then the text: without room for it the open fails
// with the default prompt and the unsaved text stays, since an empty document
// under the file's name would be written over the file by the next Save.
TEST(LoadFaults, OpenWithoutMemory) {
    ScratchDir dir;
    const std::string path = dir / "letter.txt";
    WriteFileBytes(path, "Dear reader,\r\n\x81\x40\r\n");
    // The file block is the only allocation: it becomes the text.
    ForEachAllocationFault("OnOpenDocument", 1, [&](long k) {
        DocFixture s("unsaved work", 5, TRUE);
        const DocState before = DocState::Of(s.doc);
        AllocFault fault(k);
        const BOOL opened = s.doc.OnOpenDocument(path);
        const long attempts = fault.Disarm();
        ExpectInvariants(s.doc);
        EXPECT_EQ(s.host.m_nWaitDepth, 0);
        if (k == 1) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(DocState::Of(s.doc), before);
            EXPECT_TRUE(s.view.hints.empty());
            EXPECT_TRUE(s.host.m_messageBoxes.empty());
        } else {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(s.host.m_messageBoxes.empty());
            EXPECT_EQ(TextOf(s.doc), "Dear reader,\n\x81\x40\n");
            EXPECT_FALSE(s.doc.IsModified());
        }
        EXPECT_EQ(ReadFileBytes(path), "Dear reader,\r\n\x81\x40\r\n");
        return attempts;
    });
}

// File Open of a mail the load would damage, converted (the host's first
// answer, UTF-8): the file block, then the converted text's block. Without
// either the open fails and the unsaved text stays; the file is untouched.
TEST(LoadFaults, OpenConvertedWithoutMemory) {
    ScratchDir dir;
    const std::string path = dir / "mail.txt";
    const std::string jis = "\x1b$B;3ED\x1b(B\n";  // 山田 in ISO-2022-JP
    WriteFileBytes(path, jis);
    ForEachAllocationFault("OnOpenDocument converted", 2, [&](long k) {
        DocFixture s("unsaved work", 5, TRUE);
        const DocState before = DocState::Of(s.doc);
        AllocFault fault(k);
        const BOOL opened = s.doc.OnOpenDocument(path);
        const long attempts = fault.Disarm();
        ExpectInvariants(s.doc);
        EXPECT_EQ(s.host.m_nWaitDepth, 0);
        // Asked once the file is read.
        EXPECT_EQ(s.host.m_messageBoxes.size(), k == 1 ? 0u : 1u);
        if (k != 0) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(DocState::Of(s.doc), before);
            EXPECT_TRUE(s.view.hints.empty());
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(TextOf(s.doc), "\xE5\xB1\xB1\xE7\x94\xB0\n");
            EXPECT_EQ(s.doc.m_nEncoding, ENC_UTF8);
            EXPECT_EQ(s.doc.GetOpenOutcome(), CDocument::OpenOutcome::AsCopy);
        }
        EXPECT_EQ(ReadFileBytes(path), jis);
        return attempts;
    });
}

// GrowBuffer, as the wrap layout and the tools call it while holding the
// text: on failure the text is as it was and no longer held.
TEST(GrowFaults, GrowBufferWithoutMemoryKeepsTheText) {
    struct Case {
        const char* name;
        const char* text;
        DWORD extra;
        long allocations;
    } cases[] = {{"GrowBuffer past the capacity", "abc\r\ndef", 600, 1},
                 {"GrowBuffer without a block", nullptr, 3, 1},
                 {"GrowBuffer within the capacity", "abc", 0, 0}};
    for (const Case& c : cases) {
        ForEachAllocationFault(c.name, c.allocations, [&](long k) {
            DocFixture s(c.text, 0, FALSE);
            const DocState before = DocState::Of(s.doc);
            BYTE* lpText = s.doc.m_hText ? GlobalLock(s.doc.m_hText) : nullptr;
            AllocFault fault(k);
            BYTE* lpGrown = s.doc.GrowBuffer(lpText, c.extra);
            const long attempts = fault.Disarm();
            if (fault.Failed()) {
                EXPECT_EQ(lpGrown, nullptr);
                EXPECT_EQ(DocState::Of(s.doc), before);
            } else {
                if (!lpGrown) {
                    ADD_FAILURE() << "GrowBuffer failed without a fault";
                    return attempts;
                }
                EXPECT_GE(s.doc.m_dwCapacity, s.doc.m_dwLength + c.extra);
                EXPECT_EQ((s.doc.m_dwCapacity - before.capacity) % TEXT_GROWTH_STEP, 0u);
                EXPECT_EQ(TextOf(s.doc), c.text ? c.text : "");
                GlobalUnlock(s.doc.m_hText);
            }
            ExpectInvariants(s.doc);
            EXPECT_TRUE(s.view.hints.empty());
            return attempts;
        });
    }
}

}  // namespace
