// Mnemonics chosen from the texts: one letter per group, word starts first,
// the author's own kept, and assigning again after a change starts afresh.
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TGroupCase {
    const char* name;
    QStringList texts;
    QStringList expected;
};

TEST(Mnemonics, OneLetterPerGroupPreferringWordStarts)
{
    // Letters are compared without case: in "Open" and "Options" the O goes to the first, so the
    // second takes p. In "Save" and "&Set" the marked S is reserved before "Save" is looked at,
    // which leaves it the a.
    const TGroupCase cases[] = {
        {"first letters", {"Tools", "Help"}, {"&Tools", "&Help"}},
        {"a taken first letter moves to the next word", {"Move Up", "Move Down"}, {"&Move Up", "Move &Down"}},
        {"then to any free letter", {"Open", "Options"}, {"&Open", "O&ptions"}},
        {"the author's letter is taken first", {"Save", "&Set"}, {"S&ave", "&Set"}},
        {"a shown ampersand is no mnemonic", {"Q&&A", "Quit"}, {"&Q&&A", "Q&uit"}},
        {"a text without a free typable letter gets none", {"A", "a", "历史记录"}, {"&A", "a", "历史记录"}},
        {"digits count", {"60 seconds", "6"}, {"&60 seconds", "6"}},
        {"the ellipsis is no letter", {"Save Settings\u2026", "Set"}, {"&Save Settings\u2026", "S&et"}},
    };
    for (const TGroupCase& c : cases) {
        QWidget owner;
        QList<QAction*> actions;
        // The owner deletes the actions at the end of each case.
        for (const QString& t : c.texts) actions << new QAction(t, &owner);
        // Starts empty for each case, so no letter carries over from the case before.
        QSet<QChar> taken;
        AssignMnemonics(actions, taken);
        QStringList got;
        for (QAction* a : actions) got << a->text();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(Mnemonics, MarkerFoundAndRemoved)
{
    // The letter comes back in lower case, so it can be compared with a set of taken letters
    // whatever the case in the text.
    EXPECT_EQ(MnemonicOf("Move &Down"), QChar('d'));
    EXPECT_TRUE(MnemonicOf("Q&&A").isNull());
    EXPECT_EQ(MnemonicOf("Q&&A &Quit"), QChar('q'));
    EXPECT_EQ(WithoutMnemonic("Move &Down"), "Move Down");
    // The double ampersand stays doubled, because the result is still a text in which a single one
    // would mark a letter.
    EXPECT_EQ(WithoutMnemonic("Q&&A"), "Q&&A");
}

// Hidden items take no letter; showing the menu again after a visibility or
// a text changed gives letters afresh, without stacking markers.
TEST(Mnemonics, MenuLettersFollowWhatItShows)
{
    QMenu menu;
    QAction* refresh = menu.addAction("Refresh");
    QAction* rename = menu.addAction("Rename");
    menu.addSeparator();
    QAction* interval = menu.addAction("60 seconds");
    rename->setVisible(false);
    KeepMenuMnemonics(&menu);
    KeepMenuMnemonics(&menu);  // once only
    // The letters are assigned on this signal, so emitting it is enough and no menu has to pop up.
    emit menu.aboutToShow();
    EXPECT_EQ(refresh->text(), "&Refresh");
    EXPECT_EQ(rename->text(), "Rename");
    EXPECT_EQ(interval->text(), "&60 seconds");

    rename->setVisible(true);
    refresh->setVisible(false);
    interval->setText("30 seconds");  // a handler's own text
    emit menu.aboutToShow();
    EXPECT_EQ(rename->text(), "&Rename");
    EXPECT_EQ(interval->text(), "&30 seconds");
    refresh->setVisible(true);
    emit menu.aboutToShow();
    // Both items want r. Refresh comes first in the menu and gets it, although Rename had it at
    // the last showing; Rename moves on to e.
    EXPECT_EQ(refresh->text(), "&Refresh");
    EXPECT_EQ(rename->text(), "R&ename") << "assigned from the bare text, not from \"&Rename\"";
}

TEST(Mnemonics, ButtonsAvoidLettersTakenElsewhere)
{
    QWidget page;
    auto* query = new QPushButton("Query", &page);
    auto* set = new QPushButton("Set", &page);
    auto* hidden = new QPushButton("Hidden", &page);
    hidden->hide();
    QSet<QChar> taken{QChar('t'), QChar('q')};  // the menu bar's "Tools", a "Query" elsewhere
    // The set is read and extended: q is taken, so "Query" gets u, while s is still free for
    // "Set". Passing the same set on keeps a further group off these letters.
    AssignMnemonics({query, set, hidden}, taken);
    EXPECT_EQ(query->text(), "Q&uery");
    EXPECT_EQ(set->text(), "&Set");
    EXPECT_EQ(hidden->text(), "Hidden");
    EXPECT_TRUE(taken.contains(QChar('u')));
}

}  // namespace
