#include "app/ClientLanguage.h"

#include "store/ClientConfig.h"
#include "store/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// Where the build puts our translations (qt_add_translations' resource).
const char* const OwnDir = ":/translations";

}  // namespace

TClientLanguage::TClientLanguage(const QString& setting)
{
    if (setting.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return;
    const QLocale locale = setting.isEmpty() ? QLocale::system() : QLocale(setting);
    // An English locale takes the source texts; QTranslator would otherwise
    // try the next of the system's languages.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, QStringLiteral("orbel"), QStringLiteral("_"), QString::fromLatin1(OwnDir))) return;
    m_loaded = QFileInfo(own->filePath()).completeBaseName().section(QLatin1Char('_'), 1);
    // Qt's own texts (the buttons of message boxes, the edits' context
    // menus), where Debian's qt6-translations-l10n put them.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_translators.push_back(std::move(qt));
    }
    QCoreApplication::installTranslator(own.get());
    m_translators.push_back(std::move(own));
}

TClientLanguage::~TClientLanguage()
{
    for (const auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
}

QString TClientLanguage::SettingIn(const QString& configDir)
{
    TIniFile ini(QDir(configDir).filePath(QStringLiteral("ClientConfig.ini")));
    if (!ini.ReadError().isEmpty()) return {};
    return TClientConfig(ini).Language();
}
