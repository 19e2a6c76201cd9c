// Which catalogue the user's environment asks for, by the rules GNU gettext
// and desktop programs follow: LC_ALL, else LC_MESSAGES, else LANG names the
// locale; under the C (POSIX) locale every text is English; otherwise
// LANGUAGE, a colon-separated list in order of preference, takes over when
// set. Each name is tried as given ("zh_TW.UTF-8@x" as "zh_TW", then "zh").
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/i18n/message_catalogue.h"

using ENV_LOOKUP = std::function<const char*(const char*)>;

// The languages to try, best first ("zh_TW", "zh"); "en" ends the list, since
// English needs no catalogue. Empty under the C locale.
std::vector<std::string> MessageLanguages(const ENV_LOOKUP& env);

// The first of the languages with a catalogue <dir>/<lang>/LC_MESSAGES/<domain>.mo
// in one of the folders, loaded into the catalogue; its language, or empty
// (and an empty catalogue) when none is found before English.
std::string LoadMessageCatalogue(CMessageCatalogue& catalogue, const std::string& strDomain,
                                 const std::vector<std::string>& dirs, const std::vector<std::string>& languages);

// The folders a program looks in: share/locale beside the folder the running
// program is in (<prefix>/bin/../share/locale), which holds for an installed
// program, a package unpacked anywhere, and the build tree.
std::vector<std::string> ProgramLocaleDirs();

// All of the above for the running program: finds the catalogue the
// environment asks for, loads it and installs it (AfxSetCatalogue).
void AfxInstallUserCatalogue(CMessageCatalogue& catalogue, const std::string& strDomain);
