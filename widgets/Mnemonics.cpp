/*
 * Picks Alt+letter mnemonics for groups of actions or buttons and writes them into their texts.
 * The AssignMnemonics overloads drop hidden items and pass the rest to assign(), which uses
 * MnemonicOf to find letters already present and WithMnemonic to add the others. Each item's
 * properties remember the text before and after a letter was added, so a later run starts from the
 * clean text. The set of taken letters is shared through the whole group.
 */
#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

constexpr const char* kBase = "MnemonicBase";  // the text before a letter was added
constexpr const char* kMade = "MnemonicText";  // the text with the added letter
constexpr const char* kKept = "MnemonicsKept";  // a menu's letters follow its showing

// Only keys a keyboard types with Alt: a Chinese text gets no letter.
bool typable(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

// The positions of the shown characters ("&&" is one shown "&", at its first).
QList<qsizetype> shownPositions(const QString& text)
{
    // "A&&B" gives 0, 1, 3: the second "&" is skipped.
    QList<qsizetype> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out << i;
        if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) ++i;
    }
    return out;
}

// A current text equal to the one made last time still carries our letter, so the saved base is
// returned. Any other text was set by someone else since and becomes the new base.
QString baseText(const QObject* item, const QString& current)
{
    if (item->property(kMade).toString() == current && !current.isEmpty()) return item->property(kBase).toString();
    return current;
}

// Two passes: the texts with a letter of their own take it first.
template <class Item, class Text, class SetText>
void assign(const QList<Item*>& items, QSet<QChar>& taken, Text text, SetText setText)
{
    QList<QPair<Item*, QString>> rest;
    for (Item* item : items) {
        const QString base = baseText(item, text(item));
        if (base.isEmpty()) continue;
        const QChar own = MnemonicOf(base);
        if (!own.isNull()) {
            taken.insert(own);
            if (base != text(item)) setText(item, base);
            // Forgets the made text, so the next run takes the current text as the item's own.
            item->setProperty(kMade, QVariant());
            continue;
        }
        rest.append({item, base});
    }
    for (const auto& [item, base] : std::as_const(rest)) {
        const QString made = WithMnemonic(base, taken);
        item->setProperty(kBase, base);
        item->setProperty(kMade, made);
        if (made != text(item)) setText(item, made);
    }
}

}  // namespace

QChar MnemonicOf(const QString& text)
{
    // Stops one short of the end: a lone "&" at the end marks nothing. "R&&D &Open" gives "o".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

QString WithoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            if (text[i + 1] == QLatin1Char('&')) out += QLatin1String("&&");
            else out += text[i + 1];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// With "o" taken, "Open" finds no free word start, then takes "p" and becomes "O&pen".
QString WithMnemonic(const QString& text, QSet<QChar>& taken)
{
    const QChar own = MnemonicOf(text);
    if (!own.isNull()) {
        taken.insert(own);
        return text;
    }
    const QList<qsizetype> shown = shownPositions(text);
    auto freeAt = [&](qsizetype i) { return typable(text[i]) && !taken.contains(text[i].toLower()); };
    qsizetype pick = -1;
    // A word's first letter reads best, then any other.
    for (int n = 0; n < shown.size() && pick < 0; ++n) {
        const qsizetype i = shown[n];
        const bool wordStart = n == 0 || !text[shown[n - 1]].isLetterOrNumber();
        if (wordStart && freeAt(i)) pick = i;
    }
    for (int n = 0; n < shown.size() && pick < 0; ++n)
        if (freeAt(shown[n])) pick = shown[n];
    if (pick < 0) return text;
    taken.insert(text[pick].toLower());
    return text.left(pick) + QLatin1Char('&') + text.mid(pick);
}

void AssignMnemonics(const QList<QAction*>& actions, QSet<QChar>& taken)
{
    QList<QAction*> shown;
    for (QAction* a : actions)
        if (a->isVisible() && !a->isSeparator()) shown << a;
    assign(shown, taken, [](QAction* a) { return a->text(); }, [](QAction* a, const QString& t) { a->setText(t); });
}

void AssignMnemonics(const QList<QAbstractButton*>& buttons, QSet<QChar>& taken)
{
    QList<QAbstractButton*> shown;
    // isHidden() rather than isVisible(), so buttons of a window not yet shown still get letters.
    for (QAbstractButton* b : buttons)
        if (!b->isHidden()) shown << b;
    assign(shown, taken, [](QAbstractButton* b) { return b->text(); },
           [](QAbstractButton* b, const QString& t) { b->setText(t); });
}

void KeepMenuMnemonics(QMenu* menu)
{
    // The property makes repeated calls harmless: each showing calls this again for the submenus,
    // and a second connection would repeat the work.
    if (menu->property(kKept).isValid()) return;
    menu->setProperty(kKept, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        QSet<QChar> taken;
        AssignMnemonics(menu->actions(), taken);
        // Looks again at each showing, so submenus added since are covered too.
        for (QAction* a : menu->actions())
            if (a->menu()) KeepMenuMnemonics(a->menu());
    });
    for (QAction* a : menu->actions())
        if (a->menu()) KeepMenuMnemonics(a->menu());
}
