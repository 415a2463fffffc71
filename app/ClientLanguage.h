#pragma once
// The language of the client's windows: our translation (built into the
// program) and Qt's own for its dialogs and context menus, chosen by the
// "Language" setting of ClientConfig.ini or, when it is empty, by the
// system's locale. English is the source language: "en" loads nothing.
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

class TClientLanguage {
public:
    // Installs the translators for `setting` into the application; a
    // language we have no translation for leaves the English texts.
    explicit TClientLanguage(const QString& setting);
    // Takes the translators out again, so a later client starts afresh.
    ~TClientLanguage();
    TClientLanguage(const TClientLanguage&) = delete;
    TClientLanguage& operator=(const TClientLanguage&) = delete;

    // The locale name of our translation in use ("zh_CN"), or empty for English.
    const QString& Loaded() const { return m_loaded; }

    // The setting as ClientConfig.ini in `configDir` holds it; a file that
    // is not there or does not read gives the system's language.
    static QString SettingIn(const QString& configDir);

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QString m_loaded;
};
