#pragma once
// The communication log under the page area: one line per frame or event,
// each stamped with the time. It writes only while it is on (the setting
// DictateTest, which the tree's menu reads too) and shows exactly then.
#include <QFrame>

class QAction;
class QMenu;
class QTextEdit;
class TfrmResolve;

class TCommLog : public QFrame {
    Q_OBJECT
public:
    // Up to MaxLines + 1 lines are kept; the line after that empties the log first.
    static constexpr int MaxLines = 1000;

    explicit TCommLog(QWidget* parent);

    // Turns the log on when off and off when on.
    void Switch();
    bool IsOn() const;
    // One line: LogDefaultColor alternates blue and black, any other colour
    // is given as 0x00BBGGRR. A no-op while the log is off.
    void Hint(const QString& s, quint32 color);
    int LineCount() const;
    QString Text() const;
    // Empties the log, on or off: a new session starts with its own lines.
    void Clear();
    // The context menu offers what the log holds.
    void PopupMenu2Popup();
    // "Agreements Analyzing": the selected text, trimmed, in the frame
    // analyzer; nothing without a selection.
    void miCommResolverPackClick();

private:
    QTextEdit* mmoCommInfo = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* miCommClearInfo = nullptr;
    QAction* miCommResolverPack = nullptr;
    TfrmResolve* frmResolve = nullptr;
};
