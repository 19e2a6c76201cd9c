// The screen oracle: random sequences of steps against a view in the
// headless window. After every step the window paints what is invalid, and
// the image must equal a fresh full paint of the same state; the document's
// counters and the system caret must agree with the text and the view.
//
// The standard steps are document edits (as typing, deleting and pasting
// make them), caret moves and selections (as the mouse makes them), scroll
// bar requests, size changes, Wrap Text toggles and focus changes; encoding
// changes and Find and Replace come on their own, for sessions that want
// them. Other test
// files add their own kinds of step with AddStep and run the same oracle:
//
//   CScreenOracle oracle(seed);
//   oracle.AddStandardSteps();
//   oracle.AddStep("key", 10, [](CViewHarness& h, std::mt19937& rng) {
//       h.Wnd().KeyDown(VK_LEFT);
//       return std::string("Left");
//   });
//   CViewHarness h(oracle.RandomOptions());
//   oracle.LoadRandomText(h);
//   EXPECT_TRUE(oracle.Run(h, 200));
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/hints.h"
#include "framework/text/text_decoder.h"
#include "framework/window/messages.h"
#include "res/resource.h"
#include "view_fixture.h"

class CScreenOracle {
public:
    // A step acts on the harness and returns a short description for the
    // failure log.
    using Step = std::function<std::string(CViewHarness&, std::mt19937&)>;

    explicit CScreenOracle(unsigned seed) : m_seed(seed), m_rng(seed) {}

    void AddStep(const std::string& name, int weight, Step step) {
        m_steps.push_back(Kind{name, weight, std::move(step)});
        m_nTotalWeight += weight;
    }

    std::mt19937& Rng() { return m_rng; }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // A window size, font, encoding and wrap mode chosen by the seed.
    ViewOptions RandomOptions() {
        ViewOptions o;
        o.cx = Uniform(20, 220);
        o.cy = Uniform(8, 150);
        o.encoding = Uniform(0, 1) ? ENC_LATIN1 : Uniform(1, ENC_COUNT - 1);
        o.wrap = SHORT(Uniform(0, 1));
        if (Uniform(0, 2) == 0) {
            for (int b = 0; b < 256; ++b)
                o.font.SetAdvance(BYTE(b), Uniform(2, 14));
            o.font.m_nPairAdvance = Uniform(4, 24);
            o.font.m_nAscent = Uniform(6, 14);
            o.font.m_nDescent = Uniform(1, 5);
            o.font.m_nExternalLeading = Uniform(0, 2);
        }
        return o;
    }

    // Loads a random text as a file load does.
    void LoadRandomText(CViewHarness& h, size_t nMaxLength = 700) {
        size_t n = size_t(Uniform(0, int(nMaxLength)));
        h.Load(RandomText(m_rng, h.m_doc.m_nEncoding, n));
        Log("load " + std::to_string(n) + " bytes");
    }

    // Edits as the keyboard and the clipboard code make them: any selection
    // ends first (its bytes removed where the command removes them).
    void AddEditSteps() {
        AddStep("type", 14, [this](CViewHarness& h, std::mt19937& rng) {
            static const char kTyped[] = "abcxyz  \t\n\xb1\xa1\xc8";
            BYTE ch = BYTE(kTyped[std::uniform_int_distribution<size_t>(0, sizeof kTyped - 2)(rng)]);
            WORD count = WORD(Uniform(1, 3));
            EndSelection(h, true);
            h.m_doc.InsertChars(ch, count);
            return "InsertChars(" + std::to_string(ch) + ", " + std::to_string(count) + ")";
        });
        AddStep("delete", 10, [this](CViewHarness& h, std::mt19937&) {
            EndSelection(h, true);
            long to = long(h.m_doc.m_dwCaret) + Uniform(-40, 40);
            DWORD pos = DWORD(std::clamp<long>(to, 0, long(h.m_doc.m_dwLength)));
            h.m_doc.DeleteTo(pos);
            return "DeleteTo(" + std::to_string(pos) + ")";
        });
        AddStep("paste", 5, [this](CViewHarness& h, std::mt19937& rng) {
            EndSelection(h, true);
            std::string text = RandomText(rng, h.m_doc.m_nEncoding, size_t(Uniform(0, 60)), 8);
            h.m_doc.InsertText(text.c_str());
            return "InsertText(" + std::to_string(text.size()) + " bytes)";
        });
    }

    // Caret moves and selections as the mouse makes them: the caret goes to
    // the boundary nearest a point (which may lie outside the window), a
    // drag extends the selection from the press.
    void AddCaretSteps() {
        AddStep("click", 10, [this](CViewHarness& h, std::mt19937&) {
            EndSelection(h, false);
            CPoint pt = RandomPoint(h);
            h.m_view.SetCaretFromPoint(SHORT(pt.x), SHORT(pt.y));
            return "click " + Point(pt);
        });
        AddStep("drag", 12, [this](CViewHarness& h, std::mt19937&) {
            std::ostringstream os;
            if (!h.m_view.m_bSelection || Uniform(0, 3) == 0) {
                EndSelection(h, false);
                CPoint pt = RandomPoint(h);
                h.m_view.SetCaretFromPoint(SHORT(pt.x), SHORT(pt.y));
                h.m_view.m_bSelection = TRUE;
                h.m_view.m_dwAnchor = h.m_doc.m_dwCaret;
                os << "press " << Point(pt) << ", ";
            }
            int moves = Uniform(1, 3);
            for (int i = 0; i < moves; ++i) {
                CPoint pt = RandomPoint(h);
                DWORD old = h.m_doc.m_dwCaret;
                h.m_view.SetCaretFromPoint(SHORT(pt.x), SHORT(pt.y));
                h.m_view.InvertRange(old, h.m_doc.m_dwCaret);
                os << "move " << Point(pt) << " ";
            }
            return os.str();
        });
    }

    void AddScrollSteps() {
        AddStep("vscroll", 10, [this](CViewHarness& h, std::mt19937&) {
            UINT code = UINT(Uniform(0, 8));
            UINT pos = UINT(Uniform(0, h.m_view.m_nVScrollMax + 2));
            h.Wnd().VScroll(code, pos);
            return "VScroll(" + std::to_string(code) + ", " + std::to_string(pos) + ")";
        });
        AddStep("wheel", 5, [this](CViewHarness& h, std::mt19937&) {
            static const short kTurns[] = {-120, 120, -240, 360, -15, 15, -40, 8};
            short d = kTurns[Uniform(0, 7)];
            h.Wnd().MouseWheel(d);
            return "MouseWheel(" + std::to_string(d) + ")";
        });
        AddStep("hscroll", 6, [this](CViewHarness& h, std::mt19937&) {
            UINT code = UINT(Uniform(0, 8));
            UINT pos = UINT(Uniform(0, h.m_view.m_nHScrollMax + 20));
            h.Wnd().HScroll(code, pos);
            return "HScroll(" + std::to_string(code) + ", " + std::to_string(pos) + ")";
        });
    }

    void AddWindowSteps() {
        AddStep("resize", 5, [this](CViewHarness& h, std::mt19937&) {
            int cx = Uniform(1, 220), cy = Uniform(1, 150);
            if (Uniform(0, 3) == 0)
                cx = h.ClientWidth();  // only the height changes
            h.Wnd().Resize(cx, cy);
            return "Resize(" + std::to_string(cx) + ", " + std::to_string(cy) + ")";
        });
        AddStep("wrap", 4, [](CViewHarness& h, std::mt19937&) {
            SHORT b = h.m_view.m_bWrap ? 0 : 1;
            h.SetWrap(b);
            return "wrap " + std::to_string(b);
        });
        AddStep("focus", 2, [](CViewHarness& h, std::mt19937&) {
            if (h.Wnd().HasFocus()) {
                h.Wnd().KillFocus();
                return std::string("kill focus");
            }
            h.Wnd().SetFocus();
            return std::string("set focus");
        });
        AddStep("hint", 2, [this](CViewHarness& h, std::mt19937&) {
            LPARAM hint = Uniform(0, 1) ? HINT_REWRAP_ALL : HINT_REPAINT;
            h.m_doc.UpdateAllViews(nullptr, hint, nullptr);
            return "hint " + std::to_string(hint);
        });
    }

    // The encoding commands: another pairing of the same bytes.
    void AddEncodingSteps() {
        AddStep("encoding", 3, [this](CViewHarness& h, std::mt19937&) {
            SHORT n = SHORT(Uniform(0, ENC_COUNT - 1));
            h.m_doc.SetEncoding(n);
            return "encoding " + std::to_string(n);
        });
    }

    // Find, Find Next, Find Previous, Replace and Replace All, as the find
    // commands and the dialogs' buttons run them: the search text as typed
    // (a few letters, or characters taken from the text itself so that
    // double-byte matches come up), then the view's find routines.
    void AddFindSteps() {
        AddStep("find", 5, [](CViewHarness& h, std::mt19937& rng) { return FindStep(h, rng, FIND_NEW); });
        AddStep("find next", 5, [](CViewHarness& h, std::mt19937& rng) { return FindStep(h, rng, FIND_NEXT); });
        AddStep("replace", 4, [](CViewHarness& h, std::mt19937& rng) { return FindStep(h, rng, FIND_REPLACE); });
        AddStep("replace all", 2, [](CViewHarness& h, std::mt19937& rng) {
            return FindStep(h, rng, FIND_REPLACE_ALL);
        });
    }

    enum FindKind { FIND_NEW, FIND_NEXT, FIND_REPLACE, FIND_REPLACE_ALL };

    // One find step: FIND_NEW sets a new search text and options and finds
    // forward or back; FIND_NEXT repeats the search in either direction;
    // FIND_REPLACE replaces the selected match (or selects the next one);
    // FIND_REPLACE_ALL replaces every match. A step without a search text
    // sets one first.
    static std::string FindStep(CViewHarness& h, std::mt19937& rng, FindKind kind) {
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        CVelloraView& v = h.m_view;
        std::string what;
        if (kind == FIND_NEW || v.m_strFindWhat.empty()) {
            v.m_strFindWhat = TypedSearchText(h, rng);
            v.m_bFindMatchCase = below(3) == 0;
            v.m_bFindWrapAround = below(4) != 0;
            static const char* const kWith[] = {"", "y", "ZZ", " ", "\xE4\xB8\xAD", "a\nb"};
            v.m_strReplaceWith = kWith[below(6)];
            what = "search '" + v.m_strFindWhat + "' case " + std::to_string(v.m_bFindMatchCase) + " wrap " +
                   std::to_string(v.m_bFindWrapAround) + " with '" + v.m_strReplaceWith + "', ";
        }
        switch (kind) {
        case FIND_NEW:
        case FIND_NEXT: {
            const bool bForward = below(3) != 0;
            v.OnCmdMsg(bForward ? ID_EDIT_REPEAT : ID_EDIT_FIND_PREV, nullptr);
            return what + (bForward ? "find next" : "find previous");
        }
        case FIND_REPLACE:
            v.ReplaceCurrentMatch();
            return what + "replace";
        case FIND_REPLACE_ALL:
            v.ReplaceAllMatches();
            return what + "replace all";
        }
        return what;
    }

    // A search text as a user types it (UTF-8): a letter or two, or one to
    // three characters of the text at a random place, decoded as shown.
    static std::string TypedSearchText(CViewHarness& h, std::mt19937& rng) {
        static const char* const kTyped[] = {"a", "e", "A", "ab", " ", "0", "b c", "\t"};
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const std::string text = h.Text();
        if (text.empty() || below(2) == 0)
            return kTyped[below(8)];
        const CVelloraDoc& d = h.m_doc;
        DWORD at = 0;
        for (DWORD k = DWORD(below(int(text.size()))); at < text.size() && at + d.CharLength(at) <= k;)
            at += d.CharLength(at);
        std::string bytes;
        for (int n = 1 + below(3); n > 0 && at < text.size(); --n) {
            const DWORD len = d.CharLength(at);
            if (text[at] != '\r' && text[at] != '\n')
                bytes += text.substr(at, len);
            at += len;
        }
        std::u32string cps = GetTextDecoder(d.m_nEncoding)
                                 .Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
        std::erase(cps, REPLACEMENT_CHAR);
        return cps.empty() ? std::string("a") : Utf8FromCodePoints(cps);
    }

    void AddStandardSteps() {
        AddEditSteps();
        AddCaretSteps();
        AddScrollSteps();
        AddWindowSteps();
    }

    // Runs nSteps random steps, checking after each.
    ::testing::AssertionResult Run(CViewHarness& h, int nSteps) {
        ::testing::AssertionResult first = Check(h);
        if (!first)
            return Failure(first, -1);
        for (int i = 0; i < nSteps; ++i) {
            const Kind& kind = PickKind();
            Log(kind.name + ": " + kind.step(h, m_rng));
            ::testing::AssertionResult r = Check(h);
            if (!r)
                return Failure(r, i);
        }
        return ::testing::AssertionSuccess();
    }

    // Paint what is invalid, then the checks.
    static ::testing::AssertionResult Check(CViewHarness& h) {
        ::testing::AssertionResult r = h.ScreenMatchesFreshPaint();
        if (!r)
            return r;
        r = h.InvariantsHold();
        if (!r)
            return r;
        r = h.CaretMatches();
        if (!r)
            return r;
        const CVelloraView& v = h.m_view;
        if (h.Wnd().GetScrollPos(SB_VERT) > v.m_nVScrollMax)
            return ::testing::AssertionFailure() << "vertical position beyond " << v.m_nVScrollMax;
        if (h.Wnd().GetScrollPos(SB_HORZ) > v.m_nHScrollMax)
            return ::testing::AssertionFailure() << "horizontal position beyond " << v.m_nHScrollMax;
        return ::testing::AssertionSuccess();
    }

    void Log(const std::string& line) { m_log.push_back(line); }
    const std::vector<std::string>& GetLog() const { return m_log; }

private:
    struct Kind {
        std::string name;
        int weight;
        Step step;
    };

    const Kind& PickKind() {
        int k = Uniform(0, m_nTotalWeight - 1);
        for (const Kind& kind : m_steps) {
            if (k < kind.weight)
                return kind;
            k -= kind.weight;
        }
        return m_steps.back();
    }

    // As every command that edits does: the highlight goes, and typing and
    // pasting remove the selected bytes.
    static void EndSelection(CViewHarness& h, bool bRemove) {
        if (!h.m_view.m_bSelection)
            return;
        h.m_view.ClearSelection();
        if (bRemove)
            h.m_doc.DeleteTo(h.m_view.m_dwAnchor);
    }

    CPoint RandomPoint(CViewHarness& h) {
        const CPixelImage& img = h.Wnd().GetImage();
        int x = Uniform(-30, img.Width() + 30);
        int y = Uniform(0, 9) == 0 ? Uniform(-40, -1) : Uniform(0, img.Height() + 40);
        return CPoint(x, y);
    }
    static std::string Point(const CPoint& pt) {
        return "(" + std::to_string(pt.x) + ", " + std::to_string(pt.y) + ")";
    }

    ::testing::AssertionResult Failure(const ::testing::AssertionResult& r, int nStep) {
        std::ostringstream os;
        os << "seed " << m_seed << ", after step " << nStep << ": " << r.message() << "\nsteps:";
        size_t from = m_log.size() > 40 ? m_log.size() - 40 : 0;
        for (size_t i = from; i < m_log.size(); ++i)
            os << "\n  " << i << " " << m_log[i];
        return ::testing::AssertionFailure() << os.str();
    }

    unsigned m_seed;
    std::mt19937 m_rng;
    std::vector<Kind> m_steps;
    int m_nTotalWeight = 0;
    std::vector<std::string> m_log;
};
