// Random editing sessions against two oracles. After every message:
//  - the document's invariants hold, the caret stands on a character
//    boundary and never directly in front of a soft break, the anchor lies
//    inside the text, and the window, once painted, equals a fresh paint
//    with the caret where the view's rule puts it;
//  - the text without its soft breaks (what a save or a copy would give)
//    equals a plain model of the editing operations, and Copy and Cut put
//    exactly the selected bytes on the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"
#include "framework/clipboard.h"
#include "framework/dbcs.h"
#include "framework/messages.h"
#include "res/resource.h"
#include "view/vellora_view.h"
#include "view_fixture.h"

namespace {

// --- The model ------------------------------------------------------------------

std::string WithoutSoftBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r')
            out += c;
    return out;
}

DWORD HardOffset(const std::string& s, DWORD dwPos) {
    return DWORD(dwPos - std::count(s.begin(), s.begin() + dwPos, '\r'));
}

// Character boundaries of a text without soft breaks, walked from its start
// by the pairing rule (line feeds never pair, so the walk restarts at each).
std::vector<DWORD> Boundaries(const std::string& h, int nEncoding) {
    std::vector<DWORD> b;
    const BYTE* p = reinterpret_cast<const BYTE*>(h.data());
    DWORD n = DWORD(h.size());
    for (DWORD i = 0; i < n; i += DbcsUnitLength(nEncoding, p, i, n))
        b.push_back(i);
    b.push_back(n);
    return b;
}

std::string ClipboardForm(const std::string& s, DWORD a, DWORD b) {
    std::string out;
    for (DWORD i = std::min(a, b); i < std::max(a, b); ++i) {
        if (s[i] == '\n')
            out += '\r';
        if (s[i] != '\r')
            out += s[i];
    }
    return out + '\0';
}

// What InsertText keeps of a NUL-terminated text.
std::string Filtered(const std::string& text) {
    std::string out;
    for (char c : text) {
        BYTE b = BYTE(c);
        if (b == 0)
            break;
        if (b >= 0x20 || b == '\t' || b == '\n')
            out += c;
    }
    return out;
}

// Random bytes for the session and for other programs' clipboard text. Under
// a double-byte encoding high bytes come only as whole pairs (any two high
// bytes pair under every such encoding), so that every character the model
// sees stays whole; Western text has high bytes of its own.
std::string RandomUnits(std::mt19937& rng, int nEncoding, int nUnits, bool bOtherProgram) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string s;
    for (int i = 0; i < nUnits; ++i) {
        int k = pick(0, 99);
        if (k < 12)
            s += ' ';
        else if (k < 15)
            s += '\t';
        else if (k < 19)
            s += bOtherProgram ? "\r\n" : "\n";
        else if (bOtherProgram && k < 22)
            s += char(pick(1, 31));
        else if (k < 40 && nEncoding != ENC_LATIN1)
            s += {char(pick(0x81, 0xFE)), char(pick(0x80, 0xFE))};
        else if (k < 46)
            s += char(nEncoding == ENC_LATIN1 ? pick(0x7F, 0xFF) : 0x7F);
        else
            s += char('a' + pick(0, 25));
    }
    return s;
}

// The state the model needs from before a step.
struct Before {
    std::string raw;   // text with soft breaks
    std::string hard;  // without them
    DWORD hCaret;      // caret in `hard`
    bool bSelected;    // a non-empty selection exists
    DWORD hSelStart, hSelEnd;
    DWORD selStart, selEnd;  // in `raw`
};

// --- The session ------------------------------------------------------------------

struct SessionSpec {
    std::uint32_t seed;
    int nEncoding;
    SHORT bWrap;
    int nSteps;
};

class EditingSession {
public:
    explicit EditingSession(const SessionSpec& spec)
        : m_spec(spec),
          m_h(Options(spec)),
          m_rng(spec.seed),
          m_cfRich(RegisterClipboardFormat("Rich Text Format")) {
        m_h.Load(RandomUnits(m_rng, spec.nEncoding, Pick(0, 300), false));
        m_hard = WithoutSoftBreaks(m_h.Text());
    }

    // Runs the steps; returns a description of the first failure, or "".
    std::string Run() {
        for (m_nStep = 0; m_nStep < m_spec.nSteps; ++m_nStep) {
            Step();
            if (!m_failure.empty())
                return Report();
        }
        return "";
    }

private:
    static ViewOptions Options(const SessionSpec& spec) {
        ViewOptions o;
        o.encoding = spec.nEncoding;
        o.wrap = spec.bWrap;
        o.cx = 200;
        o.cy = 120;
        return o;
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    CVelloraDoc& Doc() { return m_h.m_doc; }
    CVelloraView& View() { return m_h.m_view; }
    CHeadlessWindow& Wnd() { return m_h.Wnd(); }
    CMemoryClipboard& Clipboard() { return m_h.m_platform.m_clipboard; }

    void Log(const std::string& what) {
        m_log.push_back(what);
        if (m_log.size() > 12)
            m_log.pop_front();
    }

    void Fail(const std::string& why) {
        if (m_failure.empty())
            m_failure = why;
    }

    std::string Report() {
        std::ostringstream os;
        os << "seed " << m_spec.seed << ", encoding " << m_spec.nEncoding << ", wrap "
           << m_spec.bWrap << ", step " << m_nStep << ": " << m_failure << "\ntext:";
        for (unsigned char c : m_h.Text())
            os << ' ' << std::hex << int(c) << std::dec;
        os << "\nbefore the step:";
        for (unsigned char c : m_textBefore)
            os << ' ' << std::hex << int(c) << std::dec;
        os << ", caret " << m_caretBefore;
        os << "\ncaret " << Doc().m_dwCaret << ", anchor " << View().m_dwAnchor << ", selection "
           << View().m_bSelection << "\nlast messages:";
        for (const std::string& s : m_log)
            os << "\n  " << s;
        return os.str();
    }

    Before Snapshot() {
        Before b;
        b.raw = m_h.Text();
        b.hard = WithoutSoftBreaks(b.raw);
        DWORD caret = Doc().m_dwCaret, anchor = View().m_dwAnchor;
        b.hCaret = HardOffset(b.raw, caret);
        b.bSelected = View().m_bSelection && anchor != caret;
        b.selStart = b.bSelected ? std::min(anchor, caret) : caret;
        b.selEnd = b.bSelected ? std::max(anchor, caret) : caret;
        b.hSelStart = HardOffset(b.raw, b.selStart);
        b.hSelEnd = HardOffset(b.raw, b.selEnd);
        return b;
    }

    // The checks that hold after every message.
    void CheckState(const char* when, bool bBetweenHalves = false) {
        if (!m_failure.empty())
            return;
        auto fail = [&](const std::string& why) { Fail(std::string(when) + ": " + why); };
        if (auto r = m_h.InvariantsHold(); !r)
            return fail(r.message());
        std::string s = m_h.Text();
        DWORD caret = Doc().m_dwCaret;
        if (caret < s.size() && s[caret] == '\r')
            return fail("caret " + std::to_string(caret) + " in front of a soft break");
        if (!bBetweenHalves) {
            DWORD i = caret;
            while (i > 0 && s[i - 1] != '\n' && s[i - 1] != '\r')
                --i;
            while (i < caret)
                i += Doc().CharLength(i);
            if (i != caret)
                return fail("caret " + std::to_string(caret) + " inside a character");
        }
        if (View().m_bSelection && View().m_dwAnchor > Doc().m_dwLength)
            return fail("anchor beyond the text");
        {
            // Soft breaks stand between characters of the text without them.
            std::string hard = WithoutSoftBreaks(s);
            std::vector<DWORD> bounds = Boundaries(hard, Doc().m_nEncoding);
            DWORD removed = 0;
            for (DWORD j = 0; j < s.size(); ++j) {
                if (s[j] != '\r')
                    continue;
                if (!std::binary_search(bounds.begin(), bounds.end(), j - removed))
                    return fail("soft break at " + std::to_string(j) + " splits a character");
                ++removed;
            }
        }
        if (WithoutSoftBreaks(s) != m_hard)
            return fail("text is \"" + WithoutSoftBreaks(s) + "\", model \"" + m_hard + "\"");
        if (auto r = m_h.ScreenMatchesFreshPaint(); !r)
            return fail(r.message());
        if (auto r = m_h.CaretMatches(); !r)
            return fail(r.message());
    }

    void ExpectHardCaret(DWORD hCaret) {
        if (m_failure.empty() && HardOffset(m_h.Text(), Doc().m_dwCaret) != hCaret)
            Fail("caret at hard offset " + std::to_string(HardOffset(m_h.Text(), Doc().m_dwCaret)) +
                 ", model " + std::to_string(hCaret));
    }

    void Step() {
        m_textBefore = m_h.Text();
        m_caretBefore = Doc().m_dwCaret;
        int k = Pick(0, 99);
        if (k < 25)
            Type();
        else if (k < 33)
            Erase(false);
        else if (k < 38)
            Erase(true);
        else if (k < 64)
            Navigate();
        else if (k < 71)
            Drag();
        else if (k < 80)
            ClipboardCommand();
        else if (k < 84)
            OtherProgram();
        else if (k < 88)
            Setting();
        else if (k < 96)
            Scroll();
        else if (k < 98)
            Resize();
        else
            FocusBlink();
    }

    // Typing: letters, spaces, tabs, Enter, byte 127 and high bytes, the
    // halves of a two-byte character as two messages.
    void Type() {
        Before b = Snapshot();
        std::string bytes;
        UINT nRep = Chance(10) ? UINT(Pick(2, 4)) : 1;
        int k = Pick(0, 99);
        if (m_spec.nEncoding != ENC_LATIN1 && k < 25 && !BeforeHighByte()) {
            bytes += char(Pick(0x81, 0xFE));
            bytes += char(Pick(0x80, 0xFE));
            nRep = 1;
        } else if (k < 35) {
            bytes = " ";
        } else if (k < 40) {
            bytes = "\t";
        } else if (k < 47) {
            bytes = "\r";
        } else if (k < 50) {
            bytes = std::string(1, char(m_spec.nEncoding == ENC_LATIN1 ? Pick(0x7F, 0xFF) : 0x7F));
        } else {
            bytes = std::string(1, char('a' + Pick(0, 25)));
        }
        std::string hard = b.hard;
        DWORD at = b.hCaret;
        if (View().m_bSelection) {
            hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
            at = b.hSelStart;
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            Log("Char " + std::to_string(BYTE(c)) + " x" + std::to_string(nRep));
            Wnd().Char(BYTE(c), nRep);
            std::string ins(nRep, c == '\r' ? '\n' : c);
            hard.insert(at, ins);
            at += nRep;
            m_hard = hard;
            ExpectHardCaret(at);
            // Between the two halves of a character the lead byte may pair
            // with the byte after the caret.
            CheckState("typing", i + 1 < bytes.size());
        }
    }

    // Whether the byte that will follow typed text (after any selection is
    // removed) is a high byte.
    bool BeforeHighByte() {
        DWORD next = Doc().m_dwCaret;
        if (View().m_bSelection)
            next = std::max(next, View().m_dwAnchor);
        return next < Doc().m_dwLength && Doc().GetCharAt(next) >= 0x80;
    }

    // Backspace or Delete with a repeat count, against the rule applied to
    // the text without soft breaks.
    void Erase(bool bDelete) {
        Before b = Snapshot();
        UINT nRep = Chance(20) ? UINT(Pick(2, 4)) : 1;
        std::string hard = b.hard;
        DWORD at = b.hCaret;
        UINT n = nRep;
        if (View().m_bSelection && n > 0 && b.bSelected) {
            hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
            at = b.hSelStart;
            --n;
        }
        std::vector<DWORD> bounds = Boundaries(hard, Doc().m_nEncoding);
        auto it = std::find(bounds.begin(), bounds.end(), at);
        if (it == bounds.end())
            return Fail("model: caret not on a boundary");
        size_t idx = size_t(it - bounds.begin());
        DWORD from, to;
        if (bDelete) {
            from = at;
            to = bounds[std::min(idx + n, bounds.size() - 1)];
        } else {
            from = bounds[idx >= n ? idx - n : 0];
            to = at;
        }
        hard.erase(from, to - from);
        Log(std::string(bDelete ? "Delete" : "Backspace") + " x" + std::to_string(nRep));
        if (bDelete)
            Wnd().KeyDown(VK_DELETE, nRep);
        else
            Wnd().Char('\b', nRep);
        m_hard = hard;
        ExpectHardCaret(from);
        CheckState(bDelete ? "Delete" : "Backspace");
    }

    void Navigate() {
        UINT vk = UINT(Pick(VK_PRIOR, VK_DOWN));
        bool bShift = Chance(40), bCtrl = Chance(25);
        Log("KeyDown " + std::to_string(vk) + (bShift ? " shift" : "") + (bCtrl ? " ctrl" : ""));
        Wnd().KeyDown(vk, 1, bShift, bCtrl);
        CheckState("navigation");
    }

    // A point inside the window, just outside it or far outside.
    CPoint RandomPoint() {
        int cx = m_h.ClientWidth(), cy = Wnd().GetImage().Height();
        int k = Pick(0, 9);
        if (k < 7)
            return CPoint(Pick(0, std::max(cx - 1, 0)), Pick(0, std::max(cy - 1, 0)));
        if (k < 9)
            return CPoint(Pick(-20, cx + 20), Pick(-20, cy + 20));
        return CPoint(Pick(-3000, 3000), Pick(-3000, 3000));
    }

    void Drag() {
        CPoint p = RandomPoint();
        Log("LButtonDown " + std::to_string(p.x) + "," + std::to_string(p.y));
        Wnd().LButtonDown(p.x, p.y);
        CheckState("button press");
        int moves = Pick(0, 5);
        for (int i = 0; i < moves && m_failure.empty(); ++i) {
            p = RandomPoint();
            Log("MouseMove " + std::to_string(p.x) + "," + std::to_string(p.y));
            Wnd().MouseMove(p.x, p.y, MK_LBUTTON);
            CheckState("mouse move");
        }
        Log("LButtonUp");
        Wnd().LButtonUp(p.x, p.y);
        CheckState("button release");
    }

    void ClipboardCommand() {
        Before b = Snapshot();
        bool bHeld = m_bHeld;
        std::string text = Clipboard().GetBytes(CF_TEXT);
        std::string rich = Clipboard().GetBytes(m_cfRich);
        bool bHasText = Clipboard().IsFormatAvailable(CF_TEXT);
        bool bHasRich = Clipboard().IsFormatAvailable(m_cfRich);
        int k = Pick(0, 99);
        if (k < 30) {
            Log("Copy");
            View().OnEditCopy();
            CheckClipboard(b.bSelected && !bHeld ? ClipboardForm(b.raw, b.selStart, b.selEnd)
                                                 : text);
        } else if (k < 55) {
            Log("Cut");
            View().OnEditCut();
            if (b.bSelected && !bHeld) {
                m_hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
                ExpectHardCaret(b.hSelStart);
                CheckClipboard(ClipboardForm(b.raw, b.selStart, b.selEnd));
            } else {
                CheckClipboard(text);
            }
        } else if (k < 92) {
            Log("Paste");
            View().OnEditPaste();
            if (!bHeld && (bHasRich || bHasText)) {
                std::string ins;
                if (bHasRich) {
                    std::string src = rich.substr(0, rich.find('\0'));
                    std::string out(RtfToText(src.c_str(), nullptr), '\0');
                    RtfToText(src.c_str(), out.data());
                    ins = Filtered(out);
                } else {
                    ins = Filtered(text);
                }
                m_hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
                m_hard.insert(b.hSelStart, ins);
                ExpectHardCaret(b.hSelStart + DWORD(ins.size()));
            }
        } else {
            Log("Select All");
            View().OnEditSelectAll();
            if (!View().m_bSelection || View().m_dwAnchor != 0 ||
                Doc().m_dwCaret != Doc().m_dwLength)
                Fail("Select All did not select the whole text");
        }
        CheckState("clipboard command");
    }

    void CheckClipboard(const std::string& expected) {
        if (!m_failure.empty())
            return;
        bool bHeld = m_bHeld;
        if (bHeld)
            Clipboard().HoldOpenByOtherProgram(false);
        std::string got = Clipboard().GetBytes(CF_TEXT);
        if (bHeld)
            Clipboard().HoldOpenByOtherProgram(true);
        if (got != expected)
            Fail("clipboard holds " + std::to_string(got.size()) + " bytes, expected " +
                 std::to_string(expected.size()));
    }

    // Another program puts text (CR LF breaks, control bytes, high bytes,
    // with or without its NUL), Rich Text, or both on the clipboard, or holds
    // it open for a while.
    void OtherProgram() {
        int k = Pick(0, 99);
        if (k < 20) {
            m_bHeld = !m_bHeld;
            Clipboard().HoldOpenByOtherProgram(m_bHeld);
            Log(m_bHeld ? "clipboard held open" : "clipboard released");
            return;
        }
        bool bWasHeld = m_bHeld;
        if (bWasHeld)
            Clipboard().HoldOpenByOtherProgram(false);
        std::string text = RandomUnits(m_rng, m_spec.nEncoding, Pick(0, 30), true);
        if (Chance(80))
            text += '\0';
        if (k < 60) {
            Clipboard().PutFromOtherProgram(CF_TEXT, text);
            Log("other program: text");
        } else {
            std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 " +
                              Filtered(text.substr(0, text.find('\0'))) +
                              "\\par x\\tab y\\'b0\\'a1}";
            Clipboard().PutFromOtherProgram(m_cfRich, rtf + '\0', k < 80);
            Log(k < 80 ? "other program: rich text and text" : "other program: rich text");
        }
        if (bWasHeld)
            Clipboard().HoldOpenByOtherProgram(true);
        CheckState("other program");
    }

    // Wrap Text, Set Tab Stop (sometimes refused first, sometimes
    // cancelled) and Set Font (faces that keep the session's encoding).
    void Setting() {
        int k = Pick(0, 2);
        auto& dialogs = m_h.m_platform.m_dialogs;
        if (k == 0) {
            Log("Wrap Text");
            View().OnOptionsWrap();
        } else if (k == 1) {
            if (Chance(30))
                dialogs.QueueAttempt({{IDC_TABSTOP, Chance(50) ? "0" : "tab"}});
            std::string value = std::to_string(Pick(1, 12));
            dialogs.QueueAttempt({{IDC_TABSTOP, value}}, Chance(85) ? IDOK : IDCANCEL);
            Log("Set Tab Stop " + value);
            View().OnOptionsTabStop();
        } else {
            static const int kHeights[] = {0, -10, -16, -20, -24, 13};
            LOGFONT lf{};
            lf.lfHeight = kHeights[Pick(0, 5)];
            const char* face = "Courier New";
            std::vector<const char*> same;
            for (const FontEncoding& e : g_fontEncodingTable)
                if (e.nEncoding == m_spec.nEncoding)
                    same.push_back(e.lpszFaceName);
            if (!same.empty() && Chance(50))
                face = same[size_t(Pick(0, int(same.size()) - 1))];
            std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
            if (Chance(90))
                dialogs.QueueFont(lf);
            else
                dialogs.QueueFontCancel();
            Log(std::string("Set Font ") + face + " " + std::to_string(lf.lfHeight));
            View().OnOptionsFont();
            if (Doc().m_nEncoding != m_spec.nEncoding)
                Fail("the face changed the encoding");
        }
        CheckState("setting");
    }

    void Scroll() {
        bool bVert = Chance(70);
        UINT code = UINT(Pick(0, 7));
        int nMin = 0, nMax = 0;
        View().GetScrollRange(bVert ? SB_VERT : SB_HORZ, &nMin, &nMax);
        UINT pos = UINT(Pick(0, std::max(nMax, 0)));
        Log(std::string(bVert ? "VScroll " : "HScroll ") + std::to_string(code) + " " +
            std::to_string(pos));
        if (bVert)
            Wnd().VScroll(code, pos);
        else
            Wnd().HScroll(code, pos);
        CheckState("scroll");
    }

    void Resize() {
        int cx = Pick(30, 320), cy = Pick(10, 200);
        Log("Resize " + std::to_string(cx) + "x" + std::to_string(cy));
        Wnd().Resize(cx, cy);
        CheckState("resize");
    }

    void FocusBlink() {
        Log("focus lost");
        Wnd().KillFocus();
        CheckState("focus lost");
        Log("focus back");
        Wnd().SetFocus();
        CheckState("focus back");
    }

    SessionSpec m_spec;
    CViewHarness m_h;
    std::mt19937 m_rng;
    UINT m_cfRich;
    std::string m_hard;  // the model's text without soft breaks
    bool m_bHeld = false;
    int m_nStep = 0;
    std::string m_failure;
    std::deque<std::string> m_log;
    std::string m_textBefore;  // for the report
    DWORD m_caretBefore = 0;
};

// Sessions that once found a fault stay here. These split a character typed
// in two halves when the first half ended a wrapped line.
const SessionSpec kRegressionSessions[] = {
    {7311, ENC_SJIS, 1, 100},
    {7449, ENC_PROPRIETARY, 0, 60},
    {7219, ENC_SJIS, 0, 700},
};

class EditingOracle : public ::testing::TestWithParam<SessionSpec> {};

TEST_P(EditingOracle, EveryStepKeepsScreenTextAndClipboardRight) {
    EditingSession session(GetParam());
    std::string failure = session.Run();
    EXPECT_TRUE(failure.empty()) << failure;
}

std::vector<SessionSpec> Sessions() {
    std::vector<SessionSpec> v(std::begin(kRegressionSessions), std::end(kRegressionSessions));
    for (int enc = ENC_LATIN1; enc < ENC_COUNT; ++enc)
        for (SHORT wrap : {SHORT(0), SHORT(1)})
            for (std::uint32_t seed : {11u, 12u})
                v.push_back({seed * 7 + std::uint32_t(enc) * 31 + wrap, enc, wrap, 500});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Sessions, EditingOracle, ::testing::ValuesIn(Sessions()),
                         [](const auto& info) {
                             const SessionSpec& s = info.param;
                             return "seed" + std::to_string(s.seed) + "_enc" +
                                    std::to_string(s.nEncoding) + "_wrap" + std::to_string(s.bWrap);
                         });

}  // namespace
