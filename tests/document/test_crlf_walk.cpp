// The Insert CR/LF and Delete CR/LF walks over a document: the cases users
// meet, and the one-pass walks held against the plain rule (one byte
// inserted or removed at a time, the rest of the text shifted each time,
// GrowBuffer asked for every byte) on random texts, with allocation
// failures injected at every growth step.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "document/vellora_doc.h"
#include "framework/base/memory.h"

namespace {
// Puts raw bytes into the document (no filtering, no hints) with the caret
// at dwCaret and dwSlack bytes of room beyond the text.
void SetText(CVelloraDoc& doc, const std::string& bytes, DWORD dwCaret, DWORD dwSlack = 0) {
    // The same document may be filled again, as CasesOfTheRule does between Insert and Delete, so
    // the block of the previous text is given up first.
    GlobalFree(doc.m_hText);
    const DWORD n = DWORD(bytes.size());
    doc.m_hText = GlobalAlloc(GMEM_MOVEABLE, n + dwSlack);
    ASSERT_NE(doc.m_hText, nullptr);
    if (n)
        std::memcpy(GlobalLock(doc.m_hText), bytes.data(), n);
    GlobalUnlock(doc.m_hText);
    // With dwSlack 0 the text fills its capacity exactly, so the very first inserted LF finds no
    // spare byte.
    doc.m_dwCapacity = n + dwSlack;
    doc.m_dwLength = n;
    doc.m_dwCaret = dwCaret;
    doc.m_dwLineCount = 1;
    doc.m_dwCaretLine = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++doc.m_dwLineCount;
            if (i < dwCaret)
                ++doc.m_dwCaretLine;
        }
    }
}

std::string TextOf(const CVelloraDoc& doc) {
    if (!doc.m_hText)
        return std::string();
    // The length comes from m_dwLength and not from a terminator, so slack bytes behind the text
    // never enter a comparison.
    std::string s(reinterpret_cast<const char*>(GlobalLock(doc.m_hText)), doc.m_dwLength);
    GlobalUnlock(doc.m_hText);
    return s;
}

// The rule as a walk that inserts one LF at a time, each shifting the rest
// of the text up by one.
void LiteralInsertWalk(CVelloraDoc& doc, DWORD& anchor) {
    if (!doc.m_hText)
        return;
    BYTE* t = GlobalLock(doc.m_hText);
    bool run = false;
    for (DWORD i = 0; i < doc.m_dwLength; ++i) {
        // A soft break turns hard without touching the run flag. In "a\r\nb" the LF behind the CR
        // still opens a run and is doubled, giving "a\n\n\nb"; in "\n\r\n" the CR does not end the
        // run, so only one LF is added.
        if (t[i] == '\r') {
            t[i] = '\n';
        } else if (t[i] != '\n') {
            run = false;
        } else if (!run) {
            // The insertion below pushes the LF just found to i + 1, where the next step meets it
            // again. With the flag already set it is passed over; otherwise the walk would keep
            // inserting in front of the same LF.
            run = true;
            BYTE* grown = doc.GrowBuffer(t, 1);
            // Soft breaks converted and LFs inserted so far stay, with the counters matching them.
            // This half-done state is what InsertCrlfAll is held to when growth is refused.
            if (!grown)
                return;  // the text is no longer held
            t = grown;
            // Copying runs from the end downwards so that no byte is overwritten before it has
            // moved. The first write goes to t[m_dwLength], the one byte just asked for.
            for (DWORD j = doc.m_dwLength; j > i; --j)
                t[j] = t[j - 1];
            t[i] = '\n';
            ++doc.m_dwLength;
            ++doc.m_dwLineCount;
            // Strictly greater: a caret right in front of the LF keeps its offset. For "ab\ncd"
            // the LF is at 2, so caret 2 stays while caret 3 becomes 4 and moves down one line.
            if (doc.m_dwCaret > i) {
                ++doc.m_dwCaret;
                ++doc.m_dwCaretLine;
            }
            if (anchor > i)
                ++anchor;
        }
    }
    GlobalUnlock(doc.m_hText);
}

// The rule as a walk that removes one LF at a time, each shifting the rest
// of the text down by one.
void LiteralDeleteWalk(CVelloraDoc& doc, DWORD& anchor) {
    if (!doc.m_hText)
        return;
    BYTE* t = GlobalLock(doc.m_hText);
    bool run = false;
    // The step is left to the branches, because after a removal the next byte has slid into offset
    // i and must be looked at before moving on.
    for (DWORD i = 0; i < doc.m_dwLength;) {
        // Here a CR does end a run, unlike in the insert walk: "\n\r\n" loses both LFs and leaves
        // "\r".
        if (t[i] != '\n') {
            run = false;
            ++i;
        } else if (!run) {
            // Only the first LF of a run goes. In "a\n\n\nb" the one at offset 1 is removed, the
            // two that follow find the flag set and are stepped over, and "a\n\nb" remains.
            run = true;
            for (DWORD j = i; j + 1 < doc.m_dwLength; ++j)
                t[j] = t[j + 1];
            // Only the length shrinks; the capacity stays, and the comparison of states expects
            // the same of DeleteCrlfAll.
            --doc.m_dwLength;
            --doc.m_dwLineCount;
            // A caret beyond i is at least 1 and has the removed break in front of it, so neither
            // its offset nor its line can wrap below zero.
            if (doc.m_dwCaret > i) {
                --doc.m_dwCaret;
                --doc.m_dwCaretLine;
            }
            if (anchor > i)
                --anchor;
        } else {
            ++i;
        }
    }
    GlobalUnlock(doc.m_hText);
}

// Everything the two walks must agree on. Since attempts is part of it, a fast walk that reaches
// the right text with a different number of allocation requests still fails.
struct State {
    std::string text;
    DWORD length, capacity, caret, caretLine, lineCount, anchor;
    long attempts;
    // A member added here is compared without further work, but StateOf and the printing operator
    // must be extended by hand.
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
    std::string shown;
    for (char c : s.text)
        shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return os << "{\"" << shown << "\" len " << s.length << " cap " << s.capacity << " caret "
              << s.caret << " line " << s.caretLine << " lines " << s.lineCount << " anchor "
              << s.anchor << " attempts " << s.attempts << "}";
}

State StateOf(const CVelloraDoc& doc, DWORD anchor) {
    // The values follow the declaration order of State; several neighbours are all DWORD, so a
    // swap would compile unnoticed.
    return State{TextOf(doc), doc.m_dwLength, doc.m_dwCapacity, doc.m_dwCaret,
                 doc.m_dwCaretLine, doc.m_dwLineCount, anchor, MemTest::Attempts()};
}

// The document invariants every walk keeps.
void ExpectConsistent(const CVelloraDoc& doc) {
    // The counters are recounted from the bytes themselves, so an error in the walk's bookkeeping
    // cannot hide behind itself.
    const std::string text = TextOf(doc);
    DWORD breaks = 0, before = 0;
    for (DWORD i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            ++breaks;
            if (i < doc.m_dwCaret)
                ++before;
        }
    }
    EXPECT_LE(doc.m_dwCaret, doc.m_dwLength);
    EXPECT_LE(doc.m_dwLength, doc.m_dwCapacity);
    EXPECT_EQ(doc.m_dwLineCount, 1 + breaks);
    EXPECT_EQ(doc.m_dwCaretLine, before);
}

class CrlfWalkTest : public testing::Test {
protected:
    void SetUp() override {
        MemTest::Reset();
        m_live = MemTest::LiveBlocks();
    }
    void TearDown() override {
        // Injected failures must not reach the next test. The documents are locals of the test
        // body and are already destroyed here, so the block count has to be back at its starting
        // value.
        MemTest::Reset();
        EXPECT_EQ(MemTest::LiveBlocks(), m_live) << "a block was leaked";
    }
    long m_live = 0;
};

struct WalkCase {
    const char* name;
    std::string before;
    DWORD caret, anchor;
    std::string inserted;  // after Insert CR/LF
    DWORD caretAfterInsert, anchorAfterInsert;
    std::string deleted;   // after Delete CR/LF (of `before`)
    DWORD caretAfterDelete, anchorAfterDelete;
};

// The carets show how runs add up. In the second row the caret is at the end, 14, behind two runs
// of LFs: inserting moves it to 16, deleting to 12.
const WalkCase kCases[] = {
    {"soft break becomes hard, paragraph end gets an empty line", "one\rtwo\nthree", 0, 0,
     "one\ntwo\n\nthree", 0, 0, "one\rtwothree", 0, 0},
    {"joined lines get no space between them", "one\ntwo\n\nthree", 14, 0,
     "one\n\ntwo\n\n\nthree", 16, 0, "onetwo\nthree", 12, 0},
    {"three LFs become four or two", "a\n\n\nb", 5, 5, "a\n\n\n\nb", 6, 6, "a\n\nb", 4, 4},
    {"a single LF at the end", "end\n", 4, 4, "end\n\n", 5, 5, "end", 3, 3},
    {"a soft break in front of a hard break", "a\r\nb", 4, 0, "a\n\n\nb", 5, 0, "a\rb", 3, 0},
    {"a hard break in front of a soft break", "a\n\rb", 0, 4, "a\n\n\nb", 0, 5, "a\rb", 0, 3},
    {"soft breaks only", "ab\rcd\ref", 3, 6, "ab\ncd\nef", 3, 6, "ab\rcd\ref", 3, 6},
    {"text without a break", "plain words", 5, 0, "plain words", 5, 0, "plain words", 5, 0},
    {"an empty text", "", 0, 0, "", 0, 0, "", 0, 0},
    {"caret in front of the LF keeps its offset", "ab\ncd", 2, 3, "ab\n\ncd", 2, 4, "abcd", 2, 2},
    {"caret behind the LF moves with the text", "ab\ncd", 3, 2, "ab\n\ncd", 4, 2, "abcd", 2, 2},
    {"a break at the very start", "\nx\n", 3, 1, "\n\nx\n\n", 5, 2, "x", 1, 0},
};

TEST_F(CrlfWalkTest, CasesOfTheRule) {
    for (const WalkCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CVelloraDoc doc;
        SetText(doc, c.before, c.caret);
        DWORD anchor = c.anchor;
        doc.InsertCrlfAll(anchor);
        EXPECT_EQ(TextOf(doc), c.inserted);
        EXPECT_EQ(doc.m_dwCaret, c.caretAfterInsert);
        EXPECT_EQ(anchor, c.anchorAfterInsert);
        ExpectConsistent(doc);

        SetText(doc, c.before, c.caret);
        anchor = c.anchor;
        doc.DeleteCrlfAll(anchor);
        EXPECT_EQ(TextOf(doc), c.deleted);
        EXPECT_EQ(doc.m_dwCaret, c.caretAfterDelete);
        EXPECT_EQ(anchor, c.anchorAfterDelete);
        ExpectConsistent(doc);
    }
}

TEST_F(CrlfWalkTest, InsertTwiceGivesTwoEmptyLinesAndDeleteUndoesInsert) {
    CVelloraDoc doc;
    // The runs hold 1, 2 and 1 LFs, then 2, 3, 2 and 3, 4, 3 after the two inserts. Caret 12 has
    // only the first run in front of it, so it goes to 13, 14 and back.
    SetText(doc, "first para\nline two\n\nsecond\n", 12);
    DWORD anchor = 0;
    doc.InsertCrlfAll(anchor);
    EXPECT_EQ(TextOf(doc), "first para\n\nline two\n\n\nsecond\n\n");
    doc.InsertCrlfAll(anchor);
    EXPECT_EQ(TextOf(doc), "first para\n\n\nline two\n\n\n\nsecond\n\n\n");
    doc.DeleteCrlfAll(anchor);
    doc.DeleteCrlfAll(anchor);
    EXPECT_EQ(TextOf(doc), "first para\nline two\n\nsecond\n");
    EXPECT_EQ(doc.m_dwCaret, 12u);
    EXPECT_EQ(anchor, 0u);
    ExpectConsistent(doc);
}

TEST_F(CrlfWalkTest, NoBlockIsLeftAlone) {
    CVelloraDoc doc;
    // An anchor beyond the empty text shows that without a block the walks do not even clamp it.
    DWORD anchor = 7;
    doc.InsertCrlfAll(anchor);
    doc.DeleteCrlfAll(anchor);
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(doc.m_dwLength, 0u);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_EQ(anchor, 7u);
    EXPECT_EQ(MemTest::Attempts(), 0);
}

// A text of words, spaces, tabs, LF and CR bytes, with runs of breaks.
std::string RandomText(std::mt19937& rng, std::size_t n, int breakPercent) {
    // The draw below ends at sizeof kOther - 2, the last character, so that the terminating zero
    // is never picked.
    static const char kOther[] = "abcdefgh \t\xa4\xe8";
    std::uniform_int_distribution<int> pct(0, 99);
    std::string s;
    while (s.size() < n) {
        if (pct(rng) < breakPercent)
            s += pct(rng) < 70 ? '\n' : '\r';
        else
            s += kOther[std::uniform_int_distribution<std::size_t>(0, sizeof kOther - 2)(rng)];
    }
    return s;
}

struct RandomSetup {
    std::string text;
    DWORD caret, anchor, slack;
};

RandomSetup MakeSetup(std::mt19937& rng) {
    static const std::size_t kSizes[] = {0, 1, 2, 7, 40, 300, 1500, 4000};
    const std::size_t n = kSizes[std::uniform_int_distribution<int>(0, 7)(rng)];
    // Gives 5, 25, 45 or 65 percent breaks, from mostly single breaks to long mixed runs.
    const int breaks = std::uniform_int_distribution<int>(0, 3)(rng) * 20 + 5;
    RandomSetup s;
    s.text = RandomText(rng, n, breaks);
    s.caret = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    // The anchor may lie anywhere up to the end, selection or not.
    s.anchor = std::uniform_int_distribution<DWORD>(0, DWORD(n))(rng);
    // The index range below must match the number of entries; 0 stands twice to make a full buffer
    // more frequent.
    static const DWORD kSlacks[] = {0, 0, 1, 100, 511, 512, 700};
    s.slack = kSlacks[std::uniform_int_distribution<int>(0, 6)(rng)];
    return s;
}

TEST_F(CrlfWalkTest, InsertMatchesTheByteByByteWalkEvenWhenGrowthFails) {
    std::mt19937 rng(3101);
    int failingRuns = 0;
    for (int round = 0; round < 120; ++round) {
        const RandomSetup s = MakeSetup(rng);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << s.text.size()
                                        << " bytes, slack " << s.slack);
        // First without failures, to learn how many growth steps the walk
        // takes; then with the k-th step refused, for every k.
        long steps = 0;
        // The bound is read anew on each pass, after pass 0 has set steps. With 3 steps the passes
        // are 0 to 4, the last asking for a failure that is never reached.
        for (long failAt = 0; failAt <= steps + 1; ++failAt) {
            SCOPED_TRACE(testing::Message() << "growth " << failAt << " fails");
            CVelloraDoc literal, fast;
            SetText(literal, s.text, s.caret, s.slack);
            SetText(fast, s.text, s.caret, s.slack);
            DWORD literalAnchor = s.anchor, fastAnchor = s.anchor;

            // Reset comes after both SetText calls, so that their allocations are neither counted
            // nor refused.
            MemTest::Reset();
            MemTest::FailNth(failAt);
            LiteralInsertWalk(literal, literalAnchor);
            const State expected = StateOf(literal, literalAnchor);
            if (failAt == 0)
                steps = expected.attempts;

            MemTest::Reset();
            MemTest::FailNth(failAt);
            fast.InsertCrlfAll(fastAnchor);
            // The state is taken before the Reset below, which would clear the attempts it
            // records.
            const State got = StateOf(fast, fastAnchor);
            MemTest::Reset();

            ASSERT_EQ(got, expected);
            ExpectConsistent(fast);
            if (failAt > 0 && failAt <= steps)
                ++failingRuns;
        }
    }
    // The rounds must reach the growth path, refused included.
    EXPECT_GT(failingRuns, 20);
}

TEST_F(CrlfWalkTest, InsertMatchesTheByteByByteWalkWhenEveryGrowthFails) {
    std::mt19937 rng(3102);
    for (int round = 0; round < 40; ++round) {
        const RandomSetup s = MakeSetup(rng);
        CVelloraDoc literal, fast;
        SetText(literal, s.text, s.caret, s.slack);
        SetText(fast, s.text, s.caret, s.slack);
        DWORD literalAnchor = s.anchor, fastAnchor = s.anchor;
        MemTest::Reset();
        // Unlike a single refused step, no later request can succeed here, so a walk that tried
        // again would show up in the attempts.
        MemTest::FailAll(true);
        LiteralInsertWalk(literal, literalAnchor);
        const State expected = StateOf(literal, literalAnchor);
        MemTest::Reset();
        MemTest::FailAll(true);
        fast.InsertCrlfAll(fastAnchor);
        const State got = StateOf(fast, fastAnchor);
        MemTest::Reset();
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

TEST_F(CrlfWalkTest, DeleteMatchesTheByteByByteWalk) {
    std::mt19937 rng(3103);
    for (int round = 0; round < 200; ++round) {
        const RandomSetup s = MakeSetup(rng);
        CVelloraDoc literal, fast;
        SetText(literal, s.text, s.caret, s.slack);
        SetText(fast, s.text, s.caret, s.slack);
        DWORD literalAnchor = s.anchor, fastAnchor = s.anchor;
        MemTest::Reset();
        LiteralDeleteWalk(literal, literalAnchor);
        const State expected = StateOf(literal, literalAnchor);
        MemTest::Reset();
        fast.DeleteCrlfAll(fastAnchor);
        const State got = StateOf(fast, fastAnchor);
        ASSERT_EQ(got, expected) << "round " << round;
        EXPECT_EQ(got.attempts, 0) << "deleting needs no memory";
        ExpectConsistent(fast);
    }
}

// Insert then Delete gives back every byte of a text without soft breaks.
TEST_F(CrlfWalkTest, DeleteUndoesInsertOnTextsWithoutSoftBreaks) {
    std::mt19937 rng(3104);
    for (int round = 0; round < 100; ++round) {
        RandomSetup s = MakeSetup(rng);
        std::string text;
        // Soft breaks must go, as the round trip loses them: "ab\rcd" becomes "ab\ncd" on insert
        // and "abcd" on delete.
        for (char c : s.text)
            if (c != '\r')
                text += c;
        // Dropping the CRs may have left the text shorter than the drawn caret.
        const DWORD caret = std::min<DWORD>(s.caret, DWORD(text.size()));
        CVelloraDoc doc;
        SetText(doc, text, caret);
        DWORD anchor = std::min<DWORD>(s.anchor, DWORD(text.size()));
        const DWORD anchorBefore = anchor;
        doc.InsertCrlfAll(anchor);
        doc.DeleteCrlfAll(anchor);
        ASSERT_EQ(TextOf(doc), text) << "round " << round;
        EXPECT_EQ(doc.m_dwCaret, caret);
        EXPECT_EQ(anchor, anchorBefore);
        ExpectConsistent(doc);
    }
}
}  // namespace
