// Random editing sessions through the screen oracle, with keyboard, mouse,
// clipboard and settings steps added to its own. After every message:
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
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/text/utf8_chars.h"
#include "framework/window/clipboard.h"
#include "framework/window/messages.h"
#include "res/resource.h"
#include "view/vellora_view.h"
#include "screen_oracle.h"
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

// Where the caret stands after an edit that leaves it at `at`: there, or
// under UTF-8, when the edit joined the text around it into one cluster,
// at the end of that cluster.
DWORD StopAtOrAfter(const std::string& hard, DWORD at, int nEncoding) {
    if (nEncoding != ENC_UTF8)
        return at;
    const std::vector<DWORD> bounds = Boundaries(hard, nEncoding);
    return *std::lower_bound(bounds.begin(), bounds.end(), std::min<DWORD>(at, DWORD(hard.size())));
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
        else if (k < 40 && nEncoding == ENC_UTF8)
            s += RandomUtf8Piece(rng);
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

// --- The steps --------------------------------------------------------------------

// The keyboard, mouse, clipboard and settings steps, added to the screen
// oracle's own scroll, size, wrap, focus and caret steps. Each message goes
// through the headless window as the user would send it. The checks of this
// file run after every message; the screen oracle adds its own after every
// step.
class EditingSteps {
public:
    EditingSteps(CScreenOracle& oracle, CViewHarness& h, int nEncoding)
        : m_oracle(oracle),
          m_h(h),
          m_nEncoding(nEncoding),
          m_cfRich(RegisterClipboardFormat("Rich Text Format")) {
        m_hard = WithoutSoftBreaks(h.Text());
    }

    void AddTo(CScreenOracle& oracle) {
        Add(oracle, "type", 25, &EditingSteps::Type);
        Add(oracle, "backspace", 8, &EditingSteps::Backspace);
        Add(oracle, "delete", 6, &EditingSteps::Delete);
        Add(oracle, "key", 26, &EditingSteps::Navigate);
        Add(oracle, "mouse", 8, &EditingSteps::Drag);
        Add(oracle, "command", 9, &EditingSteps::ClipboardCommand);
        Add(oracle, "other program", 4, &EditingSteps::OtherProgram);
        Add(oracle, "setting", 4, &EditingSteps::Setting);
    }

    // The checks once more after the last step (it may have been one of the
    // screen oracle's own); then the first failure, or "".
    std::string Finish() {
        CheckState("at the end");
        return m_failure;
    }

private:
    using Member = std::string (EditingSteps::*)();

    void Add(CScreenOracle& oracle, const char* name, int weight, Member step) {
        oracle.AddStep(name, weight, [this, step](CViewHarness&, std::mt19937& rng) {
            m_pRng = &rng;
            // The step before may have been one of the screen oracle's.
            CheckState("before the step");
            if (!m_failure.empty())
                return std::string("(skipped after the failure)");
            return (this->*step)();
        });
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*m_pRng); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    CVelloraDoc& Doc() { return m_h.m_doc; }
    CVelloraView& View() { return m_h.m_view; }
    CHeadlessWindow& Wnd() { return m_h.Wnd(); }
    CMemoryClipboard& Clipboard() { return m_h.m_platform.m_clipboard; }

    void Fail(const std::string& why) {
        if (!m_failure.empty())
            return;
        std::ostringstream os;
        os << why << " (step " << m_oracle.GetLog().size() << ", messages so far: " << m_messages
           << ")\ntext:";
        for (unsigned char c : m_h.Text())
            os << ' ' << std::hex << int(c) << std::dec;
        os << "\ncaret " << Doc().m_dwCaret << ", anchor " << View().m_dwAnchor << ", selection "
           << View().m_bSelection << "\nsteps before:";
        const auto& log = m_oracle.GetLog();
        for (size_t i = log.size() > 12 ? log.size() - 12 : 0; i < log.size(); ++i)
            os << "\n  " << log[i];
        m_failure = os.str();
    }

    // One message, remembered for the failure report.
    void Message(const std::string& what) {
        if (!m_messages.empty())
            m_messages += ", ";
        m_messages += what;
    }

    std::string Done() {
        std::string out;
        out.swap(m_messages);
        return out;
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

    // The checks of this file; with bScreen also the screen oracle's.
    void CheckState(const char* when, bool bScreen = false, bool bBetweenHalves = false) {
        if (!m_failure.empty())
            return;
        auto fail = [&](const std::string& why) { Fail(std::string(when) + ": " + why); };
        if (bScreen) {
            if (auto r = CScreenOracle::Check(m_h); !r)
                return fail(r.message());
        } else if (auto r = m_h.InvariantsHold(); !r) {
            return fail(r.message());
        }
        std::string s = m_h.Text();
        DWORD caret = Doc().m_dwCaret;
        if (caret < s.size() && s[caret] == '\r')
            return fail("caret " + std::to_string(caret) + " in front of a soft break");
        // Between the two halves of a character the first half may pair with
        // the byte after the caret.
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
        if (hard != m_hard)
            return fail("text without soft breaks differs from the model");
    }

    void ExpectHardCaret(DWORD hCaret) {
        DWORD got = HardOffset(m_h.Text(), Doc().m_dwCaret);
        if (got != hCaret)
            Fail("caret at " + std::to_string(got) + " of the text without soft breaks, model " +
                 std::to_string(hCaret));
    }

    // Letters, spaces, tabs, Enter, byte 127 and, in Western, high bytes; under
    // a double-byte encoding a character as its two halves. A first half
    // typed in front of a high byte pairs with it until the second half comes
    // and re-pairs the bytes after it, so the soft breaks of the old pairing
    // must follow.
    std::string Type() {
        Before b = Snapshot();
        std::string bytes;
        UINT nRep = Chance(10) ? UINT(Pick(2, 4)) : 1;
        int k = Pick(0, 99);
        if (m_nEncoding == ENC_UTF8 && k < 25) {
            // Typed text comes as whole UTF-8 characters.
            bytes = RandomUtf8Piece(*m_pRng, true);
            if (bytes.size() > 1)
                nRep = 1;
        } else if (m_nEncoding != ENC_LATIN1 && k < 25) {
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
            bytes = std::string(1, char(m_nEncoding == ENC_LATIN1 ? Pick(0x7F, 0xFF) : 0x7F));
        } else {
            bytes = std::string(1, char('a' + Pick(0, 25)));
        }
        DWORD at = b.hCaret;
        if (View().m_bSelection) {
            m_hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
            at = b.hSelStart;
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            Message("Char " + std::to_string(BYTE(c)) + " x" + std::to_string(nRep));
            Wnd().Char(BYTE(c), nRep);
            m_hard.insert(at, std::string(nRep, c == '\r' ? '\n' : c));
            at += nRep;
            // A typed sequence not complete yet keeps the caret behind it
            // for its next byte, whatever the bytes behind the caret.
            if (m_nEncoding != ENC_UTF8 || !Utf8SequenceOpenAt(reinterpret_cast<const BYTE*>(m_hard.data()), at))
                at = StopAtOrAfter(m_hard, at, m_nEncoding);
            ExpectHardCaret(at);
            bool bFirstHalf = i + 1 < bytes.size();
            CheckState("typing", bFirstHalf, bFirstHalf);
        }
        return Done();
    }

    std::string Backspace() { return Erase(false); }
    std::string Delete() { return Erase(true); }

    // Backspace or Delete with a repeat count, against the rule applied to
    // the text without soft breaks.
    std::string Erase(bool bDelete) {
        Before b = Snapshot();
        UINT nRep = Chance(20) ? UINT(Pick(2, 4)) : 1;
        std::string hard = b.hard;
        DWORD at = b.hCaret;
        UINT n = nRep;
        if (View().m_bSelection && b.bSelected) {
            hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
            at = b.hSelStart;
            --n;
        }
        std::vector<DWORD> bounds = Boundaries(hard, Doc().m_nEncoding);
        size_t idx = size_t(std::lower_bound(bounds.begin(), bounds.end(), at) - bounds.begin());
        DWORD from = bDelete ? at : bounds[idx >= n ? idx - n : 0];
        DWORD to = bDelete ? bounds[std::min(idx + n, bounds.size() - 1)] : at;
        // Under UTF-8 Backspace takes code points, Delete clusters.
        if (!bDelete && m_nEncoding == ENC_UTF8) {
            from = at;
            for (UINT k = 0; k < n && from > 0; ++k)
                from -= DWORD(Utf8PrevCharLength(reinterpret_cast<const BYTE*>(hard.data()), 0, from));
        }
        hard.erase(from, to - from);
        from = StopAtOrAfter(hard, from, m_nEncoding);
        Message(std::string(bDelete ? "Delete" : "Backspace") + " x" + std::to_string(nRep));
        if (bDelete)
            Wnd().KeyDown(VK_DELETE, nRep);
        else
            Wnd().Char('\b', nRep);
        m_hard = hard;
        ExpectHardCaret(from);
        CheckState(bDelete ? "Delete" : "Backspace");
        return Done();
    }

    std::string Navigate() {
        UINT vk = UINT(Pick(VK_PRIOR, VK_DOWN));
        bool bShift = Chance(40), bCtrl = Chance(25);
        Message("KeyDown " + std::to_string(vk) + (bShift ? " shift" : "") + (bCtrl ? " ctrl" : ""));
        Wnd().KeyDown(vk, 1, bShift, bCtrl);
        CheckState("navigation");
        return Done();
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

    static std::string At(const CPoint& p) {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }

    // Press, moves with the button held (the capture follows the pointer
    // out of the window), release.
    std::string Drag() {
        CPoint p = RandomPoint();
        Message("LButtonDown " + At(p));
        Wnd().LButtonDown(p.x, p.y);
        CheckState("button press", true);
        int moves = Pick(0, 5);
        for (int i = 0; i < moves && m_failure.empty(); ++i) {
            p = RandomPoint();
            Message("MouseMove " + At(p));
            Wnd().MouseMove(p.x, p.y, MK_LBUTTON);
            CheckState("mouse move", true);
        }
        Message("LButtonUp");
        Wnd().LButtonUp(p.x, p.y);
        if (Wnd().HasCapture())
            Fail("the capture outlived the release");
        CheckState("button release");
        return Done();
    }

    // The clipboard's CF_TEXT block, read even while another program holds
    // the clipboard open.
    std::string ClipboardText() {
        bool bHeld = m_bHeld;
        if (bHeld)
            Clipboard().HoldOpenByOtherProgram(false);
        std::string text = Clipboard().GetBytes(CF_TEXT);
        if (bHeld)
            Clipboard().HoldOpenByOtherProgram(true);
        return text;
    }

    void ExpectClipboard(const std::string& expected) {
        std::string got = ClipboardText();
        if (got != expected)
            Fail("clipboard holds " + std::to_string(got.size()) + " bytes, expected " +
                 std::to_string(expected.size()));
    }

    std::string ClipboardCommand() {
        Before b = Snapshot();
        std::string text = ClipboardText();
        std::string rich = Clipboard().GetBytes(m_cfRich);
        bool bHasText = Clipboard().IsFormatAvailable(CF_TEXT);
        bool bHasRich = Clipboard().IsFormatAvailable(m_cfRich);
        bool bCopies = b.bSelected && !m_bHeld;
        int k = Pick(0, 99);
        if (k < 30) {
            Message("Copy");
            View().OnEditCopy();
            ExpectClipboard(bCopies ? ClipboardForm(b.raw, b.selStart, b.selEnd) : text);
            if (b.bSelected && !View().m_bSelection)
                Fail("Copy ended the selection");
        } else if (k < 55) {
            Message("Cut");
            View().OnEditCut();
            if (bCopies) {
                m_hard.erase(b.hSelStart, b.hSelEnd - b.hSelStart);
                ExpectHardCaret(b.hSelStart);
            }
            ExpectClipboard(bCopies ? ClipboardForm(b.raw, b.selStart, b.selEnd) : text);
        } else if (k < 92) {
            Message("Paste");
            View().OnEditPaste();
            if (!m_bHeld && (bHasRich || bHasText)) {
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
            Message("Select All");
            View().OnEditSelectAll();
            if (!View().m_bSelection || View().m_dwAnchor != 0 ||
                Doc().m_dwCaret != Doc().m_dwLength)
                Fail("Select All did not select the whole text");
        }
        CheckState("clipboard command");
        return Done();
    }

    // Another program puts text (CR LF breaks, control bytes, high bytes,
    // with or without its NUL), Rich Text, or both on the clipboard, or
    // holds it open for a while.
    std::string OtherProgram() {
        int k = Pick(0, 99);
        if (k < 20) {
            m_bHeld = !m_bHeld;
            Clipboard().HoldOpenByOtherProgram(m_bHeld);
            Message(m_bHeld ? "clipboard held open" : "clipboard released");
            return Done();
        }
        bool bWasHeld = m_bHeld;
        if (bWasHeld)
            Clipboard().HoldOpenByOtherProgram(false);
        std::string text = RandomUnits(*m_pRng, m_nEncoding, Pick(0, 30), true);
        if (Chance(80))
            text += '\0';
        if (k < 60) {
            Clipboard().PutFromOtherProgram(CF_TEXT, text);
            Message("other program: text");
        } else {
            std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 " +
                              Filtered(text.substr(0, text.find('\0'))) +
                              "\\par x\\tab y\\'b0\\'a1}";
            Clipboard().PutFromOtherProgram(m_cfRich, rtf + '\0', k < 80);
            Message(k < 80 ? "other program: rich text and text" : "other program: rich text");
        }
        if (bWasHeld)
            Clipboard().HoldOpenByOtherProgram(true);
        return Done();
    }

    // Wrap Text, Set Tab Stop (sometimes refused first, sometimes cancelled)
    // and Set Font (faces that keep the session's encoding: a face that
    // switches it leaves the soft breaks of the old pairing in place until
    // the next re-wrap).
    std::string Setting() {
        int k = Pick(0, 2);
        auto& dialogs = m_h.m_platform.m_dialogs;
        if (k == 0) {
            Message("Wrap Text");
            View().OnOptionsWrap();
        } else if (k == 1) {
            if (Chance(30))
                dialogs.QueueAttempt({{IDC_TABSTOP, Chance(50) ? "0" : "tab"}});
            std::string value = std::to_string(Pick(1, 12));
            dialogs.QueueAttempt({{IDC_TABSTOP, value}}, Chance(85) ? IDOK : IDCANCEL);
            Message("Set Tab Stop " + value);
            View().OnOptionsTabStop();
        } else {
            static const int kHeights[] = {0, -10, -16, -20, -24, 13};
            LOGFONT lf{};
            lf.lfHeight = kHeights[Pick(0, 5)];
            const char* face = "Courier New";
            std::vector<const char*> same;
            for (const FontEncoding& e : g_fontEncodingTable)
                if (e.nEncoding == m_nEncoding)
                    same.push_back(e.lpszFaceName);
            if (!same.empty() && Chance(50))
                face = same[size_t(Pick(0, int(same.size()) - 1))];
            std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
            if (Chance(90))
                dialogs.QueueFont(lf);
            else
                dialogs.QueueFontCancel();
            Message(std::string("Set Font ") + face + " " + std::to_string(lf.lfHeight));
            View().OnOptionsFont();
            if (Doc().m_nEncoding != m_nEncoding)
                Fail("the face changed the encoding");
        }
        CheckState("setting");
        return Done();
    }

    CScreenOracle& m_oracle;
    CViewHarness& m_h;
    int m_nEncoding;
    UINT m_cfRich;
    std::mt19937* m_pRng = nullptr;
    std::string m_hard;  // the model's text without soft breaks
    bool m_bHeld = false;
    std::string m_messages;
    std::string m_failure;
};

// --- The sessions ------------------------------------------------------------------

struct SessionPlan {
    unsigned seed;
    int nEncoding;
    SHORT bWrap;
    int nSteps;
};

void RunSession(const SessionPlan& metrics) {
    CScreenOracle oracle(metrics.seed);
    ViewOptions options = oracle.RandomOptions();
    options.encoding = metrics.nEncoding;
    options.wrap = metrics.bWrap;
    CViewHarness h(options);
    h.Load(RandomUnits(oracle.Rng(), metrics.nEncoding, oracle.Uniform(0, 300), false));
    oracle.AddCaretSteps();
    oracle.AddScrollSteps();
    oracle.AddWindowSteps();
    EditingSteps steps(oracle, h, metrics.nEncoding);
    steps.AddTo(oracle);
    ::testing::AssertionResult screen = oracle.Run(h, metrics.nSteps);
    std::string failure = steps.Finish();
    EXPECT_TRUE(failure.empty()) << "seed " << metrics.seed << ", encoding " << metrics.nEncoding
                                 << ", wrap " << metrics.bWrap << ": " << failure;
    EXPECT_TRUE(screen);
}

// Sessions that once found a fault stay here. These split a character typed
// as two halves where its first half ended a wrapped line.
const SessionPlan kKeptSessions[] = {
    {7097, ENC_GB, 0, 60},
    {7415, ENC_SJIS, 0, 60},
    {7436, ENC_SJIS, 0, 60},
    {7308, ENC_GB, 1, 150},
};

class EditingOracle : public ::testing::TestWithParam<SessionPlan> {};

TEST_P(EditingOracle, EveryMessageKeepsScreenTextAndClipboardRight) { RunSession(GetParam()); }

std::vector<SessionPlan> Sessions() {
    std::vector<SessionPlan> v(std::begin(kKeptSessions), std::end(kKeptSessions));
    for (int enc = ENC_LATIN1; enc < ENC_COUNT; ++enc)
        for (SHORT wrap : {SHORT(0), SHORT(1)})
            for (unsigned seed : {11u, 12u})
                v.push_back({seed * 7 + unsigned(enc) * 31 + unsigned(wrap), enc, wrap, 500});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Sessions, EditingOracle, ::testing::ValuesIn(Sessions()),
                         [](const auto& info) {
                             const SessionPlan& s = info.param;
                             return "seed" + std::to_string(s.seed) + "_enc" +
                                    std::to_string(s.nEncoding) + "_wrap" +
                                    std::to_string(s.bWrap);
                         });

}  // namespace
