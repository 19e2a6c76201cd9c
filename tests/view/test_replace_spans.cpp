// The many-place edit of the document (Replace All, Undo and Redo of a step
// of many changes) against a plain rebuild of the text: random spans over a
// text with soft breaks, their bytes shrinking, growing or both, with the
// counters, the caret's rule and the changes the observers were shown
// (applied one after the other to the old text, they give the new one);
// then the screen after the document's hints.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/text_change.h"
#include "icu_clusters.h"
#include "view_fixture.h"

namespace {

// The text without its soft breaks: the view's re-wrap after the edit lays
// them out anew.
std::string Saved(const std::string& text, size_t n = std::string::npos) {
    std::string out;
    for (char ch : text.substr(0, n))
        if (ch != '\r')
            out += ch;
    return out;
}

struct ChangeLog : ITextObserver {
    struct Entry {
        DWORD dwOffset;
        std::string removed, inserted;
        int nGroup;  // 0: outside any group
    };
    // The edits; the re-wrap's soft breaks that follow are not kept.
    std::vector<Entry> entries;
    int nGroups = 0;
    bool bInGroup = false;
    void OnTextChange(const TextChange& c) override {
        if (c.kind == TextChangeKind::Edit)
            entries.push_back({c.dwOffset, std::string(reinterpret_cast<const char*>(c.pRemoved), c.dwRemoved),
                               std::string(reinterpret_cast<const char*>(c.pInserted), c.dwInserted),
                               bInGroup ? nGroups : 0});
    }
    void OnBeginChanges() override {
        ++nGroups;
        bInGroup = true;
    }
    void OnEndChanges() override { bInGroup = false; }
};

struct SpansCase {
    const char* name;
    unsigned seed;
    int nMinInserted, nMaxInserted;  // bytes put in a span
    int nMaxRemoved;                 // bytes a span takes out at most
};

class ReplaceSpans : public ::testing::TestWithParam<SpansCase> {};

TEST_P(ReplaceSpans, GivesThePlainRebuildWithItsCountersCaretAndChanges) {
    const SpansCase& c = GetParam();
    std::mt19937 rng(c.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        CViewHarness h;
        const std::string old = RandomText(rng, ENC_LATIN1, size_t(pick(0, 600)), 9);
        const DWORD dwCaret = DWORD(pick(0, int(old.size())));
        h.SetRawText(old, dwCaret);
        h.Paint();

        // Spans in order (next to each other or apart), their bytes, and the
        // plain rebuild with the caret's place by the rule.
        std::vector<std::string> inserted;
        std::vector<CVelloraDoc::TextSpan> spans;
        for (DWORD at = 0;;) {
            const DWORD dwStart = at + DWORD(pick(0, 40));
            if (dwStart > old.size())
                break;
            const DWORD dwEnd = std::min<DWORD>(DWORD(old.size()), dwStart + DWORD(pick(0, c.nMaxRemoved)));
            std::string bytes(size_t(pick(c.nMinInserted, c.nMaxInserted)), char('A' + pick(0, 3)));
            if (!bytes.empty() && pick(0, 5) == 0)
                bytes[0] = '\n';
            inserted.push_back(bytes);
            spans.push_back({dwStart, dwEnd, {}});
            at = dwEnd + DWORD(pick(0, 1));
        }
        if (spans.empty())
            continue;  // a short text: no span began inside it
        std::string expected;
        DWORD dwExpectedCaret = 0;
        bool bPlaced = false;
        DWORD pos = 0;
        for (size_t k = 0; k < spans.size(); ++k) {
            spans[k].inserted = inserted[k];
            expected += old.substr(pos, spans[k].dwStart - pos);
            if (!bPlaced && dwCaret <= spans[k].dwStart) {
                dwExpectedCaret = DWORD(expected.size()) - (spans[k].dwStart - dwCaret);
                bPlaced = true;
            }
            expected += inserted[k];
            if (!bPlaced && dwCaret < spans[k].dwEnd) {
                dwExpectedCaret = DWORD(expected.size());
                bPlaced = true;
            }
            pos = spans[k].dwEnd;
        }
        expected += old.substr(pos);
        if (!bPlaced)
            dwExpectedCaret = DWORD(expected.size()) - (DWORD(old.size()) - dwCaret);

        ChangeLog log;
        h.m_doc.AddTextObserver(&log);
        ASSERT_TRUE(h.m_doc.ReplaceSpans(spans));
        h.m_doc.RemoveTextObserver(&log);
        ASSERT_EQ(Saved(h.Text()), Saved(expected)) << "round " << round;
        EXPECT_EQ(Saved(h.Text(), h.m_doc.m_dwCaret), Saved(expected, dwExpectedCaret)) << "round " << round;
        ASSERT_TRUE(h.InvariantsHold()) << "round " << round;
        std::string replayed = old;
        for (const ChangeLog::Entry& e : log.entries) {
            ASSERT_EQ(e.nGroup, 1) << "every change in the edit's one group";
            ASSERT_EQ(replayed.substr(e.dwOffset, e.removed.size()), e.removed);
            replayed.replace(e.dwOffset, e.removed.size(), e.inserted);
        }
        EXPECT_EQ(replayed, expected) << "round " << round;  // as the text was before the re-wrap
        EXPECT_TRUE(h.ScreenMatchesFreshPaint()) << "round " << round;
    }
}

const SpansCase kSpansCases[] = {
    {"shrinking", 1, 0, 1, 6},
    {"growing", 2, 3, 9, 2},
    {"both", 3, 0, 8, 8},
    {"insertionsOnly", 4, 1, 5, 0},
    {"removalsOnly", 5, 0, 0, 7},
};
INSTANTIATE_TEST_SUITE_P(Spans, ReplaceSpans, ::testing::ValuesIn(kSpansCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under UTF-8 a replacement can join the bytes on either side of the caret
// into one cluster (Replace All of the letter between a base and its mark):
// the caret then stands at the end of that cluster, as ICU gives it, never
// inside.
struct JoinCase {
    const char* name;
    std::string text;
    DWORD dwCaret;
    DWORD dwStart, dwEnd;  // the one span, replaced by nothing
};

class ReplaceSpansJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ReplaceSpansJoin, TheCaretLeavesTheClusterTheReplacementMakes) {
    const JoinCase& c = GetParam();
    ViewOptions o;
    o.encoding = ENC_UTF8;
    CViewHarness h(o);
    h.SetRawText(c.text, c.dwCaret);
    ASSERT_TRUE(h.m_doc.ReplaceSpans({{c.dwStart, c.dwEnd, {}}}));
    const std::string text = h.Text();
    ASSERT_EQ(text, c.text.substr(0, c.dwStart) + c.text.substr(c.dwEnd));
    const DWORD dwMoved = c.dwCaret <= c.dwStart ? c.dwCaret : c.dwCaret - (c.dwEnd - c.dwStart);
    DWORD dwStop = 0;
    for (DWORD b : icu_oracle::ExpectedBoundaries(text))
        if (dwStop < dwMoved)
            dwStop = b;
    EXPECT_EQ(h.m_doc.m_dwCaret, dwStop);
    EXPECT_TRUE(h.InvariantsHold());
}

const JoinCase kJoinCases[] = {
    {"BaseAndMarkCaretInFront", "ex\xCC\x81 z", 1, 1, 2},
    {"BaseAndMarkCaretBehind", "ex\xCC\x81 z", 2, 1, 2},
    {"FlagHalves", "\xF0\x9F\x87\xAFx\xF0\x9F\x87\xB5z", 4, 4, 5},
    {"ZwjJoin", "\xF0\x9F\x91\xA9x\xE2\x80\x8D\xF0\x9F\x91\xA7z", 4, 4, 5},
    {"NothingJoins", "a\xE4\xB8\xADz", 1, 1, 4},
};
INSTANTIATE_TEST_SUITE_P(Utf8, ReplaceSpansJoin, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
