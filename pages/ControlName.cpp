/*
 * Keeps a control's human name in a dynamic property on the widget itself, so a reader needs only
 * the widget; a button without one falls back to its caption.
 */
#include "pages/ControlName.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kLabelProperty = "orbelControlLabel";
}

QString ControlLabel(const QWidget* control)
{
    if (!control) return {};
    const QString label = control->property(kLabelProperty).toString();
    if (!label.isEmpty()) return label;
    // The '&' marks the shortcut key: "&Query" gives "Query".
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text().remove(QLatin1Char('&'));
    return {};
}

void SetControlLabel(QWidget* control, const QString& label)
{
    if (!control) return;
    if (!label.isEmpty())
        control->setProperty(kLabelProperty, label);
    else if (control->property(kLabelProperty).isValid())
        control->setProperty(kLabelProperty, QVariant());  // an empty label drops the name
}
