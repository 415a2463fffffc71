/*
 * Implements the helpers and the lamp that the device pages use. Tag and font colour live in
 * dynamic properties of the control, and the setter copies the colour into the palette so it
 * shows. WalkChildren gives one level of the control tree, leaving deeper levels to further calls.
 */
#include "widgets/Widgets.h"
#include <QPainter>
#include <QScrollArea>
#include <QPalette>

namespace TColors {
QColor ToQColor(quint32 bgr)
{
    // Tested first because this value is a marker, not a colour to split into bytes. Other values
    // keep red in the low byte: 0xFF0000 gives blue 255.
    if (bgr == clWindowText) return QPalette().color(QPalette::WindowText);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}  // namespace TColors

int Tag(const QObject* o)
{
    const QVariant v = o->property("Tag");
    return v.isValid() ? v.toInt() : 0;
}

void SetTag(QObject* o, int tag) { o->setProperty("Tag", tag); }

quint32 FontColor(const QWidget* w)
{
    const QVariant v = w->property("FontColor");
    return v.isValid() ? v.toUInt() : TColors::clWindowText;
}

void SetFontColor(QWidget* w, quint32 bgr)
{
    // One look-up: a reply sets the colour of every control it writes.
    const QVariant now = w->property("FontColor");
    const bool coloured = now.isValid();
    if (coloured && now.toUInt() == bgr) return;
    w->setProperty("FontColor", bgr);
    // Never coloured, a control already draws in the window text colour; a
    // palette of its own would only cost (pages clear thousands at start-up).
    if (!coloured && bgr == TColors::clWindowText) return;
    QPalette p = w->palette();
    const QColor c = TColors::ToQColor(bgr);
    // Edits, labels and buttons draw with different palette roles, so all three are set.
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(12, 12);
}

void TShape::SetBrushColor(quint32 bgr)
{
    if (m_brush == bgr) return;
    m_brush = bgr;
    update();
}

void TShape::SetPenColor(quint32 bgr)
{
    if (m_pen == bgr) return;
    m_pen = bgr;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(TColors::ToQColor(m_pen));
    p.setBrush(TColors::ToQColor(m_brush));
    // The two pixels taken off leave room for the pen: at 16 by 16 the circle is 14 wide and
    // starts at 1, 1.
    const int d = qMin(width(), height()) - 2;
    p.drawEllipse((width() - d) / 2, (height() - d) / 2, d, d);
}

QList<QWidget*> WalkChildren(QWidget* w, bool allTabs)
{
    QList<QWidget*> out;
    // Tab containers and scroll areas come before the general case, since their direct children
    // include Qt's own inner widgets.
    if (auto* cx = qobject_cast<TcxPageControl*>(w)) {
        for (int i = 0; i < cx->count(); ++i) out << cx->widget(i);
        return out;
    }
    if (auto* pc = qobject_cast<TPageControl*>(w)) {
        if (allTabs) {
            for (int i = 0; i < pc->count(); ++i) out << pc->widget(i);
        } else if (pc->currentWidget()) {
            out << pc->currentWidget();
        }
        return out;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (scroll->widget()) out << scroll->widget();
        return out;
    }
    for (QObject* c : w->children())
        if (c->isWidgetType()) out << static_cast<QWidget*>(c);
    return out;
}
