// Modal dialogs with data exchange: values go into the controls on opening,
// come back validated on OK, and a value that does not pass shows its prompt
// and keeps the dialog open with its control focused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/docview/common_dialogs.h"
#include "framework/docview/dialog.h"
#include "framework/headless/headless_platform.h"

namespace {

// Runs modal dialogs from a script: a test queues what the user types and which button ends each
// attempt, calls DoModal, then reads the recorded run and the message boxes from the platform.
// Both dialog classes use a single DoDataExchange for both directions, filling the controls on
// opening and reading them back on OK. Attempts are consumed in the order queued, and one that is
// not needed stays pending. The font and file dialogs follow the same pattern with their own
// queues and call records.
constexpr UINT IDD_NUMBER = 900;
constexpr UINT IDD_NAME = 901;
constexpr int IDC_NUMBER = 1000;
constexpr int IDC_NAME = 1001;

class CNumberDlg : public CDialog {
public:
    CNumberDlg() : CDialog(IDD_NUMBER) {}
    // The 16-bit type sets the limit for parsing: 40000 is above 32767, so it gets the "enter an
    // integer" prompt and never reaches the range check.
    SHORT m_nValue = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NUMBER, m_nValue);
        // The check must follow the DDX_Text of the same control. It is given no control
        // identifier, yet a refused value has to put the focus on IDC_NUMBER.
        DDV_MinMaxInt(pDX, m_nValue, 1, 100);
    }
};

class CNameDlg : public CDialog {
public:
    CNameDlg() : CDialog(IDD_NAME) {}
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_strName);
        // The limit is inclusive: 255 characters pass and 256 are refused.
        DDV_MaxChars(pDX, m_strName, 255);
    }
};

struct EntryCase {
    const char* typed;
    const char* prompt;  // nullptr: accepted
    // Compared only for accepted entries. Refused rows carry an unused 0, because their run ends
    // with the 7 of the second attempt.
    SHORT value;         // the member after OK
};

// GoogleTest finds this by argument-dependent lookup and prints the typed text for a failing case
// instead of raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class IntegerEntry : public ::testing::TestWithParam<EntryCase> {
protected:
    CHeadlessPlatform m_platform;
};

// A refused entry is followed by a valid one; the dialog must still be open
// for it, and only the valid one reaches the member.
TEST_P(IntegerEntry, IsAcceptedOrPromptedWhileTheDialogStaysOpen) {
    const EntryCase& c = GetParam();
    m_platform.m_dialogs.QueueAttempt({{IDC_NUMBER, c.typed}});
    // Queued for every case, since a refused first entry needs a valid one to end on IDOK. An
    // accepted entry leaves it in the queue, which the last check below relies on.
    m_platform.m_dialogs.QueueAttempt({{IDC_NUMBER, "7"}});
    CNumberDlg dlg;
    // 8 differs from 7 and from every accepted value in the table, so a member that was never
    // written would show.
    dlg.m_nValue = 8;
    EXPECT_EQ(dlg.DoModal(), IDOK);

    const CDialogRun& run = m_platform.m_dialogs.m_runs.at(0);
    EXPECT_EQ(run.m_nIDTemplate, IDD_NUMBER);
    EXPECT_EQ(run.m_initialTexts.at(IDC_NUMBER), "8");
    auto& boxes = m_platform.m_app.m_messageBoxes;
    if (c.prompt) {
        EXPECT_EQ(run.m_nAttempts, 2);
        // Stops the test here if no box was shown, before boxes[0] is read.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.prompt);
        EXPECT_EQ(boxes[0].caption, AfxGetAppName());
        // The icon value spans two bits that other icons use singly, so the masked result is
        // compared with the whole value, not just with zero.
        EXPECT_EQ(boxes[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
        EXPECT_EQ(run.m_focused, std::vector<int>{IDC_NUMBER});
        EXPECT_EQ(dlg.m_nValue, 7);
    } else {
        EXPECT_EQ(run.m_nAttempts, 1);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(dlg.m_nValue, c.value);
        EXPECT_EQ(m_platform.m_dialogs.Pending(), 1u);  // the second attempt was not needed
    }
}

// The rows cover two stages. Text must first parse as a whole, so "1e2" and "4 2" fail there; then
// the range applies, with 1 and 100 accepted and 0 and 101 refused.
INSTANTIATE_TEST_SUITE_P(
    All, IntegerEntry,
    ::testing::Values(EntryCase{"42", nullptr, 42}, EntryCase{" 1\t", nullptr, 1},
                      EntryCase{"+100", nullptr, 100}, EntryCase{"abc", "Please enter an integer.", 0},
                      EntryCase{"", "Please enter an integer.", 0},
                      EntryCase{"4 2", "Please enter an integer.", 0},
                      EntryCase{"1e2", "Please enter an integer.", 0},
                      EntryCase{"-", "Please enter an integer.", 0},
                      // Beyond a 16-bit integer: not an integer of the member's type.
                      EntryCase{"40000", "Please enter an integer.", 0},
                      EntryCase{"99999999999999999999", "Please enter an integer.", 0},
                      EntryCase{"0", "Please enter an integer between 1 and 100.", 0},
                      EntryCase{"101", "Please enter an integer between 1 and 100.", 0},
                      EntryCase{"-5", "Please enter an integer between 1 and 100.", 0}));

TEST(DialogRun, CancelKeepsTheMemberEvenAfterARefusedEntry) {
    CHeadlessPlatform platform;
    platform.m_dialogs.QueueAttempt({{IDC_NUMBER, "0"}});
    // 50 would pass validation, so a member still at 8 shows that Cancel reads nothing back. The
    // refused 0 before it must not stay in the member either.
    platform.m_dialogs.QueueAttempt({{IDC_NUMBER, "50"}}, IDCANCEL);
    CNumberDlg dlg;
    dlg.m_nValue = 8;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nValue, 8);
    EXPECT_EQ(platform.m_app.m_messageBoxes.size(), 1u);

    // A dialog left open when the script ends is cancelled.
    platform.m_dialogs.QueueAttempt({{IDC_NUMBER, "x"}});
    // The same dialog object runs again and is recorded as run 1. "x" is refused and no attempt is
    // left to follow it.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(platform.m_dialogs.m_runs.at(1).m_bScriptRanOut);
    EXPECT_EQ(dlg.m_nValue, 8);
}

TEST(DialogRun, TextLongerThanTheLimitIsPromptedWithTheLimit) {
    CHeadlessPlatform platform;
    std::string longest(255, 'n');
    platform.m_dialogs.QueueAttempt({{IDC_NAME, longest + "x"}});
    platform.m_dialogs.QueueAttempt({{IDC_NAME, longest}});
    CNameDlg dlg;
    dlg.m_strName = "untitled";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(platform.m_dialogs.m_runs.at(0).m_initialTexts.at(IDC_NAME), "untitled");
    ASSERT_EQ(platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(platform.m_app.m_messageBoxes[0].text, "Please enter no more than 255 characters.");
    EXPECT_EQ(platform.m_dialogs.m_runs.at(0).m_focused, std::vector<int>{IDC_NAME});
    EXPECT_EQ(dlg.m_strName, longest);

    // An empty name is a valid name.
    platform.m_dialogs.QueueAttempt({{IDC_NAME, ""}});
    // The member still holds the 255 characters from the run before, so an empty result proves
    // that the empty text was written.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "");
}

TEST(CommonDialogs, AnswersReachTheCallerOnOkAndNothingChangesOnCancel) {
    CHeadlessPlatform platform;
    LOGFONT chosen{};
    chosen.lfHeight = -13;
    std::strcpy(chosen.lfFaceName, "ZK Big5");
    // The cancel is queued first, so the first ChooseFont call returns false and the second
    // delivers the chosen font.
    platform.m_dialogs.QueueFontCancel();
    platform.m_dialogs.QueueFont(chosen);

    LOGFONT lf{};
    lf.lfHeight = -20;
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    // lf is both input and output: the dialog opens on it and, on OK, overwrites it.
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    cf.nFontType = SCREEN_FONTTYPE;
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_TRUE(ChooseFont(&cf));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_STREQ(lf.lfFaceName, "ZK Big5");
    ASSERT_EQ(platform.m_dialogs.m_fontCalls.size(), 2u);
    // By now lf holds -13, so the -20 expected below can only come from a copy of the font made
    // when the call began.
    EXPECT_EQ(platform.m_dialogs.m_fontCalls[1].m_cf.Flags, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    EXPECT_EQ(platform.m_dialogs.m_fontCalls[1].m_logFont.lfHeight, -20);  // opened on the old font

    platform.m_dialogs.QueueFileCancel();
    platform.m_dialogs.QueueFileName("/tmp/out.bin");
    // The string supplies the initial name and receives the answer, and it is unchanged after the
    // cancelled call.
    std::string name = "decoded.bin";
    EXPECT_FALSE(DoPromptFileName(name, "File Save As", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE));
    EXPECT_EQ(name, "decoded.bin");
    EXPECT_TRUE(DoPromptFileName(name, "File Save As", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE));
    EXPECT_EQ(name, "/tmp/out.bin");
    ASSERT_EQ(platform.m_dialogs.m_fileCalls.size(), 2u);
    EXPECT_EQ(platform.m_dialogs.m_fileCalls[0].m_initialName, "decoded.bin");
    EXPECT_EQ(platform.m_dialogs.m_fileCalls[0].m_title, "File Save As");
    EXPECT_FALSE(platform.m_dialogs.m_fileCalls[0].m_bOpen);
}

}  // namespace
