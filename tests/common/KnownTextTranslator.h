#pragma once
// A translator that knows a few texts per context and shows each in
// brackets, as a translation file with those entries would; every other
// text falls back to its source. Installed for its own lifetime.
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QTranslator>

class TKnownTextTranslator : public QTranslator {
public:
    explicit TKnownTextTranslator(QHash<QString, QStringList> known) : m_known(std::move(known))
    {
        QCoreApplication::installTranslator(this);
    }
    ~TKnownTextTranslator() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (!m_known.value(QString::fromUtf8(context)).contains(text)) return {};
        return QStringLiteral("[%1]").arg(text);
    }

private:
    QHash<QString, QStringList> m_known;
};
