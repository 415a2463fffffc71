#pragma once
// Alt+letter mnemonics for menus and buttons, chosen from their texts rather
// than written into them: the texts stay as the user reads them (and as
// translators get them), and a translated or changed text gets a letter of
// its own the next time the mnemonics are assigned.
//
// Among one group (a menu's items, a menu bar's menus, the buttons of one
// window) every letter is used once. A text that already holds a mnemonic
// ("&Open") keeps it and its letter is taken first. Otherwise the first free
// letter that starts a word is preferred, then any free letter or digit; a
// text with no free letter gets none. Hidden items and separators take no
// letter. Assigning again (after a text or a visibility changed) starts from
// the texts without the letters added before.
#include <QChar>
#include <QList>
#include <QSet>
#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// The text with a mnemonic for one of `taken`'s free letters (then taken),
// or the text as it is when it already has one or no letter is free.
QString WithMnemonic(const QString& text, QSet<QChar>& taken);
// The mnemonic letter of a text (lower case), or a null QChar.
QChar MnemonicOf(const QString& text);
// The text without its mnemonic marker; "&&" (a shown "&") stays.
QString WithoutMnemonic(const QString& text);

// Assigns the group's mnemonics; `taken` holds letters used elsewhere (a
// window's buttons avoid its menu bar's) and receives the group's own.
void AssignMnemonics(const QList<QAction*>& actions, QSet<QChar>& taken);
void AssignMnemonics(const QList<QAbstractButton*>& buttons, QSet<QChar>& taken);
// A menu's items get their mnemonics each time it is about to show (after
// the handlers that set what it shows, when connected after them), and so do
// its submenus'.
void KeepMenuMnemonics(QMenu* menu);
