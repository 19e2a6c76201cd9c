/*
 * Turns the environment's language settings into an ordered list of names, then loads the first
 * catalogue found for one of them. MessageLanguages() only reads the environment through the
 * lookup it is given, and LoadMessageCatalogue() only tries files, so each works without the
 * other. AfxInstallUserCatalogue() joins them for the running program and hands the result to
 * AfxSetCatalogue().
 */
#include "framework/i18n/message_language.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/i18n/translation.h"

namespace {

// A variable set to an empty string counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
const char* NonEmpty(const ENV_LOOKUP& env, const char* pszName) {
    const char* psz = env(pszName);
    return psz && *psz ? psz : nullptr;
}

// "zh_TW.UTF-8@x" as "zh_TW" and "zh"; "ja" as "ja".
void AddCandidates(std::string name, std::vector<std::string>& out) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty())
        return;
    out.push_back(name);
    std::string::size_type underscore = name.find('_');
    if (underscore != std::string::npos && underscore > 0)
        out.push_back(name.substr(0, underscore));
}

}  // namespace

std::vector<std::string> MessageLanguages(const ENV_LOOKUP& env) {
    const char* pszLocale = NonEmpty(env, "LC_ALL");
    if (!pszLocale)
        pszLocale = NonEmpty(env, "LC_MESSAGES");
    if (!pszLocale)
        pszLocale = NonEmpty(env, "LANG");
    std::string locale = pszLocale ? pszLocale : "C";
    if (locale == "C" || locale == "POSIX")
        return {};
    std::vector<std::string> names;
    if (const char* pszList = NonEmpty(env, "LANGUAGE")) {
        std::string list = pszList;
        std::string::size_type start = 0;
        // Empty parts are skipped: "zh_TW::en" gives "zh_TW" and "en". The last part ends at
        // list.size(), which puts start one past it and ends the loop.
        while (start <= list.size()) {
            std::string::size_type colon = list.find(':', start);
            if (colon == std::string::npos)
                colon = list.size();
            if (colon > start)
                names.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    // A LANGUAGE of colons alone names nothing, so the locale still decides.
    if (names.empty())
        names.push_back(locale);
    std::vector<std::string> languages;
    for (const std::string& name : names) {
        std::vector<std::string> candidates;
        AddCandidates(name, candidates);
        for (const std::string& c : candidates) {
            languages.push_back(c);
            // Names after English are dropped: "zh_TW:en:ja" gives "zh_TW", "zh", "en".
            if (c == "en" || c == "C" || c == "POSIX")
                return languages;
        }
    }
    return languages;
}

std::string LoadMessageCatalogue(CMessageCatalogue& catalogue, const std::string& strDomain,
                                 const std::vector<std::string>& dirs, const std::vector<std::string>& languages) {
    for (const std::string& lang : languages) {
        if (lang == "en" || lang == "C" || lang == "POSIX")
            break;
        for (const std::string& dir : dirs)
            if (catalogue.Load(dir + "/" + lang + "/LC_MESSAGES/" + strDomain + ".mo"))
                return lang;
    }
    // Empties the catalogue even when no file was tried, so texts from an earlier load cannot
    // remain.
    catalogue.Parse({});
    return {};
}

std::vector<std::string> ProgramLocaleDirs() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    // "/opt/app/bin/prog" gives "/opt/app/share/locale".
    return {(exe.parent_path().parent_path() / "share" / "locale").string()};
}

void AfxInstallUserCatalogue(CMessageCatalogue& catalogue, const std::string& strDomain) {
    std::vector<std::string> languages = MessageLanguages([](const char* pszName) { return std::getenv(pszName); });
    std::string lang = LoadMessageCatalogue(catalogue, strDomain, ProgramLocaleDirs(), languages);
    AfxSetCatalogue(lang.empty() ? nullptr : &catalogue, lang.c_str());
}
