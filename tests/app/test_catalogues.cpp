// The shipped catalogues against the texts the program shows: each language
// holds every text of the resource tables, keeps each menu's access keys
// unique, keeps the key names after "\t", and keeps every placeholder of a
// format. The catalogues are the .mo files the build compiled from po/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "framework/i18n/message_catalogue.h"
#include "res/dialogs.h"
#include "res/menu.h"
#include "res/resource.h"
#include "res/strings.h"
#include "res/toolbar.h"

namespace {

const char* const kLanguages[] = {"zh_TW", "zh_CN", "ja", "ko"};

std::string CataloguePath(const std::string& lang) {
    const char* build = std::getenv("VELLORA_BUILD_DIR");
    return std::string(build ? build : "build") + "/src/share/locale/" + lang + "/LC_MESSAGES/vellora.mo";
}

// A text as a C string literal, so that a report shows "\t" and "\n".
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\004')
            out += "\\004";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// The access key of a menu text: the letter after a single "&", upper case;
// 0 for none.
char AccessKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

std::string KeyName(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// A text the program shows, with where it comes from.
struct Shown {
    std::string text;
    std::string where;
};

void AddMenu(std::span<const MENUENTRY> items, const std::string& path, std::vector<Shown>& out) {
    for (const MENUENTRY& e : items) {
        if (!e.pszText)
            continue;
        out.push_back({e.pszText, "menu " + path + Quoted(e.pszText)});
        if (e.kind == MENU_POPUP)
            AddMenu(e.items, path + Quoted(e.pszText) + " > ", out);
    }
}

// Every text of the resource tables. The string table's document-template
// string and the line pane's width sample are no texts a person reads, nor
// is the empty text of a control the code fills (the Find status line).
std::vector<Shown> ResourceTexts() {
    std::vector<Shown> out;
    AddMenu(GetMainMenu(), "", out);
    for (const STRINGENTRY& s : GetStringTable())
        if (s.nID != IDR_MAINFRAME && s.nID != ID_INDICATOR_LINE)
            out.push_back({s.psz, "string " + std::to_string(s.nID)});
    for (const DIALOGTEMPLATE& d : GetDialogTemplates()) {
        if (d.pszCaption)
            out.push_back({d.pszCaption, "caption of dialog " + std::to_string(d.nID)});
        for (const DLGCONTROL& c : d.controls)
            if (c.pszText && *c.pszText)
                out.push_back({c.pszText, "control of dialog " + std::to_string(d.nID)});
    }
    for (const TOOLBARBUTTON& b : GetToolbarButtons())
        if (b.pszTip)
            out.push_back({b.pszTip, "toolbar tip"});
    return out;
}

// The placeholders of a format: "%1".."%9" as a set (a translation may move
// them), printf conversions in their order (it may not).
struct Placeholders {
    std::vector<std::string> positional, printf;
    bool operator==(const Placeholders&) const = default;
};

Placeholders PlaceholdersOf(const std::string& text) {
    static const std::regex token(R"(%([1-9]|[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|z)?[diouxXscpfeEgG%]))");
    Placeholders p;
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) {
        std::string t = it->str();
        (t.size() == 2 && t[1] >= '1' && t[1] <= '9' ? p.positional : p.printf).push_back(t);
    }
    std::sort(p.positional.begin(), p.positional.end());
    return p;
}

std::string Listed(const Placeholders& p) {
    std::string s;
    for (const auto& t : p.positional)
        s += t + " ";
    for (const auto& t : p.printf)
        s += t + " ";
    return s.empty() ? "none" : s;
}

class Catalogue : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_catalogue.Load(CataloguePath(GetParam()))) << CataloguePath(GetParam());
    }
    // The text as this language shows it ("" when the catalogue lacks it).
    std::string Tr(const std::string& text) const {
        const char* psz = m_catalogue.Find(text);
        return psz ? psz : "";
    }
    CMessageCatalogue m_catalogue;
};

TEST_P(Catalogue, HoldsEveryTextOfTheResourceTables) {
    for (const Shown& s : ResourceTexts())
        EXPECT_NE(m_catalogue.Find(s.text), nullptr)
            << "po/" << GetParam() << ".po lacks " << Quoted(s.text) << " (" << s.where
            << "): run scripts/update-po.sh and translate it";
}

void CheckMenu(const CMessageCatalogue& cat, const char* lang, std::span<const MENUENTRY> items,
               const std::string& name) {
    std::map<char, std::string> keys;
    for (const MENUENTRY& e : items) {
        if (!e.pszText)
            continue;
        const char* psz = cat.Find(e.pszText);
        if (!psz)
            continue;  // reported as lacking
        std::string shown = psz;
        char key = AccessKey(shown);
        EXPECT_EQ(key != 0, AccessKey(e.pszText) != 0)
            << lang << ": " << Quoted(shown) << " in " << name << " has an access key where "
            << Quoted(e.pszText) << " has none, or none where it has one";
        if (key) {
            auto [it, fresh] = keys.emplace(key, shown);
            EXPECT_TRUE(fresh) << lang << ": " << Quoted(shown) << " and " << Quoted(it->second) << " in "
                               << name << " share the access key " << key;
        }
        EXPECT_EQ(KeyName(shown), KeyName(e.pszText))
            << lang << ": the key name of " << Quoted(shown) << " differs from " << Quoted(e.pszText);
        if (e.kind == MENU_POPUP)
            CheckMenu(cat, lang, e.items, Quoted(e.pszText));
    }
}

TEST_P(Catalogue, GivesEachMenuUniqueAccessKeysAndKeepsTheKeyNames) {
    CheckMenu(m_catalogue, GetParam(), GetMainMenu(), "the menu bar");
}

TEST_P(Catalogue, KeepsThePlaceholdersOfEveryFormat) {
    for (const auto& [key, text] : m_catalogue.GetEntries()) {
        std::string english = key.substr(key.find('\004') == std::string::npos ? 0 : key.find('\004') + 1);
        Placeholders want = PlaceholdersOf(english), got = PlaceholdersOf(text);
        EXPECT_EQ(got, want) << GetParam() << ": " << Quoted(text) << " has " << Listed(got) << "where "
                             << Quoted(english) << " has " << Listed(want);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Catalogue, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The checks themselves, on texts that break each rule.
TEST(CatalogueChecks, SeeWhatTheyMustSee) {
    EXPECT_EQ(AccessKey("檔案(&F)"), 'F');
    EXPECT_EQ(AccessKey("Fish && &Chips"), 'C');
    EXPECT_EQ(AccessKey("R&&D"), 0);
    EXPECT_EQ(KeyName("開啟舊檔(&O)...\tCtrl+O"), "Ctrl+O");
    EXPECT_NE(PlaceholdersOf("%1 of %2"), PlaceholdersOf("%1 of"));
    EXPECT_EQ(PlaceholdersOf("%2 / %1"), PlaceholdersOf("%1 of %2"));
    EXPECT_NE(PlaceholdersOf("%s: %u"), PlaceholdersOf("%u: %s"));
    EXPECT_NE(PlaceholdersOf("%s"), PlaceholdersOf("%d"));
}

}  // namespace
