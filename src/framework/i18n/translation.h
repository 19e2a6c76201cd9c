// The user's language: every text a person reads goes through AfxTr() where
// it is shown, so the tables and the code keep the English text, which is
// the catalogue's key (as in GNU gettext). N_() marks a text in a table for
// the extraction into the catalogues (scripts/update-po.sh); NC_() marks one
// with a context, for a text whose translation depends on its role.
#pragma once
#include <string>

#include "framework/i18n/message_catalogue.h"

#define N_(text) text
#define NC_(context, text) context "\004" text

// The text in the installed catalogue's language; the English text (without
// its context) when no catalogue is installed or it lacks the text.
const char* AfxTr(const char* pszText);
std::string AfxTr(const std::string& strText);

// Installs the catalogue (null: English) and the language it is for ("ja",
// "zh_TW"). The catalogue must outlive its installation.
void AfxSetCatalogue(const CMessageCatalogue* pCatalogue, const char* pszLanguage);
// The installed language; empty for English.
const char* AfxGetCatalogueLanguage();
