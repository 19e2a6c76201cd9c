// The application in another language: what a person reads is translated
// (the caption's "untitled", the Save Changes prompt, the recovery prompts),
// while the title itself stays data: UUENCODE writes "untitled" into its
// "begin" line whatever the language.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/recovery.h"
#include "app_fixture.h"
#include "framework/base/afx_ids.h"
#include "framework/i18n/message_catalogue.h"
#include "framework/i18n/translation.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

class AppInJapanese : public AppFixture {
protected:
    AppInJapanese() {
        const char* build = std::getenv("VELLORA_BUILD_DIR");
        m_bLoaded = m_catalogue.Load(std::string(build ? build : "build") + "/src/share/locale/ja/LC_MESSAGES/vellora.mo");
        AfxSetCatalogue(&m_catalogue, "ja");
    }
    ~AppInJapanese() override { AfxSetCatalogue(nullptr, nullptr); }
    CRecordingAppHost& Boxes() { return m_platform.m_app; }

    CMessageCatalogue m_catalogue;
    bool m_bLoaded = false;
};

TEST_F(AppInJapanese, ShowsTheTitleTranslatedAndKeepsItAsData) {
    ASSERT_TRUE(m_bLoaded);
    Start();
    EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - 無題");
    EXPECT_EQ(Doc()->GetTitle(), "untitled");
    EXPECT_EQ(Pane(0), "準備完了");

    Doc()->InsertChars('x', 1);
    Boxes().QueueAnswer(IDNO);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Boxes().m_messageBoxes[0].text, "無題 への変更を保存しますか?");

    // The name offered and the "begin" line are the title as it is, not as
    // it is shown.
    Doc()->InsertChars('x', 1);
    m_platform.m_dialogs.QueueAttempt({});
    Command(ID_UUENCODE_DOC);
    ASSERT_FALSE(m_platform.m_dialogs.m_runs.empty());
    EXPECT_EQ(m_platform.m_dialogs.m_runs.back().m_initialTexts[IDC_FILENAME], "untitled");
    EXPECT_NE(DocText().find("begin 600 untitled"), std::string::npos) << DocText();
}

TEST_F(AppInJapanese, RecoveryPromptPutsEachArgumentInOnce) {
    ASSERT_TRUE(m_bLoaded);
    std::string prompt = RecoveryPrompt("/tmp/100%2", 0);
    EXPECT_NE(prompt.find("/tmp/100%2 の未保存のテキスト"), std::string::npos) << prompt;
    EXPECT_NE(RecoveryPrompt("", 0).find("無題 の未保存"), std::string::npos);
}

// The box that lists many texts, cut short: every line of it is Japanese,
// so no English word is left between the names and times (which hold no
// letters here).
TEST_F(AppInJapanese, RecoveryListPromptLeavesNoEnglishWord) {
    ASSERT_TRUE(m_bLoaded);
    std::vector<std::pair<std::string, long long>> texts = {{"", 0}};
    for (std::size_t i = 1; i < RECOVERY_LIST_LINES + 3; ++i)
        texts.emplace_back("/" + std::to_string(i), 86400 * (long long)i);
    const std::string prompt = RecoveryListPrompt(texts);
    for (std::size_t i = 1; i < prompt.size(); ++i)
        ASSERT_FALSE(std::isalpha((unsigned char)prompt[i - 1]) && std::isalpha((unsigned char)prompt[i]))
            << "an English word at " << i << " in:\n" << prompt;
    EXPECT_NE(prompt.find("(ほか 3 件)"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("最新のものを復元しますか?"), std::string::npos) << prompt;
}

}  // namespace
