/*
 * Shows a running log of coloured, time-stamped lines in a read-only text box. Switch flips the
 * shared setting and the visibility together, and Hint checks that setting before it writes. The
 * text document is the only store: the line count, the colour of the next line and the entries of
 * the context menu are all worked out from it. Selected text can be handed on to the analyzer
 * window, which is made on first use.
 */
#include "mainwindow/CommLog.h"
#include "channels/LocalCom.h"
#include "protocol/PublicU.h"
#include "tools/ResolveF.h"
#include "widgets/Widgets.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

TCommLog::TCommLog(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    auto* log = new QVBoxLayout(this);
    log->setContentsMargins(0, 0, 0, 0);
    mmoCommInfo = new QTextEdit(this);
    mmoCommInfo->setObjectName(QStringLiteral("mmoCommInfo"));
    mmoCommInfo->setReadOnly(true);
    mmoCommInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoCommInfo->setTextColor(TColors::ToQColor(0x800000));  // navy
    log->addWidget(mmoCommInfo);
    hide();
    PopupMenu2 = new QMenu(mmoCommInfo);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    miCommResolverPack = PopupMenu2->addAction(tr("Agreements Analyzing"));
    miCommResolverPack->setObjectName(QStringLiteral("miCommResolverPack"));
    connect(miCommResolverPack, &QAction::triggered, this, &TCommLog::miCommResolverPackClick);
    miCommClearInfo = PopupMenu2->addAction(tr("Clear Information"));
    miCommClearInfo->setObjectName(QStringLiteral("miCommClearInfo"));
    connect(miCommClearInfo, &QAction::triggered, mmoCommInfo, &QTextEdit::clear);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TCommLog::PopupMenu2Popup);
    // Puts PopupMenu2 in place of the text box's standard menu. The position arrives in viewport
    // coordinates, so it is mapped from the viewport and not from the frame.
    mmoCommInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mmoCommInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(mmoCommInfo->viewport()->mapToGlobal(at)); });
}

void TCommLog::Switch()
{
    // A reference, so the flip changes the setting itself, which IsOn and Hint read.
    bool& on = Public().Settings.DictateTest;
    on = !on;
    setVisible(on);
}

bool TCommLog::IsOn() const { return Public().Settings.DictateTest; }

void TCommLog::Hint(const QString& s, quint32 color)
{
    if (!IsOn()) return;
    try {
        QTextDocument* doc = mmoCommInfo->document();
        if (LineCount() > MaxLines) mmoCommInfo->clear();
        // Counted again, since the log may just have been emptied. The count also picks the
        // default colour: the first line is blue, the second black, and the alternation starts
        // over with blue after a clear.
        const int lines = LineCount();
        quint32 bgr = color;
        if (color == LogDefaultColor) bgr = (lines % 2 == 1) ? 0x000000 : 0xFF0000;
        QTextCharFormat format;
        format.setForeground(TColors::ToQColor(bgr));
        // A selection that reaches the end would take in every line added
        // after it: the user's selection is put back as it was.
        const QTextCursor selection = mmoCommInfo->textCursor();
        // Taken as numbers before the insertion, because the text cursor itself would move with
        // text added at its end.
        const int anchor = selection.anchor();
        const int position = selection.position();
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        // An empty document already has one block, so a new block is started only after an
        // existing line; otherwise the log would begin with a blank line.
        if (lines > 0) cursor.insertBlock();
        cursor.insertText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("->") + s,
                          format);
        if (selection.hasSelection()) {
            QTextCursor kept(doc);
            // Anchor first, then position, so a selection dragged backwards keeps its direction.
            kept.setPosition(anchor);
            kept.setPosition(position, QTextCursor::KeepAnchor);
            mmoCommInfo->setTextCursor(kept);
        }
        // Done last, so the view ends on the newest line even though restoring the selection may
        // have scrolled it.
        mmoCommInfo->verticalScrollBar()->setValue(mmoCommInfo->verticalScrollBar()->maximum());
    } catch (...) {
        // A log line is never worth an error.
    }
}

int TCommLog::LineCount() const
{
    const QTextDocument* doc = mmoCommInfo->document();
    // Qt counts one block even in an empty document, which has to read as no lines here.
    return doc->isEmpty() ? 0 : doc->blockCount();
}

QString TCommLog::Text() const { return mmoCommInfo->toPlainText(); }

void TCommLog::Clear() { mmoCommInfo->clear(); }

void TCommLog::PopupMenu2Popup()
{
    miCommResolverPack->setVisible(mmoCommInfo->textCursor().hasSelection());
    miCommClearInfo->setVisible(LineCount() > 0);
}

void TCommLog::miCommResolverPackClick()
{
    // A selection across lines comes with paragraph separators.
    const QString text = mmoCommInfo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).trimmed();
    if (text.isEmpty()) return;
    // Made once and reused for later selections; its parent, the top-level window, deletes it.
    if (!frmResolve) frmResolve = new TfrmResolve(window());
    frmResolve->ShowFor(text);
}
