#pragma once
// A translator that marks every text Qt's translation is asked for, and a
// walk over a window for the texts a user sees without that mark: each of
// them was set without tr() and would stay English in every language.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

class TMarkingTranslator : public QTranslator {
public:
    static QString Mark() { return QStringLiteral("\u00bb"); }

    TMarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~TMarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    TMarkingTranslator(const TMarkingTranslator&) = delete;
    TMarkingTranslator& operator=(const TMarkingTranslator&) = delete;

    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override
    {
        // An empty source stays empty (a null result falls back to it).
        if (!source || !*source) return QString();
        return Mark() + QString::fromUtf8(source);
    }

    static bool Marked(const QString& text) { return text.startsWith(Mark()); }
};

// "<object name or class> <what>: <text>" for every text of `root` and its
// children that a user reads (window title, label and button captions, group
// titles, menu items, item view headers, tooltips, placeholders, accessible
// names) and that does not start with the mark; hidden headers (row numbers)
// are left out. Texts in `allowed` (values,
// symbols such as "+") are not reported.
inline QStringList UnmarkedTexts(QWidget* root, const QStringList& allowed = {})
{
    QStringList found;
    auto check = [&](const QObject* o, const char* what, const QString& text) {
        if (text.isEmpty() || TMarkingTranslator::Marked(text) || allowed.contains(text)) return;
        const QString name = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
        found << QStringLiteral("%1 %2: %3").arg(name, QLatin1String(what), text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    check(root, "title", root->windowTitle());
    for (QWidget* w : widgets) {
        check(w, "tooltip", w->toolTip());
        check(w, "accessible name", w->accessibleName());
        if (auto* l = qobject_cast<QLabel*>(w)) check(l, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(b, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(g, "title", g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) check(e, "placeholder", e->placeholderText());
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model() && !h->isHidden()) {
            for (int s = 0; s < h->count(); ++s)
                check(h->parentWidget(), "header",
                      h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString());
        }
    }
    for (QAction* a : root->findChildren<QAction*>()) {
        if (a->isSeparator()) continue;
        check(a, "menu item", a->text());
        check(a, "tooltip", a->toolTip());
    }
    return found;
}
