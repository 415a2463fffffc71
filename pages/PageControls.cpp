#include "PageControls.h"
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
// cl3DLight of the classic Windows scheme.
const QColor kDisplayGrey(0xE3, 0xE3, 0xE3);
}  // namespace

TPageComboBox::TPageComboBox(bool simple, QWidget* parent) : QComboBox(parent), m_simple(simple)
{
    setEditable(false);
    if (simple) SetDisplayGrey(this);
}

void TPageComboBox::showEvent(QShowEvent* event)
{
    // Follows its items once shown. Asked for earlier, the policy builds the
    // drop-down's container at once, for every combo of every page; the
    // default measures the items at the first show all the same.
    if (sizeAdjustPolicy() != QComboBox::AdjustToContents) setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QComboBox::showEvent(event);
}

void TPageComboBox::paintEvent(QPaintEvent* event)
{
    if (!m_simple) {
        QComboBox::paintEvent(event);
        return;
    }
    // Simple style: a grey box with the text, no drop-down arrow.
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
}

void TPageComboBox::showPopup()
{
    emit DropDown();
    if (m_simple) return;
    QComboBox::showPopup();
}

void SetComboText(QComboBox* combo, const QString& text)
{
    int i = combo->findText(text);
    if (i < 0 && !text.isEmpty()) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

void SetDisplayGrey(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kDisplayGrey);
    p.setColor(QPalette::Button, kDisplayGrey);
    w->setPalette(p);
    w->setProperty("DisplayGrey", true);
}
