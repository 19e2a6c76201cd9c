/*
 * Turns catalogue texts, read as UTF-8, into Qt strings and installs Qt's own translator for the
 * catalogue's language.
 */
#include "framework/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "framework/i18n/translation.h"

QString QtTr(const char* pszText) { return QString::fromUtf8(AfxTr(pszText)); }

void InstallQtTranslations() {
    QCoreApplication* pApp = QCoreApplication::instance();
    const QString lang = QString::fromUtf8(AfxGetCatalogueLanguage());
    if (!pApp || lang.isEmpty())
        return;
    // Owned by the application object, which removes it when it goes.
    auto* pTranslator = new QTranslator(pApp);
    // For "de" this loads qtbase_de; a translator that fails to load is deleted at once.
    if (pTranslator->load(QStringLiteral("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(pTranslator);
    else
        delete pTranslator;
}
