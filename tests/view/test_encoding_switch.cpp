// A change of the document encoding, by its menu command or by a font face
// made for one, shows at once: the soft breaks follow the new pairing and
// every line is painted with the new glyphs. The oracle is a second window
// that opened the same text under the new encoding from the start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/text/dbcs.h"
#include "framework/headless/image.h"
#include "res/resource.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"

namespace {

// Pairs that are characters in every double-byte encoding (both bytes high),
// behind one letter so that Western's one-byte cells break them apart, with
// spaces, a tab and hard breaks between.
std::string MixedText() {
    std::string s;
    for (int line = 0; line < 14; ++line) {
        s += "x";
        for (int i = 0; i < 5 + line % 4; ++i) {
            s += char(0xA4 + line % 5);
            s += char(0xA1 + i);
        }
        s += line % 3 == 0 ? " word\t" : " ";
        for (int i = 0; i < 3; ++i) {
            s += char(0xB0 + i);
            s += char(0xC1 + line);
        }
        if (line % 4 == 3)
            s += "\n";
    }
    return s;
}

// The bytes shown without soft breaks: what the user has.
std::string HardText(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != '\r')
            s += c;
    return s;
}

LOGFONT Face(const char* name) {
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

struct SwitchCase {
    const char* name;
    UINT nCommand;     // 0: a font face makes the switch
    const char* face;  // the face chosen, in both windows
    int nEncoding;     // the encoding after the switch
    int nFrom;         // the encoding before it
    bool bWrap;
};

void Switch(Editor& ed, const SwitchCase& c) {
    if (c.nCommand != 0) {
        ASSERT_TRUE(ed.m_doc.OnCmdMsg(c.nCommand, nullptr)) << c.nCommand;
    } else {
        ed.m_platform.m_dialogs.QueueFont(Face(c.face));
        ed.m_view.OnOptionsFont();
    }
}

class EncodingSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(EncodingSwitch, TheWindowThenEqualsTheTextOpenedUnderTheNewEncoding) {
    const SwitchCase& c = GetParam();
    const std::string text = MixedText();

    Editor ed(text, 95, 120, c.nFrom, c.bWrap);
    // The caret on the second byte of a pair under the new rule (a character
    // of its own before): the switch puts it on the pair's start.
    ed.SetCaret(DWORD(ed.Text().find(char(0xB1))) + 1);
    ed.Paint();
    Switch(ed, c);
    EXPECT_EQ(ed.m_doc.m_nEncoding, c.nEncoding);
    EXPECT_FALSE(ed.m_doc.IsModified());
    // Nothing is painted by the switch itself: the window asks for it.
    ed.Paint();

    Editor fresh("", 95, 120, c.nEncoding, c.bWrap);
    if (c.nCommand == 0) {
        fresh.m_platform.m_dialogs.QueueFont(Face(c.face));
        fresh.m_view.OnOptionsFont();
    }
    fresh.Load(text);
    fresh.SetCaret(ed.m_doc.m_dwCaret);
    // Scrolled as the first window is (where it stands depends on the way
    // there, which the oracle does not repeat).
    fresh.Wnd().HScroll(SB_THUMBPOSITION, UINT(ed.Wnd().GetScrollPos(SB_HORZ)));
    fresh.Wnd().VScroll(SB_THUMBPOSITION, UINT(ed.Wnd().GetScrollPos(SB_VERT)));
    fresh.Paint();

    EXPECT_EQ(HardText(ed.Text()), text);
    EXPECT_EQ(ed.Text(), fresh.Text()) << "the soft breaks follow the new pairing";
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, fresh.m_doc.m_dwCaretLine);
    EXPECT_EQ(ed.Wnd().GetImage().DescribeDifference(fresh.Wnd().GetImage()), "");
    ed.ExpectConsistent();
    // The caret stands on a character's first byte of the new rule: walking
    // the caret's display line by characters meets it.
    const std::string now = ed.Text();
    const auto* p = reinterpret_cast<const BYTE*>(now.data());
    DWORD s = ed.m_doc.m_dwCaret;
    while (s > 0 && now[s - 1] != '\n' && now[s - 1] != '\r')
        --s;
    while (s < ed.m_doc.m_dwCaret)
        s += DWORD(DbcsUnitLength(c.nEncoding, p, s, DWORD(now.size())));
    EXPECT_EQ(s, ed.m_doc.m_dwCaret);
}

const SwitchCase kSwitches[] = {
    {"Big5Wrapped", ID_ENC_BIG5, "", ENC_BIG5, ENC_LATIN1, true},
    {"GbWrapped", ID_ENC_GB, "", ENC_GB, ENC_LATIN1, true},
    {"SjisWrapped", ID_ENC_SJIS, "", ENC_SJIS, ENC_LATIN1, true},
    {"KscWrapped", ID_ENC_KSC, "", ENC_KSC, ENC_LATIN1, true},
    {"ProprietaryWrapped", ID_ENC_PROPRIETARY, "", ENC_PROPRIETARY, ENC_LATIN1, true},
    {"LatinFromBig5Wrapped", ID_ENC_LATIN1, "", ENC_LATIN1, ENC_BIG5, true},
    {"Big5Unwrapped", ID_ENC_BIG5, "", ENC_BIG5, ENC_LATIN1, false},
    {"LatinFromSjisUnwrapped", ID_ENC_LATIN1, "", ENC_LATIN1, ENC_SJIS, false},
    {"Big5FaceWrapped", 0, "ZK Big5", ENC_BIG5, ENC_LATIN1, true},
    {"GbFaceFromBig5Wrapped", 0, "ZK GB2312-80", ENC_GB, ENC_BIG5, true},
    {"ProprietaryFaceUnwrapped", 0, "Kaishu", ENC_PROPRIETARY, ENC_LATIN1, false},
};

INSTANTIATE_TEST_SUITE_P(Commands, EncodingSwitch, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingSwitchCommand, TheSameEncodingAgainChangesNothingOnTheScreen) {
    Editor ed(MixedText(), 95, 120, ENC_BIG5, true);
    ed.Paint();
    const std::string before = ed.Text();
    ASSERT_TRUE(ed.m_doc.OnCmdMsg(ID_ENC_BIG5, nullptr));
    EXPECT_EQ(ed.Text(), before);
    EXPECT_FALSE(ed.Wnd().HasInvalid());
}

}  // namespace
