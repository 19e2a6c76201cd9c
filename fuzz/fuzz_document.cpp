// The document under any sequence of its operations: load any bytes, then
// type, delete, paste text and Rich Text, move the caret, insert soft breaks
// through GrowBuffer as the wrap layout does, change the encoding, save into
// memory and start anew, with allocations failing where the input says.
// After every step the text equals a plain model of what the operations
// promise (a failed allocation changes nothing; a load without memory leaves
// an empty document), the invariants hold, the hints came in their order, no
// block is left behind, and every character boundary of the encoding is
// where the pairing rule puts it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/hints.h"
#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "framework/docview/view.h"
#include "framework/files/file.h"
#include "framework/text/dbcs.h"
#include "fuzz_support.h"

namespace {

// Records the hints the document sends to its views, in order of arrival, so that a step can
// compare the whole sequence.
class CHintLog : public CView {
public:
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

// A file that keeps what is written in memory.
class CMemoryFile : public CFile {
public:
    void Write(const void* lpBuf, UINT nCount) override {
        bytes.append(static_cast<const char*>(lpBuf), nCount);
    }
    std::string bytes;
};

// What the document should hold, worked out with string operations alone. The text includes the
// soft breaks, stored as CR, so offsets here and in the document are the same.
struct Model {
    std::string text;
    DWORD caret = 0;
    bool modified = false;
};

// Counts hard breaks (LF) and soft ones (CR) alike, since both end a display line: "a\rb\nc" with
// end 4 gives 2.
DWORD BreaksBefore(const std::string& s, DWORD end) {
    DWORD n = 0;
    for (DWORD i = 0; i < end; ++i)
        n += s[i] == '\n' || s[i] == '\r';
    return n;
}

// The caller owns the block and frees it. It must be made before arm(), or the planned failure
// would hit this allocation instead of the document's.
HGLOBAL BlockOf(const std::string& s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(s.size()));
    FUZZ_CHECK(h != nullptr, "test block");
    if (!s.empty())
        std::memcpy(GlobalLock(h), s.data(), s.size());
    GlobalUnlock(h);
    return h;
}

// Every boundary of a display line walked by the pairing rule: CharLength
// there is the unit's length and PrevCharLength the previous unit's.
// About 16 boundaries are asked, spread over the text.
void CheckBoundaries(const CVelloraDoc& doc, const std::string& text) {
    const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
    const DWORD n = DWORD(text.size());
    // Only the questions to the document are thinned out; the walk still visits each unit. With
    // 100 single-byte characters the stride is 7, so units 0, 7, 14 up to 98 are asked.
    const DWORD stride = n / 16 + 1;
    DWORD lineStart = 0, prev = 0;
    for (DWORD i = 0, unitIndex = 0; i < n; ++unitIndex) {
        const DWORD unit = DWORD(DbcsUnitLength(doc.m_nEncoding, p, i, n));
        if (unitIndex % stride == 0) {
            FUZZ_CHECK(doc.CharLength(i) == unit, "CharLength at " + std::to_string(i));
            // A line's first unit has a one-byte break before it. At offset 0 there is nothing
            // before it and i - prev would be 0, yet the document is expected to answer 1 there as
            // well.
            const DWORD back = i == lineStart ? 1 : i - prev;
            FUZZ_CHECK(doc.PrevCharLength(i) == back, "PrevCharLength at " + std::to_string(i));
        }
        if (unit == 2)
            FUZZ_CHECK(p[i] != '\n' && p[i] != '\r' && p[i + 1] != '\n' && p[i + 1] != '\r',
                       "a line break is never half of a pair");
        prev = i;
        i += unit;
        // Looks at the last byte of the unit just passed, as i has already moved on to the next
        // one.
        if (p[i - 1] == '\n' || p[i - 1] == '\r')
            lineStart = i;
    }
}

void Expect(const CHintLog& log, const std::vector<LPARAM>& hints, const char* op) {
    FUZZ_CHECK(log.hints == hints, std::string(op) + ": hints in their order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader r(data, size);
    MemTest::Reset();
    // The baseline for the leak checks, taken before the document exists. The inner scope destroys
    // the document before the last comparison with this number.
    const long live = MemTest::LiveBlocks();
    {
        CVelloraDoc doc;
        CHintLog log;
        log.SetDocument(&doc);
        Model m;

        for (int step = 0; step < 64 && !r.Empty(); ++step) {
            // Eleven operations; the value 10 falls to the default case.
            const BYTE op = r.Byte() % 11;
            // About one step in eight plans a failure, of the first or the second allocation; 0
            // plans none.
            const long failAt = (r.Byte() & 7) == 0 ? 1 + r.Below(2) : 0;
            log.hints.clear();
            const Model before = m;
            const char* name = "?";
            bool failed = false;
            // Starts the count afresh right before the operation, so that failAt counts the
            // operation's own allocations and none of the test's.
            auto arm = [&] {
                MemTest::Reset();
                MemTest::FailNth(failAt);
            };
            auto disarm = [&] {
                // A planned failure counts only if the operation got that far: with failAt 2 and a
                // single allocation, the operation succeeded. The attempts have to be read before
                // Reset clears them.
                failed = failAt > 0 && failAt <= MemTest::Attempts();
                MemTest::Reset();
            };

            switch (op) {
            case 0: {  // typing, Enter, Tab, a repeat count
                name = "InsertChars";
                BYTE ch = r.Byte();
                // Control bytes other than TAB become Enter, so the model needs no rule for typing
                // bytes that a load would drop.
                if (ch < 0x20 && ch != '\t')
                    ch = '\n';
                // Mostly a few keystrokes; sometimes a long repeat (beyond one
                // 512-byte growth step).
                const WORD count = WORD(r.Below(r.Byte() < 16 ? 1100 : 8));
                arm();
                doc.InsertChars(ch, count);
                disarm();
                // A repeat count of 0 must be as silent as a failed allocation: no hints, no
                // change, no modified flag.
                if (count == 0 || failed) {
                    Expect(log, {}, name);
                    break;
                }
                m.text.insert(m.caret, count, char(ch));
                // Typing has its own caret rule, because a single typed byte may be just the start
                // of a UTF-8 character.
                m.caret = FuzzTypedCaretStop(m.text, m.caret + count, doc.m_nEncoding);
                m.modified = true;
                // Enter is expected to ask for one more rewrap than other characters, whatever the
                // repeat count.
                if (ch == '\n')
                    Expect(log, {HINT_INSERTED, HINT_CARET_ADVANCED, HINT_REWRAP_AT, HINT_REWRAP_AT}, name);
                else
                    Expect(log, {HINT_INSERTED, HINT_CARET_ADVANCED, HINT_REWRAP_AT}, name);
                break;
            }
            case 1: {  // Backspace, Delete, Cut
                name = "DeleteTo";
                const DWORD pos = r.Below(DWORD(m.text.size()) + 1);
                arm();
                doc.DeleteTo(pos);
                disarm();
                // Deleting up to the caret itself removes nothing and sends no hints. The failure
                // is armed, but the model has no branch for it: a deletion is expected to go
                // through without new memory.
                if (pos == m.caret || !doc.m_hText) {
                    Expect(log, {}, name);
                    break;
                }
                const DWORD lo = pos < m.caret ? pos : m.caret;
                const DWORD hi = pos < m.caret ? m.caret : pos;
                m.text.erase(lo, hi - lo);
                // Under UTF-8 the two sides of the gap can join into one cluster, so the caret may
                // end up behind lo.
                m.caret = FuzzCaretStop(m.text, lo, doc.m_nEncoding);
                m.modified = true;
                Expect(log, {HINT_DELETED, HINT_REWRAP_AT}, name);
                break;
            }
            case 2:
            case 3: {  // plain-text paste, Rich Text paste
                // The paste calls take text that ends at a NUL, so the source is cut at its first
                // NUL for the model too.
                const std::string source = std::string(r.Bytes(80).c_str());
                std::string plain = source;
                if (op == 3) {
                    name = "PasteRichText";
                    // The run without an output buffer returns the size, NUL included; the second
                    // run fills a block of that size.
                    std::vector<char> out(RtfToText(source.c_str(), nullptr));
                    RtfToText(source.c_str(), out.data());
                    plain = out.data();
                    arm();
                    doc.PasteRichText(source.c_str());
                } else {
                    name = "InsertText";
                    arm();
                    doc.InsertText(source.c_str());
                }
                disarm();
                if (failed) {
                    Expect(log, {}, name);
                    break;
                }
                // A paste drops the same bytes as a load: "a\r\nb" goes in as "a\nb".
                const std::string kept = FuzzKeptBytes(plain);
                m.text.insert(m.caret, kept);
                m.caret = FuzzCaretStop(m.text, m.caret + DWORD(kept.size()), doc.m_nEncoding);
                m.modified = true;
                const bool lines = kept.find('\n') != std::string::npos;
                // A pasted LF calls for a rewrap of the whole text, otherwise one place is enough.
                // A paste that keeps no bytes still sends all three hints and sets the modified
                // flag.
                Expect(log, {HINT_INSERTED, HINT_CARET_ADVANCED, lines ? HINT_REWRAP_ALL : HINT_REWRAP_AT},
                       name);
                break;
            }
            case 4: {  // the view moves the caret and keeps its line
                name = "caret move";
                const DWORD pos = r.Below(DWORD(m.text.size()) + 1);
                // Caret and caret line are plain fields that must change together; the document
                // check after the switch recounts the line. The position may be any byte, even one
                // inside a character.
                doc.m_dwCaret = pos;
                doc.m_dwCaretLine = BreaksBefore(m.text, pos);
                m.caret = pos;
                break;
            }
            case 5: {  // the wrap layout inserts a soft break
                name = "GrowBuffer";
                const DWORD pos = r.Below(DWORD(m.text.size()) + 1);
                BYTE* lpText = doc.m_hText ? GlobalLock(doc.m_hText) : nullptr;
                arm();
                // Growing may move the block, so from here on only the returned address is used.
                lpText = doc.GrowBuffer(lpText, 1);
                disarm();
                if (!lpText) {
                    FUZZ_CHECK(failed, "GrowBuffer fails only without memory");
                    break;
                }
                // The two ranges overlap. For "abcd" and pos 2, "cd" moves up to offset 3 and the
                // CR goes to 2, giving "ab\rcd". The length must still be the old one here.
                CVelloraDoc::MoveBytes(lpText + pos + 1, lpText + pos, doc.m_dwLength - pos);
                lpText[pos] = '\r';
                GlobalUnlock(doc.m_hText);
                ++doc.m_dwLength;
                ++doc.m_dwLineCount;
                // A break exactly at the caret goes in behind it, so the caret keeps its offset
                // and its line; only a break in front moves it.
                if (pos < doc.m_dwCaret) {
                    ++doc.m_dwCaret;
                    ++doc.m_dwCaretLine;
                }
                m.text.insert(pos, 1, '\r');
                if (pos < m.caret)
                    ++m.caret;
                Expect(log, {}, name);
                break;
            }
            case 6: {  // File Open of any bytes, UUDECODE Document
                name = "LoadText";
                const std::string bytes = r.Bytes(300);
                HGLOBAL h = BlockOf(bytes);
                arm();
                doc.LoadText(h, DWORD(bytes.size()));
                disarm();
                // The test frees its block whether the load worked or not, so the document has to
                // keep a copy of its own.
                GlobalFree(h);
                // A failed load does not keep the old text: the document ends up empty, and the
                // same three hints are expected.
                m.text = failed ? std::string() : FuzzKeptBytes(bytes);
                m.caret = 0;
                m.modified = false;
                Expect(log, {HINT_RESET, HINT_REWRAP_ALL, HINT_REPAINT}, name);
                break;
            }
            case 7: {  // Save, into memory
                name = "WriteText";
                CMemoryFile file;
                doc.WriteText(file, doc.m_hText, doc.m_dwLength, TRUE);
                std::string expected;
                // Soft breaks exist only for display: "a\rb\n" is saved as "ab\r\n".
                for (char c : m.text) {
                    if (c == '\n')
                        expected += "\r\n";
                    else if (c != '\r')
                        expected += c;
                }
                FUZZ_CHECK(file.bytes == expected, "saved form: LF as CR LF, no CR");
                break;
            }
            case 8: {  // an encoding command
                name = "encoding";
                // Text and caret stay as they are; only the reading of the bytes as units changes,
                // for the boundary check below and for later steps.
                doc.m_nEncoding = SHORT(r.Below(ENC_COUNT));
                break;
            }
            case 9: {  // File New
                name = "OnNewDocument";
                // Set first, so that the modified check below shows that a new document clears the
                // flag.
                doc.SetModifiedFlag(TRUE);
                FUZZ_CHECK(doc.OnNewDocument(), name);
                m = Model();
                Expect(log, {HINT_RESET}, name);
                break;
            }
            default: {  // several keystrokes of double-byte characters
                name = "InsertChars pairs";
                // Leads run from 0x81 to 0xFE and trails from 0x40 to 0xFE, whatever the encoding,
                // so some pairs are not valid characters in it.
                const BYTE lead = BYTE(0x81 + r.Below(0x7E));
                const BYTE trail = BYTE(0x40 + r.Below(0xBF));
                // No failure is armed here, so failed stays false. The model repeats the bytes one
                // at a time, because the caret is settled after each.
                for (int i = 0; i < 3; ++i) {
                    doc.InsertChars(lead, 1);
                    doc.InsertChars(trail, 1);
                }
                for (int i = 0; i < 3; ++i) {
                    m.text.insert(m.caret, 1, char(lead));
                    m.caret = FuzzTypedCaretStop(m.text, m.caret + 1, doc.m_nEncoding);
                    m.text.insert(m.caret, 1, char(trail));
                    m.caret = FuzzTypedCaretStop(m.text, m.caret + 1, doc.m_nEncoding);
                }
                m.modified = true;
                break;
            }
            }

            // Comes first because FuzzTextOf reads m_dwLength bytes, which this call has by then
            // checked against the block's size.
            FuzzCheckDocument(doc, name);
            FUZZ_CHECK(FuzzTextOf(doc) == m.text, std::string(name) + ": text as the model says");
            FUZZ_CHECK(doc.m_dwCaret == m.caret, std::string(name) + ": caret");
            FUZZ_CHECK(bool(doc.IsModified()) == m.modified, std::string(name) + ": modified flag");
            // A load is left out, since it empties the document when memory fails.
            if (failed && op != 6)
                FUZZ_CHECK(FuzzTextOf(doc) == before.text && m.caret == before.caret,
                           std::string(name) + ": without memory nothing changes");
            FUZZ_CHECK(MemTest::LiveBlocks() == live + (doc.m_hText ? 1 : 0),
                       std::string(name) + ": only the text block is held");
            CheckBoundaries(doc, m.text);
        }
        // The log is destroyed before the document, so it leaves the document's views while both
        // are alive.
        log.SetDocument(nullptr);
    }
    FUZZ_CHECK(MemTest::LiveBlocks() == live, "the document frees its block");
    MemTest::Reset();
    return 0;
}
