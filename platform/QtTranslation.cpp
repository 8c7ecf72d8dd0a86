/*
 * Loads and installs Qt's Japanese translation at most once per run, with the application object
 * as the translator's owner.
 */
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void QtTranslation::LoadQtTranslation()
{
    static QTranslator *translator = nullptr;
    // The pointer stays set even when loading fails, so no later call retries.
    if (translator || !QCoreApplication::instance())
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
