// The wrap layout against the plain rule: the rule removes each old soft
// break and inserts each new one by moving the rest of the text one byte,
// and measures the line from its start again for every character. The view
// does the same walk in one pass with a running width; on random texts,
// encodings, tab stops, fonts and widths both must leave the same text,
// caret, anchor and counters and return the same flag. And whatever old
// soft breaks a text holds, the layout is the one of the same text without
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "framework/base/memory.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"
#include "view_fixture.h"

namespace {
constexpr DWORD NONE = 0xFFFFFFFF;

// The rule as stated, step by step.
BOOL PlainWrapParagraph(CVelloraView& v, CDC* pDC, SHORT cxWidth, DWORD& dwPos) {
    CVelloraDoc& d = *v.GetDocument();
    if (!d.m_hText)
        return FALSE;
    BYTE* t = GlobalLock(d.m_hText);
    if (!t) {
        dwPos = d.m_dwLength;
        return FALSE;
    }
    DWORD p = dwPos;
    while (p > 0 && t[p - 1] != '\n')
        --p;
    DWORD lineStart = p;
    bool breakSeen = false;
    DWORD breakPos = 0;
    DWORD lastRemoved = NONE;
    bool changed = false;
    bool any = false;
    auto removeOld = [&](DWORD at) {
        CVelloraDoc::MoveBytes(t + at, t + at + 1, d.m_dwLength - at - 1);
        --d.m_dwLength;
        --d.m_dwLineCount;
        if (d.m_dwCaret > at) {
            --d.m_dwCaret;
            --d.m_dwCaretLine;
        }
        if (v.m_dwAnchor > at)
            --v.m_dwAnchor;
        if (lastRemoved != NONE)
            changed = true;
        lastRemoved = at;
        any = true;
    };
    // Whether old soft breaks follow the byte at p and that byte pairs with
    // the byte after them.
    auto pairsAcrossOldBreak = [&] {
        DWORD q = p + 1;
        if (q >= d.m_dwLength || t[q] != '\r')
            return false;
        while (q < d.m_dwLength && t[q] == '\r')
            ++q;
        return q < d.m_dwLength && IsDoubleBytePair(d.m_nEncoding, t[p], t[q]) != FALSE;
    };
    // Under UTF-8 a character is a grapheme cluster of the text as it
    // stands, cut at the 1024-byte mark at a code point, and a wide one
    // (its first code point East Asian Wide or Fullwidth) is a break
    // opportunity as a pair is.
    const bool utf8 = d.m_nEncoding == ENC_UTF8;
    auto clusterLen = [&](DWORD at) {
        DWORD len = Utf8ClusterLength(t, at, d.m_dwLength);
        const DWORD mark = lineStart + 1024;
        if (at < mark && at + len > mark) {
            DWORD cut = at;
            for (;;) {
                const DWORD step = DWORD(Utf8CharLength(t, cut, d.m_dwLength));
                if (cut > at && cut + step > mark)
                    break;
                cut += step;
            }
            len = cut - at;
        }
        return len;
    };
    // The first old soft break inside the cluster at p of the text without
    // them, or NONE.
    auto oldBreakInCluster = [&]() -> DWORD {
        std::string joined;
        std::vector<DWORD> at;  // where each byte of `joined` stands
        for (DWORD q = p; q < d.m_dwLength && joined.size() < 64; ++q) {
            if (t[q] == '\r')
                continue;
            joined += char(t[q]);
            at.push_back(q);
            if (t[q] == '\n')
                break;
        }
        const DWORD reach = Utf8ClusterLength(reinterpret_cast<const BYTE*>(joined.data()), 0, DWORD(joined.size()));
        for (DWORD q = p; reach > 0 && q < at[reach - 1]; ++q)
            if (t[q] == '\r')
                return q;
        return NONE;
    };
    for (;;) {
        if (p >= d.m_dwLength || t[p] == '\n')
            break;
        if (t[p] == '\r') {
            removeOld(p);
            continue;
        }
        for (DWORD at; utf8 && (at = oldBreakInCluster()) != NONE;)
            removeOld(at);
        if (t[p] == ' ' || t[p] == '\t') {
            // Under UTF-8 a space with marks on it is one blank.
            p += utf8 && t[p] == ' ' ? clusterLen(p) : 1;
            breakSeen = true;
            breakPos = p;
            continue;
        }
        // A byte pairs across old soft breaks: they go first, one at a time
        // as above, so that no old break stays inside a character.
        while (pairsAcrossOldBreak())
            removeOld(p + 1);
        DWORD len = utf8 ? clusterLen(p) : d.CharLength(p, t);
        int first = utf8 ? Utf8SequenceLength(t, p, d.m_dwLength) : 0;
        const bool wide = utf8 ? first > 1 && IsWideCodePoint(Utf8CodePoint(t + p, first)) : len == 2;
        bool fits = true;
        if (p >= lineStart + 1024)
            fits = false;
        else if (v.m_bWrap == 1 && lineStart < p &&
                 v.LineOut(pDC, 0, 0, 0, t, lineStart, p + len, 0, 0, 0) > cxWidth)
            fits = false;
        if (fits) {
            p += len;
            if (wide) {
                breakSeen = true;
                breakPos = p;
            }
            continue;
        }
        BYTE* grown = d.GrowBuffer(t, 1);
        if (!grown) {  // the text is no longer held
            dwPos = d.m_dwLength;
            return any ? TRUE : FALSE;
        }
        t = grown;
        DWORD b;
        if (wide || !breakSeen) {
            b = p;
        } else if (utf8) {
            // In front of the character that holds the byte at the mark.
            DWORD s = lineStart;
            while (s < d.m_dwLength && s + clusterLen(s) <= lineStart + 1024)
                s += clusterLen(s);
            b = std::min(breakPos, s);
        } else {
            b = std::min(breakPos, lineStart + 1025 - d.PrevCharLength(lineStart + 1025, t));
        }
        if (b == lastRemoved)
            lastRemoved = NONE;
        else
            changed = true;
        CVelloraDoc::MoveBytes(t + b + 1, t + b, d.m_dwLength - b);
        t[b] = '\r';
        ++d.m_dwLength;
        ++d.m_dwLineCount;
        if (d.m_dwCaret >= b) {
            ++d.m_dwCaret;
            ++d.m_dwCaretLine;
        }
        if (v.m_dwAnchor >= b)
            ++v.m_dwAnchor;
        any = true;
        breakSeen = false;
        lineStart = b + 1;
        p = b + 1;
    }
    if (p < d.m_dwLength)
        ++p;
    dwPos = p;
    GlobalUnlock(d.m_hText);
    if (lastRemoved != NONE)
        changed = true;
    return changed ? TRUE : FALSE;
}

BOOL PlainWrapAll(CVelloraView& v, CDC* pDC, SHORT cxWidth) {
    CVelloraDoc& d = *v.GetDocument();
    DWORD dwPos = 0;
    BOOL changed = FALSE;
    while (dwPos < d.m_dwLength)
        if (PlainWrapParagraph(v, pDC, cxWidth, dwPos))
            changed = TRUE;
    return changed;
}

struct Outcome {
    std::string text;
    DWORD caret, caretLine, lineCount, anchor, pos;
    BOOL result;
    // The block's capacity: the plain rule grows it by 512-byte steps.
    DWORD capacity = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    std::string shown;
    for (char c : o.text)
        shown += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
    return os << "result " << o.result << " caret " << o.caret << " line " << o.caretLine << " lines "
              << o.lineCount << " anchor " << o.anchor << " pos " << o.pos << " capacity "
              << o.capacity << " text \"" << shown
              << "\"";
}

Outcome Capture(CViewHarness& h, BOOL result, DWORD pos) {
    return Outcome{h.Text(),      h.m_doc.m_dwCaret,   h.m_doc.m_dwCaretLine, h.m_doc.m_dwLineCount,
                   h.m_view.m_dwAnchor, pos, result, h.m_doc.m_dwCapacity};
}

// Text with paragraphs of a chosen length scale, runs of spaces and, under
// a double-byte encoding, pairs and lone high bytes; old soft breaks and
// tabs at random places unless bClean.
std::string LayoutText(std::mt19937& rng, int enc, size_t n, int nParagraph, int nSpaceRun,
                       bool bClean) {
    std::string s;
    std::uniform_int_distribution<int> pct(0, 99);
    while (s.size() < n) {
        int k = pct(rng);
        if (std::uniform_int_distribution<int>(0, nParagraph)(rng) == 0)
            s += '\n';
        else if (k < 5 && !bClean)
            s += '\r';
        else if (k < 7 && nSpaceRun > 0)
            s.append(size_t(std::uniform_int_distribution<int>(1, nSpaceRun)(rng)), ' ');
        else if (k < 20)
            s += ' ';
        else if (k < 24 && !bClean)
            s += '\t';
        else if (enc == ENC_UTF8 && k < 52)
            s += RandomUtf8Piece(rng);
        else if (enc != ENC_LATIN1 && k < 44) {
            s += char(0xB0 + pct(rng) % 0x40);
            s += char(0xA1 + pct(rng) % 0x5D);
        } else if (enc != ENC_LATIN1 && k < 52)
            s += char(0x81 + pct(rng) % 0x7E);
        else
            s += char('a' + pct(rng) % 26);
    }
    s.resize(n);
    return s;
}

struct Case {
    int enc;
    int dcEnc;  // the pairing the measuring context splits runs by
    SHORT wrap;
    SHORT tabStop;
    SHORT cx;
    std::string text;
    DWORD caret, anchor, capacity;
    CFakeFontMetrics font;
};

ViewOptions Options() {
    ViewOptions o;
    o.cx = 300;
    o.cy = 64;
    o.focus = false;
    return o;
}

void Prepare(CViewHarness& h, const Case& c) {
    h.Wnd().m_defaultFont = c.font;
    h.m_doc.m_nEncoding = SHORT(c.enc);
    h.m_view.m_bWrap = c.wrap;
    h.m_view.m_nTabStop = c.tabStop;
    h.m_view.UpdateTabWidth();
    h.SetRawText(c.text, c.caret, c.capacity);
    h.m_view.m_dwAnchor = std::min<DWORD>(c.anchor, DWORD(c.text.size()));
}

Case RandomCase(std::mt19937& rng, size_t maxLen, int nParagraph, int nSpaceRun, bool bClean) {
    Case c;
    c.enc = std::uniform_int_distribution<int>(0, ENC_COUNT - 1)(rng);
    // Now and then a context that pairs bytes otherwise than the document.
    c.dcEnc = std::uniform_int_distribution<int>(0, 9)(rng) != 0
                  ? c.enc
                  : std::uniform_int_distribution<int>(0, ENC_COUNT - 1)(rng);
    c.wrap = std::uniform_int_distribution<int>(0, 3)(rng) != 0 ? 1 : 0;
    c.tabStop = SHORT(std::uniform_int_distribution<int>(1, 12)(rng));
    c.cx = std::uniform_int_distribution<int>(0, 19)(rng) == 0
               ? SHORT(32767)  // no line is wider
               : SHORT(std::uniform_int_distribution<int>(-5, 400)(rng));
    size_t n = std::uniform_int_distribution<size_t>(0, maxLen)(rng);
    c.text = LayoutText(rng, c.enc, n, nParagraph, nSpaceRun, bClean);
    c.caret = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    c.anchor = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    c.capacity = DWORD(n) + std::uniform_int_distribution<DWORD>(0, 600)(rng);
    // Fonts whose advances differ byte by byte, so a measuring mistake shows.
    if (std::uniform_int_distribution<int>(0, 1)(rng)) {
        for (int b = 0; b < 256; ++b)
            c.font.SetAdvance(BYTE(b), std::uniform_int_distribution<int>(0, 17)(rng));
        c.font.m_nPairAdvance = std::uniform_int_distribution<int>(0, 30)(rng);
    }
    return c;
}

// Runs the view's pass and the plain rule on copies of the same state.
// Two views, one for each; each case loads its own state into both.
struct Pair {
    CViewHarness fast{Options()};
    CViewHarness plain{Options()};
};

void Compare(Pair& views, const Case& c, bool bWholeText, DWORD dwStartPos, bool bFailGrowth,
             const std::string& label) {
    CViewHarness& fast = views.fast;
    CViewHarness& plain = views.plain;
    Prepare(fast, c);
    Prepare(plain, c);
    // Whole texts of any length measure every character first, so that the
    // paragraphs the width bound lets pass are checked against the rule too.
    fast.m_view.m_dwMeasureAllFrom = 0;
    Outcome a, b;
    {
        CPreparedDC dc(&fast.m_view);
        dc.SetEncoding(c.dcEnc);
        DWORD pos = dwStartPos;
        MemTest::FailAll(bFailGrowth);
        BOOL r = bWholeText ? fast.m_view.WrapAll(&dc, c.cx)
                            : fast.m_view.WrapParagraph(&dc, c.cx, pos);
        MemTest::FailAll(false);
        a = Capture(fast, r, bWholeText ? 0 : pos);
    }
    {
        CPreparedDC dc(&plain.m_view);
        dc.SetEncoding(c.dcEnc);
        DWORD pos = dwStartPos;
        MemTest::FailAll(bFailGrowth);
        BOOL r = bWholeText ? PlainWrapAll(plain.m_view, &dc, c.cx)
                            : PlainWrapParagraph(plain.m_view, &dc, c.cx, pos);
        MemTest::FailAll(false);
        b = Capture(plain, r, bWholeText ? 0 : pos);
    }
    ASSERT_EQ(a, b) << label << " enc " << c.enc << " context " << c.dcEnc << " wrap " << c.wrap
                    << " tab " << c.tabStop << " cx " << c.cx;
    ASSERT_TRUE(fast.InvariantsHold()) << label;
}

struct RandomRun {
    const char* name;
    unsigned seed;
    int cases;
    size_t maxLen;
    int paragraph;  // about one LF in this many bytes
    int spaceRun;   // longest extra run of spaces (0: none)
    bool clean = false;  // no old soft breaks and no tabs
};

const RandomRun kRuns[] = {
    {"short paragraphs", 1, 1500, 200, 40, 0},
    {"long paragraphs", 2, 300, 1500, 2000, 0},
    {"runs of spaces past the 1024 mark", 3, 120, 4000, 6000, 1500},
    {"texts longer than the 1024-byte limit", 4, 60, 6000, 100000, 40},
    // Paragraphs that may stand as they are, some of them up to and past
    // the 1024-byte mark.
    {"paragraphs without soft breaks or tabs", 5, 300, 5000, 1000, 0, true},
};

class WrapAgainstRule : public ::testing::TestWithParam<RandomRun> {};

TEST_P(WrapAgainstRule, WholeTextAndSingleParagraphsGiveTheRulesResult) {
    const RandomRun& run = GetParam();
    std::mt19937 rng(run.seed);
    Pair views;
    for (int i = 0; i < run.cases; ++i) {
        Case c = RandomCase(rng, run.maxLen, run.paragraph, run.spaceRun, run.clean);
        std::string label = std::string(run.name) + " case " + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, true, 0, false, label + " (whole text)"));
        DWORD pos = std::uniform_int_distribution<DWORD>(0, DWORD(c.text.size()))(rng);
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, false, pos, false, label + " (paragraph)"));
    }
}

// When the text cannot grow, the paragraph keeps the breaks made so far,
// the rest keeps its old ones, and the result tells whether anything
// changed: the same as the rule failing at the same break.
TEST_P(WrapAgainstRule, FailingGrowthStopsWhereTheRuleStops) {
    const RandomRun& run = GetParam();
    std::mt19937 rng(run.seed + 100);
    Pair views;
    for (int i = 0; i < run.cases / 3; ++i) {
        Case c = RandomCase(rng, run.maxLen, run.paragraph, run.spaceRun, run.clean);
        c.capacity = DWORD(c.text.size()) + std::uniform_int_distribution<DWORD>(0, 4)(rng);
        std::string label = std::string(run.name) + " case " + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, true, 0, true, label + " (whole text)"));
        DWORD pos = std::uniform_int_distribution<DWORD>(0, DWORD(c.text.size()))(rng);
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, false, pos, true, label + " (paragraph)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Random, WrapAgainstRule, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return "run" + std::to_string(info.param.seed); });

// Paragraphs whose length alone decides whether they break: around the
// 1024-byte mark, ending in a one-byte character or in a pair, against
// widths just short of, at and past what the whole paragraph measures.
TEST(WrapAll, ParagraphsAroundTheMarkAndTheWidthBreakAsTheRuleSays) {
    Pair views;
    for (size_t len : {1022, 1023, 1024, 1025, 1026, 1030})
        for (bool endsInPair : {false, true})
            for (SHORT wrap : {0, 1})
                for (SHORT cx : {SHORT(32767), SHORT(10 * 60 - 1), SHORT(10 * 60), SHORT(10 * 61)}) {
                    Case c;
                    c.enc = ENC_BIG5;
                    c.dcEnc = ENC_BIG5;
                    c.wrap = wrap;
                    c.tabStop = 8;
                    c.cx = cx;
                    // A short paragraph of 60 letters (600 pixels), then the
                    // long one, then a short one again.
                    std::string body(len, 'x');
                    if (endsInPair)
                        body.replace(len - 2, 2, "\xA4\x40");
                    c.text = std::string(60, 'a') + "\n" + body + "\n" + std::string(59, 'b');
                    c.caret = DWORD(c.text.size());
                    c.anchor = 0;
                    c.capacity = DWORD(c.text.size());
                    ASSERT_NO_FATAL_FAILURE(
                        Compare(views, c, true, 0, false, "paragraph of " + std::to_string(len)));
                }
}

// Mail in a fixed-pitch font: words, runs of pairs, long paragraphs, and
// now and then a byte the long step of the wrap leaves to the walk (a tab,
// an old soft break, a lone high byte, DEL, a wide byte). The step and the
// walk must meet exactly where the rule breaks.
std::string MailText(std::mt19937& rng, size_t n) {
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string s;
    while (s.size() < n) {
        const int k = in(0, 199);
        if (k < 2)
            s += '\n';
        else if (k < 3)
            s += "\t\r\x7F\x80\xA4"[in(0, 4)];
        else if (k < 60) {
            // Leads that take a low trail in every double-byte encoding
            // but one.
            for (int i = in(1, 12); i > 0; --i) {
                s += char(in(0, 1) ? in(0x81, 0x9F) : in(0xE0, 0xEA));
                s += char(in(0, 3) ? in(0xA1, 0xFE) : in(0x40, 0x7E));
            }
            if (in(0, 1))
                continue;  // Chinese runs on without a space
        } else {
            for (int i = in(1, 9); i > 0; --i)
                s += char(in(0, 9) ? in('a', 'z') : in(0x21, 0x7E));
        }
        s += ' ';
    }
    s.resize(n);
    return s;
}

// A whole text of mail in a fixed-pitch font: every printable ASCII byte
// advances the same, the space, 0x80 and the wide characters their own;
// makeText(n) gives the n bytes of the text.
template <class MakeText>
Case FixedPitchMail(std::mt19937& rng, int enc, size_t maxLen, MakeText&& makeText) {
    Case c;
    c.enc = enc;
    c.dcEnc = enc;
    c.wrap = 1;
    c.tabStop = 8;
    c.cx = SHORT(std::uniform_int_distribution<int>(60, 2000)(rng));
    const int a = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int b = 0x21; b < 0x7F; ++b)
        c.font.SetAdvance(BYTE(b), a);
    c.font.SetAdvance(' ', std::uniform_int_distribution<int>(1, 12)(rng));
    c.font.SetAdvance(0x80, 3 * a);  // a byte wider than the others
    c.font.m_nPairAdvance = std::uniform_int_distribution<int>(a, 3 * a)(rng);
    const size_t n = std::uniform_int_distribution<size_t>(0, maxLen)(rng);
    c.text = makeText(n);
    c.caret = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    c.anchor = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    c.capacity = DWORD(n);
    return c;
}

TEST(WrapAll, MailInAFixedPitchFontBreaksAsTheRuleSays) {
    std::mt19937 rng(77);
    Pair views;
    for (int i = 0; i < 300; ++i) {
        const int enc = std::uniform_int_distribution<int>(0, ENC_COUNT - 1)(rng);
        Case c = FixedPitchMail(rng, enc, 20000, [&](size_t n) { return MailText(rng, n); });
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, true, 0, false, "mail " + std::to_string(i)));
    }
}

// Mail in UTF-8 as the long steps of the wrap walk it: ASCII words and runs
// of ideographs, kana, Hangul syllables, fullwidth forms, supplementary
// ideographs and narrow letters, and now and then a character that joins
// the one before it (a combining mark, a joiner, a trailing jamo, a
// regional indicator, a variation selector), a stray byte, a TAB, DEL or an
// old soft break, at the edge of a run or inside one.
std::string Utf8MailText(std::mt19937& rng, size_t n) {
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto pick = [&](const auto& list) { return list[size_t(in(0, int(std::size(list)) - 1))]; };
    static const char* const kWide[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE3\x81\x82", "\xEA\xB0\x80",
                                        "\xEF\xBC\xA1", "\xF0\xA3\x86\xB3"};
    static const char* const kNarrow[] = {"\xC3\xA9", "\xCF\x89", "\xD0\x96"};
    static const char* const kJoining[] = {"\xCC\x81", "\xE2\x80\x8D", "\xE1\x86\xA8", "\xF0\x9F\x87\xAF",
                                           "\xEF\xB8\x8F"};
    static const char* const kOdd[] = {"\t", "\r", "\x7F", "\x80", "\xE4\xB8", "\xFF"};
    std::string s;
    while (s.size() < n) {
        const int k = in(0, 199);
        if (k < 2) {
            s += '\n';
        } else if (k < 6) {
            s += pick(kOdd);
        } else if (k < 10) {
            s += pick(kJoining);
        } else if (k < 70) {
            for (int i = in(1, 12); i > 0; --i)
                s += in(0, 4) ? pick(kWide) : pick(kNarrow);
            if (in(0, 1))
                continue;  // the run goes on into the next word
        } else {
            for (int i = in(1, 9); i > 0; --i)
                s += char(in(0, 9) ? in('a', 'z') : in(0x21, 0x7E));
        }
        s += in(0, 15) ? " " : "  ";
    }
    s.resize(n);
    return s;
}

// The same under UTF-8, fresh and then wrapped again to another width over
// the soft breaks of the first layout.
TEST(WrapAll, Utf8MailInAFixedPitchFontBreaksAsTheRuleSays) {
    std::mt19937 rng(78);
    Pair views;
    for (int i = 0; i < 100; ++i) {
        Case c = FixedPitchMail(rng, ENC_UTF8, 12000, [&](size_t n) { return Utf8MailText(rng, n); });
        const std::string label = "UTF-8 mail " + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(Compare(views, c, true, 0, false, label));
        Case again = c;
        again.text = views.fast.Text();
        again.caret = std::uniform_int_distribution<DWORD>(0, DWORD(again.text.size()))(rng);
        again.anchor = std::uniform_int_distribution<DWORD>(0, DWORD(again.text.size()))(rng);
        again.capacity = DWORD(again.text.size());
        again.cx = SHORT(std::uniform_int_distribution<int>(60, 2000)(rng));
        ASSERT_NO_FATAL_FAILURE(Compare(views, again, true, 0, false, label + " rewrapped"));
    }
}

std::string WithoutSoftBreaks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r')
            out += c;
    return out;
}

DWORD HardOffset(const std::string& s, DWORD dwPos) {
    return DWORD(dwPos - std::count(s.begin(), s.begin() + dwPos, '\r'));
}

// The soft breaks of a layout depend on the text, the font, the tab width
// and the width, never on the old breaks: an edit that shifts the pairing
// of the bytes after it (a lead byte typed in front of a character) leaves
// old breaks anywhere, and the layout must come out as if there were none.
// The caret and the anchor keep their places in the text without soft
// breaks, and the result is TRUE exactly when the breaks changed.
TEST(WrapAll, OldSoftBreaksNeverChangeTheLayout) {
    std::mt19937 rng(77);
    Pair views;
    for (int i = 0; i < 1500; ++i) {
        Case c = RandomCase(rng, i % 10 == 0 ? 3000 : 300, i % 3 == 0 ? 400 : 40, 0, false);
        c.dcEnc = c.enc;
        std::string label = "case " + std::to_string(i) + " enc " + std::to_string(c.enc) +
                            " wrap " + std::to_string(c.wrap) + " cx " + std::to_string(c.cx);
        Case bare = c;
        bare.text = WithoutSoftBreaks(c.text);
        bare.caret = HardOffset(c.text, c.caret);
        bare.anchor = HardOffset(c.text, std::min<DWORD>(c.anchor, DWORD(c.text.size())));
        Prepare(views.fast, c);
        Prepare(views.plain, bare);
        BOOL r;
        {
            CPreparedDC dc(&views.fast.m_view);
            r = views.fast.m_view.WrapAll(&dc, c.cx);
        }
        {
            CPreparedDC dc(&views.plain.m_view);
            views.plain.m_view.WrapAll(&dc, c.cx);
        }
        std::string got = views.fast.Text();
        ASSERT_EQ(Outcome({got, 0, 0, 0, 0, 0, r}), Outcome({views.plain.Text(), 0, 0, 0, 0, 0,
                                                             got != c.text ? TRUE : FALSE}))
            << label;
        ASSERT_EQ(HardOffset(got, views.fast.m_doc.m_dwCaret), bare.caret) << label;
        ASSERT_EQ(HardOffset(got, views.fast.m_view.m_dwAnchor), bare.anchor) << label;
        ASSERT_TRUE(views.fast.InvariantsHold()) << label;
    }
}

// Growth: a whole pass that needs more room than the block has grows it and
// leaves the rest of the text in place after the last break.
TEST(WrapAll, GrowsTheBlockForManyBreaksAndKeepsTheTail) {
    ViewOptions o;
    o.cx = 100;
    o.focus = false;
    o.wrap = 1;
    CViewHarness h(o);
    std::string para;
    for (int i = 0; i < 2000; ++i)
        para += "abcd ";
    std::string text = para + "\nTAIL";
    h.SetRawText(text, DWORD(text.size()), DWORD(text.size()));
    CPreparedDC dc(&h.m_view);
    EXPECT_TRUE(h.m_view.WrapAll(&dc, 100));
    std::string out = h.Text();
    // Ten pixels a letter, five a space: "abcd abcd " is 90 pixels, the next
    // word would reach 130, so every second space ends a display line.
    std::string line = "abcd abcd \r";
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += line;
    expected.back() = '\n';  // the last line ends with the paragraph
    expected += "TAIL";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(h.m_doc.m_dwCaret, DWORD(out.size()));
    EXPECT_TRUE(h.InvariantsHold());
}
}  // namespace

// The capacity a whole pass leaves is the one growing by 512-byte steps
// gives: the old capacity plus the fewest steps that hold the text. Words
// "abcd " at ten pixels a letter and five a space on a 100-pixel line give
// two words a line, so n words make n / 2 - 1 soft breaks.
TEST(WrapAll, GrowsTheBlockBy512ByteSteps) {
    struct Row {
        int words;
        DWORD spare;     // capacity beyond the text before the pass
        DWORD capacity;  // after it, worked by hand
    };
    const Row rows[] = {
        {100, 0, 500 + 512},      // 49 breaks: one step
        {100, 49, 549},           // they fit in the room there is
        {100, 48, 548 + 512},     // one byte short: one step
        {400, 0, 2000 + 512},     // 199 breaks
        {2000, 0, 10000 + 1024},  // 999 breaks: two steps
        {2000, 600, 10600 + 512}, // 399 more than the room: one step
    };
    for (const Row& r : rows) {
        ViewOptions o;
        o.cx = 100;
        o.focus = false;
        o.wrap = 1;
        CViewHarness h(o);
        std::string text;
        for (int i = 0; i < r.words; ++i)
            text += "abcd ";
        h.SetRawText(text, 0, DWORD(text.size()) + r.spare);
        CPreparedDC dc(&h.m_view);
        EXPECT_TRUE(h.m_view.WrapAll(&dc, 100));
        EXPECT_EQ(h.m_doc.m_dwLength, text.size() + DWORD(r.words / 2 - 1)) << r.words;
        EXPECT_EQ(h.m_doc.m_dwCapacity, r.capacity) << r.words << " words, " << r.spare << " spare";
        EXPECT_EQ(GlobalSize(h.m_doc.m_hText), r.capacity);
    }
}
