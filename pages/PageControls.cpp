#include "pages/PageControls.h"
#include "pages/ControlName.h"
#include "widgets/Widgets.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
// cl3DLight of the classic Windows scheme.
const QColor kDisplayGrey(0xE3, 0xE3, 0xE3);
// A status text or lamp of a page: the field's name, and the state shown.
class TPageStateAccessible : public QAccessibleWidget {
public:
    TPageStateAccessible(QWidget* w, bool lamp) : QAccessibleWidget(w, lamp ? QAccessible::Indicator : QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description && t != QAccessible::Value) return QAccessibleWidget::text(t);
        if (auto* l = qobject_cast<QLabel*>(widget())) return l->text();
        if (auto* s = qobject_cast<TShape*>(widget())) {
            if (s->isHidden()) return {};
            switch (s->BrushColor()) {
            case TColors::clGreen: return QCoreApplication::translate("Page", "green");
            case TColors::clRed: return QCoreApplication::translate("Page", "red");
            case TColors::clYellow: return QCoreApplication::translate("Page", "yellow");
            default: return {};
            }
        }
        return {};
    }
};

QAccessibleInterface* PageStateFactory(const QString& key, QObject* o)
{
    if (!o || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    // Only the named ones of the pages; other labels keep Qt's own.
    if (w->accessibleName().isEmpty() || ControlLabel(w).isEmpty()) return nullptr;
    if (key == QLatin1String("TShape")) return new TPageStateAccessible(w, true);
    if (key == QLatin1String("QLabel")) return new TPageStateAccessible(w, false);
    return nullptr;
}
}  // namespace

void InstallPageAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PageStateFactory);
        return true;
    }();
    (void)installed;
}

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
