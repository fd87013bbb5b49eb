/*
 * Installs Qt's qtbase translator for the program's language on the running application. The last
 * installed translator is remembered, so each call first removes and deletes it; English leaves
 * none installed. A load failure also leaves none installed, so Qt falls back to its English
 * texts.
 */
#include "ui/shell/qttranslations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The translator installed last; the application owns it, so it goes with
// the application.
QPointer<QTranslator>& InstalledTranslator()
{
    // QPointer turns null if the application deletes the translator it owns.
    static QPointer<QTranslator> translator;
    return translator;
}

QLocale LocaleOf(TLanguageType language)
{
    switch (language) {
    case TLanguageType::lngDe:
        // Only German maps to its own locale; English falls through to US English.
        return QLocale(QLocale::German, QLocale::Germany);
    case TLanguageType::lngEn:
        break;
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

bool InstallQtTranslations(TLanguageType language)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application nothing is changed and the call fails.
    if (!application)
        return false;
    QPointer<QTranslator>& installed = InstalledTranslator();
    // Removed before deletion so the application no longer refers to it.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    if (language == TLanguageType::lngEn)
        return true;
    // QTranslator::load tries names built from the locale's UI languages, such as qtbase_de_DE.qm
    // then qtbase_de.qm, in Qt's translations folder.
    auto* translator = new QTranslator(application);
    if (!translator->load(LocaleOf(language), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The earlier translator is already gone, so Qt now speaks English.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace pyrax
