// Rich Text from a real producer: mails written in Markdown, turned into
// Rich Text by pandoc (which writes every CJK character as \uN with a '?'
// fallback), pasted into a document of the matching encoding, must give the
// characters pandoc's own plain-text output of the same mail has; and
// vellora-tool rtf2text --encoding prints the same bytes as Save writes them.
// The pasted bytes are read back through iconv with the encoding's table, not
// through the editor's decoder; whitespace and list bullets are left out of
// the comparison (pandoc's plain text marks items with "-", a paste with
// the \bullet byte).
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "framework/text/dbcs.h"
#include "framework/window/clipboard.h"
#include "support/peer_process.h"
#include "support/uu_test_util.h"
#include "view/view_fixture.h"

namespace {

struct Mail {
    const char* name;
    int enc;
    const char* encodingName;  // for vellora-tool
    const char* charset;       // iconv's name of the encoding's table
    const char* markdown;
};

const Mail kMails[] = {
    {"TraditionalChinese", ENC_BIG5, "big5", "BIG5-HKSCS",
     "# 週末聚會通知\n\n"
     "親愛的朋友們：\n\n"
     "這個週末我們在台北舉行聚會，請準時到達。*重要*的是帶上“報告”和**筆記本**。\n\n"
     "- 時間：星期六下午三點\n"
     "- 地點：中山北路 100 號\n\n"
     "謝謝，王小明\n"},
    {"SimplifiedChinese", ENC_GB, "gb", "GBK",
     "# 关于下周会议的安排\n\n"
     "各位同事：\n\n"
     "下周一上午九点在三楼会议室开会，讨论*新产品*的发布计划。请提前准备“季度总结”。\n\n"
     "1. 市场部汇报\n"
     "2. 技术部演示\n\n"
     "此致\n\n敬礼！\n"},
    {"Japanese", ENC_SJIS, "sjis", "CP932",
     "# 打ち合わせのお知らせ\n\n"
     "山田様\n\n"
     "いつもお世話になっております。来週の**火曜日**午後二時から、東京本社で打ち合わせを"
     "行います。資料は「企画書」をご覧ください。\n\n"
     "- 場所：第一会議室\n"
     "- 持ち物：ノートパソコン\n\n"
     "よろしくお願いいたします。\n"},
    {"Korean", ENC_KSC, "ksc", "CP949",
     "# 회의 안내\n\n"
     "안녕하세요, 김철수 님.\n\n"
     "다음 주 *수요일* 오전 10시에 서울 사무실에서 회의가 있습니다. “보고서”를 꼭 "
     "가져오세요.\n\n"
     "- 장소: 본관 3층\n"
     "- 시간: 한 시간\n\n"
     "감사합니다.\n"},
    {"MixedScriptsInUtf8", ENC_UTF8, "utf8", "UTF-8",
     "# Réunion — 会議 — 회의\n\n"
     "Chère équipe, 皆様、여러분:\n\n"
     "Ｒｅｕｎｉｏｎ am *Mittwoch* um 10 Uhr 👍🏽, «Bericht» mitbringen 🇯🇵.\n\n"
     "- Ort: 本館 3층\n"
     "- Zeit: eine Stunde\n\n"
     "Merci, ありがとう, 감사합니다.\n"},
};

// The bytes as iconv reads them in the character set, as UTF-8; "<bad>" and
// the offset when they do not read.
std::string Utf8Of(const char* charset, const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string("<no iconv ") + charset + ">";
    std::string in = bytes, out(bytes.size() * 3 + 16, '\0');
    char* pIn = in.data();
    size_t inLeft = in.size();
    char* pOut = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return "<bad at " + std::to_string(in.size() - inLeft) + ">";
    out.resize(out.size() - outLeft);
    return out;
}

// Without whitespace, and without a list item's mark at a line's start: "-"
// or a number and "." in pandoc's plain text, the \bullet byte 0x95 (or a
// number, as pandoc writes ordered items in Rich Text) in the paste.
std::string Comparable(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        if (lineStart) {
            lineStart = false;
            if (c == '-' || c == 0x95)
                continue;
            size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            if (j > i && j < text.size() && text[j] == '.') {
                i = j;
                continue;
            }
        }
        out += char(c);
    }
    return out;
}

std::string WithoutBullets(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(BYTE(bytes[i]) == 0x95 && (i == 0 || bytes[i - 1] == '\n')))
            out += bytes[i];
    return out;
}

class PandocMail : public testing::TestWithParam<Mail> {};

TEST_P(PandocMail, PastedRichTextGivesPandocsPlainText) {
    const Mail& mail = GetParam();
    TempDir dir;
    WriteFileBytes(dir / "mail.md", mail.markdown);
    const ProcessResult rtf =
        RunProcess({"pandoc", "-s", "-f", "markdown", "-t", "rtf", "mail.md"}, dir.path());
    ASSERT_EQ(rtf.status, 0) << "pandoc is needed for this test (scripts/setup.sh): " << rtf.err;
    const ProcessResult plain =
        RunProcess({"pandoc", "-f", "markdown", "-t", "plain", "mail.md"}, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_NE(rtf.out.find("\\u"), std::string::npos) << "pandoc wrote no \\u: " << rtf.out;
    ASSERT_GT(Comparable(plain.out).size(), 90u) << plain.out;

    // Paste: the Rich Text wins over the plain text beside it.
    ViewOptions options;
    options.encoding = mail.enc;
    CViewHarness h(options);
    h.m_platform.m_clipboard.PutFromOtherProgram(RegisterClipboardFormat("Rich Text Format"),
                                                 rtf.out + '\0');
    h.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string("plain\0", 6), true);
    h.m_view.OnEditPaste();
    const std::string pasted = h.Text();
    EXPECT_EQ(pasted.find('?'), std::string::npos) << "a character lost its form";
    EXPECT_EQ(Comparable(Utf8Of(mail.charset, WithoutBullets(pasted))), Comparable(plain.out));

    // The tool prints what the paste inserted, as Save writes it.
    const std::string tool = VelloraToolPath();
    ASSERT_FALSE(tool.empty()) << "set VELLORA_BUILD_DIR";
    WriteFileBytes(dir / "mail.rtf", rtf.out);
    const ProcessResult printed =
        RunProcess({tool, "rtf2text", "--encoding", mail.encodingName, "mail.rtf"}, dir.path());
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, WithCrLf(pasted));
}

INSTANTIATE_TEST_SUITE_P(Mails, PandocMail, testing::ValuesIn(kMails),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
