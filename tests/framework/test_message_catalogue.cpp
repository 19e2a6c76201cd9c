// The message catalogue: which language the environment asks for (the rules
// of gettext), a .mo file as gettext's own msgfmt writes it, and AfxTr's
// English when a text or the whole catalogue is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/i18n/message_catalogue.h"
#include "framework/i18n/message_language.h"
#include "framework/i18n/translation.h"

namespace {

namespace fs = std::filesystem;

// Follows a translated text from the environment to the screen text: MessageLanguages makes an
// ordered list of languages, LoadMessageCatalogue loads the first one that has a file, and AfxTr
// looks texts up in the catalogue given to AfxSetCatalogue. The .mo files are compiled during the
// tests, so msgfmt must be installed. The catalogue in use is global state, so the test that sets
// one takes it away again before its local catalogue ends.
struct LanguageRow {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> languages;
};

class MessageLanguagesTest : public testing::TestWithParam<LanguageRow> {};

TEST_P(MessageLanguagesTest, FollowTheEnvironmentAsGettextDoes) {
    const LanguageRow& row = GetParam();
    // Stands in for getenv, with null for an unset variable as distinct from an empty one. The
    // pointers lead into the row, which outlives the call.
    auto env = [&row](const char* name) -> const char* {
        auto it = row.env.find(name);
        return it == row.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(MessageLanguages(env), row.languages);
}

// LANG=de_DE.UTF-8 with LANGUAGE=ja:ko_KR gives ja, ko_KR, ko: the list replaces German, and a
// name with a territory is followed by the bare language. The locales C and POSIX switch LANGUAGE
// off, but C.UTF-8 does not. English needs no catalogue, so "en:ja" stops at en.
INSTANTIATE_TEST_SUITE_P(
    Rows, MessageLanguagesTest,
    testing::Values(
        LanguageRow{"nothingSet", {}, {}},
        LanguageRow{"langWithTerritory", {{"LANG", "zh_TW.UTF-8"}}, {"zh_TW", "zh"}},
        LanguageRow{"langWithModifier", {{"LANG", "ja_JP.eucJP@x"}}, {"ja_JP", "ja"}},
        LanguageRow{"lcMessagesBeforeLang", {{"LANG", "ko_KR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {"ja_JP", "ja"}},
        LanguageRow{"lcAllBeforeAll", {{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {"zh_CN", "zh"}},
        LanguageRow{"emptyValueIsUnset", {{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}, {"ko_KR", "ko"}},
        LanguageRow{"languageListTakesOver", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:ko_KR"}}, {"ja", "ko_KR", "ko"}},
        LanguageRow{"cLocaleIgnoresLanguage", {{"LC_ALL", "C"}, {"LANGUAGE", "ja"}}, {}},
        LanguageRow{"posixLocaleIgnoresLanguage", {{"LANG", "POSIX"}, {"LANGUAGE", "ja"}}, {}},
        LanguageRow{"cUtf8HonoursLanguage", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "zh_TW"}}, {"zh_TW", "zh"}},
        LanguageRow{"englishEndsTheList", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en:ja"}}, {"en"}},
        LanguageRow{"englishLocale", {{"LANG", "en_GB.UTF-8"}}, {"en_GB", "en"}}),
    [](const testing::TestParamInfo<LanguageRow>& info) { return std::string(info.param.name); });

// A catalogue compiled by msgfmt from the po text, in a folder of its own.
class MoFile : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test runs going on at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("vellora_mo_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "ja" / "LC_MESSAGES");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Builds lang/LC_MESSAGES/test.mo under m_dir, the layout LoadMessageCatalogue searches for
    // the name "test". A failing msgfmt is recorded without stopping the test.
    std::string Compile(const std::string& lang, const std::string& po) {
        fs::create_directories(m_dir / lang / "LC_MESSAGES");
        fs::path src = m_dir / (lang + ".po"), mo = m_dir / lang / "LC_MESSAGES" / "test.mo";
        // The entry with the empty msgid is the header that declares the charset. The stream is a
        // temporary, so the file is closed and complete before msgfmt reads it.
        std::ofstream(src) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" << po;
        std::string cmd = "msgfmt -o '" + mo.string() + "' '" + src.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return mo.string();
    }
    fs::path m_dir;
};

TEST_F(MoFile, HoldsTheTranslationsWithTheirContextsAndLeavesOutTheUntranslated) {
    std::string mo = Compile("ja",
                             "msgid \"&File\"\nmsgstr \"ファイル(&F)\"\n\n"
                             "msgid \"%1 of %2\"\nmsgstr \"%1 / %2\"\n\n"
                             "msgctxt \"pane\"\nmsgid \"Proprietary\"\nmsgstr \"Shift JIS\"\n\n"
                             "msgid \"Proprietary\"\nmsgstr \"独自\"\n\n"
                             "msgid \"Not yet\"\nmsgstr \"\"\n");
    CMessageCatalogue cat;
    ASSERT_TRUE(cat.Load(mo));
    // Five texts went in; msgfmt leaves out "Not yet" for its empty translation, and the header is
    // not counted, which makes four.
    EXPECT_EQ(cat.GetCount(), 4u);
    ASSERT_NE(cat.Find("&File"), nullptr);
    EXPECT_STREQ(cat.Find("&File"), "ファイル(&F)");
    // A .mo file stores context and text as one key joined by the byte 4, so the two entries for
    // "Proprietary" stay apart.
    EXPECT_STREQ(cat.Find("pane\004Proprietary"), "Shift JIS");
    EXPECT_STREQ(cat.Find("Proprietary"), "独自");
    EXPECT_EQ(cat.Find("Not yet"), nullptr);
    EXPECT_EQ(cat.Find(""), nullptr);  // the header is no text

    AfxSetCatalogue(&cat, "ja");
    EXPECT_STREQ(AfxTr("%1 of %2"), "%1 / %2");
    EXPECT_STREQ(AfxTr(NC_("pane", "Proprietary")), "Shift JIS");
    // Find returns null for this text, and AfxTr then hands back the English it was given.
    EXPECT_STREQ(AfxTr("Not yet"), "Not yet");
    EXPECT_EQ(AfxTr(std::string("&File")), "ファイル(&F)");
    EXPECT_STREQ(AfxGetCatalogueLanguage(), "ja");
    AfxSetCatalogue(nullptr, nullptr);
    EXPECT_STREQ(AfxTr("&File"), "&File");
    // Without a catalogue the context must still be cut off, or the user would see "pane" and the
    // joining byte before the text.
    EXPECT_STREQ(AfxTr(NC_("pane", "Proprietary")), "Proprietary");
    EXPECT_EQ(AfxTr(std::string(NC_("pane", "Proprietary"))), "Proprietary");
    EXPECT_STREQ(AfxGetCatalogueLanguage(), "");
}

TEST_F(MoFile, BytesThatAreNoCatalogueAreRefusedWhole) {
    std::string mo = Compile("ja", "msgid \"Open\"\nmsgstr \"開く\"\n");
    std::ifstream in(mo, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CMessageCatalogue cat;
    ASSERT_TRUE(cat.Parse(bytes));
    EXPECT_STREQ(cat.Find("Open"), "開く");
    // Cut inside the header, inside the tables, and inside the last text.
    ASSERT_NE(bytes.find("開く"), std::string::npos);
    // Lengths 0 and 3 cannot hold the four-byte magic number, and 20 ends within the 28-byte
    // header. The last cut falls inside the three bytes of the first character of the translation.
    // The count of 0 shows that a refused parse also drops the texts of the good one before it.
    for (size_t cut : {size_t(0), size_t(3), size_t(20), bytes.find("開く") + 2}) {
        EXPECT_FALSE(cat.Parse(bytes.substr(0, cut))) << cut;
        EXPECT_EQ(cat.GetCount(), 0u) << cut;
    }
    std::string wrongMagic = bytes;
    // One changed bit makes the magic number wrong in either byte order.
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(cat.Parse(wrongMagic));
}

TEST_F(MoFile, TheFirstLanguageWithACatalogueIsLoadedAndEnglishEndsTheSearch) {
    Compile("ko", "msgid \"Open\"\nmsgstr \"열기\"\n");
    Compile("zh_TW", "msgid \"Open\"\nmsgstr \"開啟\"\n");
    // The first folder does not exist; the search has to pass over it and go on to the second.
    const std::vector<std::string> dirs = {(m_dir / "none").string(), m_dir.string()};
    CMessageCatalogue cat;
    // zh_HK has no file, so zh_TW is taken, and ko is not reached although it has one.
    EXPECT_EQ(LoadMessageCatalogue(cat, "test", dirs, {"zh_HK", "zh_TW", "zh", "ko"}), "zh_TW");
    EXPECT_STREQ(cat.Find("Open"), "開啟");
    EXPECT_EQ(LoadMessageCatalogue(cat, "test", dirs, {"de", "ko_KR", "ko"}), "ko");
    // English ends the search before ko, and the Korean texts loaded just above are cleared, so
    // AfxTr would fall back to English.
    EXPECT_EQ(LoadMessageCatalogue(cat, "test", dirs, {"en", "ko"}), "");
    EXPECT_EQ(cat.GetCount(), 0u);
    // The folder for ko holds test.mo but no other.mo, so nothing is found.
    EXPECT_EQ(LoadMessageCatalogue(cat, "other", dirs, {"ko"}), "");
}

}  // namespace
