#include "view_steps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/base/memory.h"
#include "framework/text/text_decoder.h"
#include "framework/text/unwritable_text.h"
#include "framework/window/clipboard.h"
#include "framework/window/messages.h"
#include "document/rtf_to_text.h"
#include "res/resource.h"
#include "tools/find_text.h"
#include "tools/uudecode_buffer.h"
#include "tools/uuencode_buffer.h"

namespace {

constexpr int MAX_CX = 300;
constexpr int MAX_CY = 200;

// Bytes a user types: letters, spaces, tabs, Enter, and the bytes of
// double-byte characters (lead and trail bytes of the encodings).
BYTE TypedByte(FuzzReader& r) {
    static const BYTE kTyped[] = {'a', 'b', 'x', ' ', ' ', '\t', '\r', 0xA4, 0x40, 0xB0,
                                  0xA1, 0x82, 0xA0, 0x81, 0xFE, 0x7F, '-', '.', 0xE9, 0x95};
    return kTyped[r.Below(sizeof kTyped)];
}

UINT NavigationKey(FuzzReader& r) {
    static const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,  VK_DOWN,   VK_HOME,
                                 VK_END,  VK_PRIOR, VK_NEXT, VK_INSERT, VK_TAB};
    return kKeys[r.Below(sizeof kKeys / sizeof kKeys[0])];
}

// Points may lie outside the window's image, so drags also reach beyond its edges: an image 100
// wide gives x from -30 to 129, and one 100 high gives y from -40 to 139.
CPoint Point(CViewHarness& h, FuzzReader& r) {
    const int cx = h.Wnd().GetImage().Width(), cy = h.Wnd().GetImage().Height();
    return CPoint(int(r.Below(DWORD(cx + 60))) - 30, int(r.Below(DWORD(cy + 80))) - 40);
}

void Command(CViewHarness& h, UINT nID) { h.m_view.OnCmdMsg(nID, nullptr); }

// Arms an allocation fault for the step when the input asks for one.
class StepFault {
public:
    // One value in eight of the byte read asks for a failure, of the first, second or third
    // allocation from here on. Otherwise m_k stays 0, which Disarm never reports as a hit. The
    // reset comes first so that the attempts counted are this step's alone.
    explicit StepFault(FuzzReader& r) {
        if ((r.Byte() & 7) == 0)
            m_k = 1 + long(r.Below(3));
        MemTest::Reset();
        MemTest::FailNth(m_k);
    }
    ~StepFault() { Disarm(); }
    // TRUE when the armed allocation was reached.
    bool Disarm() {
        // Attempts has to be read before Reset clears it. A second call only repeats the first
        // answer, as the destructor runs this again after a step has already disarmed.
        if (!m_bDone) {
            m_bHit = m_k > 0 && MemTest::Attempts() >= m_k;
            MemTest::Reset();
            m_bDone = true;
        }
        return m_bHit;
    }

private:
    long m_k = 0;
    bool m_bDone = false;
    bool m_bHit = false;
};

// The selected range, or the caret's empty range.
void SelectedRange(const CViewHarness& h, DWORD& lo, DWORD& hi) {
    const DWORD caret = h.m_doc.m_dwCaret;
    const DWORD anchor = h.m_view.m_bSelection ? std::min(h.m_view.m_dwAnchor, h.m_doc.m_dwLength) : caret;
    lo = std::min(anchor, caret);
    hi = std::max(anchor, caret);
}

// Maps an offset in the stored text to the same place in the text without CR by subtracting the
// CRs in front of it: in "ab\rcd" offset 4 has one CR before it and becomes 3. The offset must not
// exceed the text's size.
DWORD WithoutCrBefore(const std::string& text, DWORD end) {
    return DWORD(end - std::count(text.begin(), text.begin() + end, '\r'));
}

// The text without soft breaks once the selection (or nothing, at the
// caret) is replaced by insert.
std::string Replaced(const CViewHarness& h, const std::string& insert) {
    const std::string text = h.Text();
    DWORD lo, hi;
    SelectedRange(h, lo, hi);
    std::string plain = WithoutSoftBreaks(text);
    // Both ends are mapped, since soft breaks may stand before or inside the selection. With
    // "ab\rcd" and 1 to 4 selected, a is 1 and b is 3, so inserting X gives "aXd". With nothing
    // selected a equals b and the insert is added at the caret.
    const DWORD a = WithoutCrBefore(text, lo), b = WithoutCrBefore(text, hi);
    return plain.substr(0, a) + insert + plain.substr(b);
}

// Has to be called before the view acts: onFault records the text as it stands now, which is what
// a failed edit must leave.
void Intend(ViewStep& s, const CViewHarness& h, const std::string& intended) {
    s.bHasIntended = true;
    s.intended = intended;
    s.onFault = WithoutSoftBreaks(h.Text());
}

// What UUENCODE Document puts in place of the selection, or of the whole
// text without one: the saved form of the bytes, encoded under the name.
std::string EncodedSelection(const CViewHarness& h, const char* name, bool& bNothing) {
    const std::string text = h.Text();
    DWORD lo, hi;
    SelectedRange(h, lo, hi);
    if (lo == hi) {
        lo = 0;
        hi = DWORD(text.size());
    }
    std::string saved;
    // A soft break is dropped and a line end becomes CR LF, so "a\rb\nc" is encoded as the five
    // bytes a, b, CR, LF, c.
    for (DWORD i = lo; i < hi; ++i) {
        if (text[i] == '\n')
            saved += "\r\n";
        else if (text[i] != '\r')
            saved += text[i];
    }
    // A selection that holds only soft breaks also counts as nothing to encode.
    bNothing = saved.empty() || !h.m_doc.m_hText;
    DWORD length = 0;
    HGLOBAL hEncoded = UuencodeBuffer(reinterpret_cast<const BYTE*>(saved.data()), DWORD(saved.size()), name, &length);
    FUZZ_CHECK(hEncoded != nullptr, "reference encoding");
    std::string encoded(reinterpret_cast<const char*>(GlobalLock(hEncoded)), length);
    GlobalUnlock(hEncoded);
    GlobalFree(hEncoded);
    return encoded;
}

// The rule of Find stated on characters, for the text a Replace must give:
// the text split into its characters from its start by the pairing rule (a
// soft break a unit of its own, skipped by a match and never its start); a
// match a run of whole characters whose bytes are the pattern's, ASCII
// letters of either case alike without Match Case.
class CPlainFind {
public:
    CPlainFind(const CViewHarness& h, const std::string& pattern, bool bMatchCase)
        : m_text(h.Text()), m_pattern(pattern), m_bMatchCase(bMatchCase) {
        for (DWORD i = 0; i < m_text.size();) {
            const DWORD n = m_text[i] == '\r' ? 1 : h.m_doc.CharLength(i);
            m_starts.push_back(i);
            i += n;
        }
        m_starts.push_back(DWORD(m_text.size()));
    }

    // The unit that starts at dwPos, or -1 when none does.
    long UnitAt(DWORD dwPos) const {
        auto it = std::lower_bound(m_starts.begin(), m_starts.end(), dwPos);
        return it != m_starts.end() && *it == dwPos ? long(it - m_starts.begin()) : -1;
    }

    // The end of a match that starts at unit u, or -1.
    long MatchEnd(long u) const {
        if (m_pattern.empty() || u < 0 || std::size_t(u) + 1 >= m_starts.size() || m_text[m_starts[u]] == '\r')
            return -1;
        std::size_t k = 0, v = std::size_t(u);
        while (k < m_pattern.size()) {
            while (v + 1 < m_starts.size() && m_text[m_starts[v]] == '\r')
                ++v;
            if (v + 1 >= m_starts.size())
                return -1;
            const DWORD n = m_starts[v + 1] - m_starts[v];
            if (k + n > m_pattern.size())
                return -1;
            for (DWORD b = 0; b < n; ++b)
                if (!Same(m_text[m_starts[v] + b], m_pattern[k + b], n == 1))
                    return -1;
            k += n;
            ++v;
        }
        return long(m_starts[v]);
    }

    // The text without soft breaks once every match, taken left to right,
    // is replaced.
    std::string ReplaceAll(const std::string& replacement) const {
        std::string out;
        for (std::size_t u = 0; u + 1 < m_starts.size();) {
            const long end = MatchEnd(long(u));
            if (end >= 0) {
                out += replacement;
                u = std::size_t(UnitAt(DWORD(end)));
            } else {
                out += m_text.substr(m_starts[u], m_starts[u + 1] - m_starts[u]);
                ++u;
            }
        }
        return WithoutSoftBreaks(out);
    }

private:
    bool Same(char a, char b, bool bSingle) const {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return a == b || (bSingle && !m_bMatchCase && fold(a) == fold(b));
    }

    std::string m_text;
    std::string m_pattern;
    bool m_bMatchCase;
    std::vector<DWORD> m_starts;  // each unit's start, then the text's end
};

// A search text as typed (UTF-8): a piece from a list, or up to four bytes
// of the text from the input's place, decoded as shown.
std::string SearchText(const CViewHarness& h, FuzzReader& r) {
    static const char* const kTyped[] = {"a", "b", "x", "A", "X", " ", "\t", "-", "ab", "x ", "\xE4\xB8\xAD", "\xC3\xA9"};
    const std::string text = h.Text();
    if (text.empty() || (r.Byte() & 1))
        return kTyped[r.Below(sizeof kTyped / sizeof kTyped[0])];
    const DWORD at = r.Below(DWORD(text.size()));
    std::string bytes = text.substr(at, 1 + r.Below(4));
    std::erase(bytes, '\r');
    std::erase(bytes, '\n');
    std::u32string cps =
        GetTextDecoder(h.m_doc.m_nEncoding).Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
    std::erase(cps, REPLACEMENT_CHAR);
    return cps.empty() ? std::string("a") : Utf8FromCodePoints(cps);
}

}  // namespace

std::string WithoutSoftBreaks(const std::string& text) {
    std::string s = text;
    std::erase(s, '\r');
    return s;
}

bool CaretOnBoundary(const CViewHarness& h) {
    const CVelloraDoc& d = h.m_doc;
    if (!d.m_hText)
        return d.m_dwCaret == 0;
    const std::string text = h.Text();
    // A byte alone does not tell whether it is the second half of a pair, so the walk goes back to
    // just after the last LF or soft break and then forward by whole characters. A pair across the
    // caret makes p overshoot: with a line starting at 10, two pairs and the caret at 13, p goes
    // 10, 12, 14 and the result is FALSE.
    DWORD start = d.m_dwCaret;
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
        --start;
    DWORD p = start;
    while (p < d.m_dwCaret)
        p += d.CharLength(p);
    return p == d.m_dwCaret;
}

ViewOptions ViewFuzzOptions(FuzzReader& r) {
    ViewOptions o;
    o.cx = 1 + int(r.Below(MAX_CX));
    o.cy = 1 + int(r.Below(MAX_CY));
    o.encoding = int(r.Below(ENC_COUNT));
    o.wrap = SHORT(r.Byte() & 1);
    if (r.Byte() & 1) {
        const int narrow = 1 + int(r.Below(12));
        // Widths differ between bytes, from narrow to narrow + 4, and are at least 1: with narrow
        // 3, byte 2 gets 3 + 14 % 5 = 7 and byte 5 gets 3.
        for (int b = 0; b < 256; ++b)
            o.font.SetAdvance(BYTE(b), narrow + int((b * 7) % 5));
        o.font.m_nPairAdvance = 1 + int(r.Below(30));
        o.font.m_nAscent = 1 + int(r.Below(16));
        o.font.m_nDescent = int(r.Below(6));
        o.font.m_nExternalLeading = int(r.Below(3));
    }
    return o;
}

ViewStep RunViewStep(CViewHarness& h, FuzzReader& r) {
    ViewStep s;
    const BYTE op = r.Byte() % 17;
    switch (op) {
    case 0:
    case 1: {  // typing, a byte or a pair of bytes, sometimes repeated
        const BYTE ch = TypedByte(r);
        const UINT rep = 1 + r.Below(3);
        Intend(s, h, Replaced(h, std::string(rep, ch == '\r' ? '\n' : char(ch))));
        StepFault fault(r);
        h.Wnd().Char(ch, rep);
        s.bFaultHit = fault.Disarm();
        s.name = "type " + std::to_string(ch) + " x" + std::to_string(rep);
        if (ch >= 0x80 && (r.Byte() & 1) && !s.bFaultHit) {
            const BYTE trail = TypedByte(r);
            Intend(s, h, Replaced(h, std::string(1, trail == '\r' ? '\n' : char(trail))));
            h.Wnd().Char(trail, 1);
            s.name += ", " + std::to_string(trail);
        }
        break;
    }
    case 2:
    case 3: {  // caret keys with Shift and Ctrl
        const UINT vk = NavigationKey(r);
        const BYTE mods = r.Byte();
        h.Wnd().KeyDown(vk, 1 + r.Below(2), mods & 1, mods & 2);
        s.name = "key " + std::to_string(vk);
        s.bKeepsText = true;
        s.bMovedCaret = vk != VK_TAB && vk != VK_INSERT;
        s.bStepsFromCaret = vk == VK_RIGHT;
        break;
    }
    case 4: {  // Backspace, Delete, Enter
        static const UINT kKeys[] = {VK_BACK, VK_DELETE, VK_RETURN};
        const UINT vk = kKeys[r.Below(3)];
        StepFault fault(r);
        h.Wnd().KeyDown(vk, 1 + r.Below(3));
        s.name = "edit key " + std::to_string(vk);
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 5: {  // a press, moves and a release of the left button
        CPoint pt = Point(h, r);
        h.Wnd().LButtonDown(pt.x, pt.y);
        const DWORD moves = r.Below(4);
        for (DWORD i = 0; i < moves; ++i) {
            pt = Point(h, r);
            h.Wnd().MouseMove(pt.x, pt.y);
        }
        h.Wnd().LButtonUp(pt.x, pt.y);
        s.name = "drag";
        s.bKeepsText = true;
        s.bMovedCaret = true;
        break;
    }
    case 6: {  // Copy, Cut
        const bool cut = r.Byte() & 1;
        if (cut)
            Intend(s, h, Replaced(h, ""));
        StepFault fault(r);
        Command(h, cut ? ID_EDIT_CUT : ID_EDIT_COPY);
        s.name = cut ? "cut" : "copy";
        s.bKeepsText = !cut;
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 7: {  // Paste of another program's text or Rich Text
        const bool rtf = r.Byte() & 1;
        std::string bytes = std::string(r.Bytes(60).c_str());
        if (rtf)
            bytes = "{\\rtf1 " + bytes + "}";
        h.m_platform.m_clipboard.PutFromOtherProgram(rtf ? h.m_view.m_cfRichText : CF_TEXT,
                                                     bytes + std::string(1, '\0'));
        std::string plain = bytes;
        if (rtf) {
            std::vector<char> out(RtfToText(bytes.c_str(), nullptr));
            RtfToText(bytes.c_str(), out.data());
            plain = out.data();
        }
        Intend(s, h, Replaced(h, FuzzKeptBytes(plain)));
        StepFault fault(r);
        Command(h, ID_EDIT_PASTE);
        s.name = rtf ? "paste rich text" : "paste";
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 8: {  // Select All
        Command(h, ID_SELECTALL);
        s.name = "select all";
        s.bKeepsText = true;
        s.bMovedCaret = true;
        break;
    }
    case 9: {  // Wrap Text
        StepFault fault(r);
        Command(h, ID_OPTIONS_WRAP);
        s.name = "wrap";
        s.bKeepsText = true;
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 10: {  // Insert CR/LF, Delete CR/LF
        const bool insert = r.Byte() & 1;
        StepFault fault(r);
        Command(h, insert ? ID_TOOLS_INSERT_CRLF : ID_TOOLS_DELETE_CRLF);
        s.name = insert ? "insert CR/LF" : "delete CR/LF";
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 11: {  // a new window size
        StepFault fault(r);
        h.Wnd().Resize(1 + int(r.Below(MAX_CX)), 1 + int(r.Below(MAX_CY)));
        s.name = "resize";
        s.bKeepsText = true;
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 12: {  // the scroll bars
        const UINT code = r.Below(9);
        const UINT pos = r.Below(400);
        if (r.Byte() & 1)
            h.Wnd().VScroll(code, pos);
        else
            h.Wnd().HScroll(code, pos);
        s.name = "scroll";
        s.bKeepsText = true;
        break;
    }
    case 13: {  // UUENCODE Document (the name dialog answered), UUDECODE Document
        const bool encode = r.Byte() & 1;
        if (encode) {
            h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "fuzz.txt"}});
            bool bNothing = false;
            const std::string encoded = EncodedSelection(h, "fuzz.txt", bNothing);
            DWORD lo, hi;
            SelectedRange(h, lo, hi);
            if (bNothing)
                Intend(s, h, WithoutSoftBreaks(h.Text()));
            else if (lo == hi)
                Intend(s, h, encoded);  // the whole text, selected first
            else
                Intend(s, h, Replaced(h, encoded));
        } else {
            const std::string text = h.Text();
            char name[UUDECODE_NAME_SIZE];
            DWORD count = 0;
            HGLOBAL hDecoded = UudecodeToBlock(reinterpret_cast<const BYTE*>(text.data()),
                                               DWORD(text.size()), name, &count);
            if (hDecoded) {
                Intend(s, h, FuzzKeptBytes(std::string(reinterpret_cast<const char*>(GlobalLock(hDecoded)), count)));
                GlobalUnlock(hDecoded);
                GlobalFree(hDecoded);
            } else {
                Intend(s, h, WithoutSoftBreaks(text));
            }
        }
        StepFault fault(r);
        Command(h, encode ? ID_UUENCODE_DOC : ID_UUDECODE_DOC);
        s.name = encode ? "uuencode document" : "uudecode document";
        s.bFaultHit = fault.Disarm();
        break;
    }
    case 14: {  // focus
        if (h.Wnd().HasFocus())
            h.Wnd().KillFocus();
        else
            h.Wnd().SetFocus();
        s.name = "focus";
        s.bKeepsText = true;
        break;
    }
    case 15: {  // Find Next or Previous, Replace, Replace All, with a new search text or the last one
        CVelloraView& v = h.m_view;
        const BYTE how = r.Byte();
        if ((how & 8) || v.m_strFindWhat.empty()) {
            v.m_strFindWhat = SearchText(h, r);
            static const char* const kWith[] = {"", "y", "ZZ", "\n", "\t ", "\xE4\xB8\xAD"};
            v.m_strReplaceWith = kWith[r.Below(sizeof kWith / sizeof kWith[0])];
            v.m_bFindMatchCase = (how & 16) != 0;
            v.m_bFindWrapAround = (how & 32) == 0;
        }
        const int nEncoding = h.m_doc.m_nEncoding;
        const CPlainFind plain(h, EncodeTypedText(v.m_strFindWhat, nEncoding), v.m_bFindMatchCase != FALSE);
        const std::string replacement = EncodeTypedText(v.m_strReplaceWith, nEncoding);
        // A search or replacement text the encoding cannot write is refused
        // with a notice: nothing is replaced.
        auto lacks = [nEncoding](const std::string& utf8) {
            return FirstUnwritable(nEncoding, CodePointsFromUtf8(utf8)) != 0;
        };
        const bool bRefused = lacks(v.m_strFindWhat) || lacks(v.m_strReplaceWith);
        switch (how & 3) {
        case 0:
        case 1:
            Command(h, (how & 3) == 0 ? ID_EDIT_REPEAT : ID_EDIT_FIND_PREV);
            s.name = std::string((how & 3) == 0 ? "find next" : "find previous") + " '" + v.m_strFindWhat + "'";
            s.bKeepsText = true;
            s.bMovedCaret = true;
            s.bStepsFromCaret = true;  // the search walks from the caret
            break;
        case 2: {
            // The selection is replaced when it is a match; the rule is
            // known where both of its ends are character starts.
            DWORD lo, hi;
            SelectedRange(h, lo, hi);
            const long u = plain.UnitAt(lo);
            if (bRefused)
                Intend(s, h, WithoutSoftBreaks(h.Text()));
            else if (u >= 0 && plain.UnitAt(hi) >= 0)
                Intend(s, h, lo != hi && plain.MatchEnd(u) == long(hi) ? Replaced(h, FuzzKeptBytes(replacement))
                                                                         : WithoutSoftBreaks(h.Text()));
            StepFault fault(r);
            v.ReplaceCurrentMatch();
            s.bFaultHit = fault.Disarm();
            s.name = "replace '" + v.m_strFindWhat + "'";
            break;
        }
        default: {
            Intend(s, h, bRefused ? WithoutSoftBreaks(h.Text()) : plain.ReplaceAll(replacement));
            StepFault fault(r);
            v.ReplaceAllMatches();
            s.bFaultHit = fault.Disarm();
            s.name = "replace all '" + v.m_strFindWhat + "'";
            break;
        }
        }
        h.m_platform.m_app.Clear();  // the "Cannot find" boxes
        break;
    }
    default: {  // a new text, as a file load gives it
        const std::string bytes = r.Bytes(300);
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
        FUZZ_CHECK(hBlock != nullptr, "file block");
        if (!bytes.empty())
            std::memcpy(GlobalLock(hBlock), bytes.data(), bytes.size());
        GlobalUnlock(hBlock);
        Intend(s, h, FuzzKeptBytes(bytes));
        s.onFault = "";  // a load without memory for the text leaves it empty
        StepFault fault(r);
        h.m_doc.LoadText(hBlock, DWORD(bytes.size()));
        s.bFaultHit = fault.Disarm();
        GlobalFree(hBlock);
        s.name = "load";
        break;
    }
    }
    return s;
}
