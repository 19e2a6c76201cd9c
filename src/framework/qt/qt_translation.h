// The installed catalogue's texts as Qt strings, and Qt's own translations
// (the buttons of message boxes, the file, font and print dialogs) in the
// same language.
#pragma once
#include <QString>

// AfxTr() of the text, as a QString.
QString QtTr(const char* pszText);

// Loads Qt's catalogue (qtbase_<lang>.qm from Qt's translations folder) for
// the installed language into the application; nothing under English or
// when Qt has no catalogue for it.
void InstallQtTranslations();
