/*
 * Handles the clicks and events of one model's page and keeps the registry that behaviours are
 * created from. Set and offset requests go to the page's behaviour first; the page acts itself
 * only when there is none or it answers false. The event filter sorts events by the lists of
 * watched controls that the builder fills, so a control needs both the installed filter and its
 * place in a list to have an effect here.
 */
#include "pages/DevicePage.h"
#include "pages/PageDef.h"
#include "pages/PageEngineInterface.h"
#include <QCheckBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>

namespace {
// The behaviour classes by name; filled while the program starts.
QHash<QString, TPageBehaviourFactory>& Behaviours()
{
    // A local static is built on first use, so a registration from another source file's
    // initialiser finds it ready whatever the start order.
    static QHash<QString, TPageBehaviourFactory> registry;
    return registry;
}
}  // namespace

TPageBehaviour::TPageBehaviour(TDevicePage* page) : QObject(page) {}

bool RegisterPageBehaviour(const QString& className, TPageBehaviourFactory make)
{
    Behaviours().insert(className, std::move(make));
    return true;
}

TPageBehaviour* CreatePageBehaviour(const QString& className, TDevicePage* page, IPageEngine* engine)
{
    const auto it = Behaviours().constFind(className);
    return it == Behaviours().constEnd() ? nullptr : (*it)(page, engine);
}

TDevicePage::TDevicePage(const TPageDef& def, IPageEngine* engine)
    : m_engine(engine),
      m_model(def.Model),
      m_unitName(def.UnitName),
      m_offsets(def.Offsets),
      m_selectorMirrorsBands(def.SelectorMirrorsBands)
{
    setObjectName(def.ClassName);
}

// Deleting m_behaviour here takes it off the page's child list, so QWidget does not delete it
// again.
TDevicePage::~TDevicePage() = default;

void TDevicePage::QueryClick()
{
    if (m_engine) m_engine->OperateQueryParameter(m_pnParam1);
}

void TDevicePage::SetClick()
{
    if (m_behaviour && m_behaviour->SetClick()) return;
    if (m_engine) m_engine->OperateSetParameter(m_pnParam1);
}

void TDevicePage::OffsetToggle()
{
    if (m_behaviour && m_behaviour->OffsetToggle()) return;
    if (m_offsets == TOffsetToggle::Engine) {
        if (m_engine) m_engine->ClickToShowOffset(Find<>(QStringLiteral("pnGrid")));
        return;
    }
    if (m_offsets == TOffsetToggle::BandColumns) {
        QWidget* head = Find<>(QStringLiteral("pnHead2"));
        if (!head) return;
        head->setVisible(head->isHidden());
        // The band panels pn12 to pn92 follow the header's new state instead of flipping their
        // own, so the columns cannot drift apart.
        const bool shown = !head->isHidden();
        for (int band = 1; band <= 9; ++band)
            if (QWidget* pn = Find<>(QStringLiteral("pn%1%2").arg(band).arg(2))) pn->setVisible(shown);
        return;
    }
    QWidget* offsets = Find<>(QStringLiteral("pnPowerOffset"));
    if (!offsets) return;
    offsets->setVisible(offsets->isHidden());
    if (m_offsets == TOffsetToggle::PanelCleared && m_engine) m_engine->UsualTextClear(offsets, false);
}

void TDevicePage::BandSelectorShow()
{
    QWidget* selector = Find<>(QStringLiteral("pnBandSelect"));
    if (!selector) return;
    if (m_selectorMirrorsBands) {
        for (QCheckBox* chk : selector->findChildren<QCheckBox*>()) {
            const QString n = chk->objectName();
            if (!n.startsWith(QLatin1String("chk"))) continue;
            // chk3 mirrors pn3. setChecked does not emit clicked, so the builder's BandCheck
            // handler stays quiet.
            if (QWidget* band = Find<>(QStringLiteral("pn") + n.mid(3))) chk->setChecked(!band->isHidden());
        }
    }
    // Opens beside the "Band" header button, over the grid.
    if (QWidget* button = Find<>(QStringLiteral("sbCheck"))) {
        QWidget* host = selector->parentWidget();
        // Button and selector may have different parents, so the button's bottom left corner goes
        // through global coordinates.
        if (host) selector->move(host->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height()))));
    }
    // The builder leaves the selector out of the layout, so it has to be sized here.
    selector->adjustSize();
    selector->setVisible(true);
    selector->raise();
}

void TDevicePage::BandSelectorHide()
{
    if (QWidget* selector = Find<>(QStringLiteral("pnBandSelect"))) selector->setVisible(false);
}

bool TDevicePage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key that carries text is swallowed; arrows and function keys have none and pass.
        if (m_keyBlock.contains(watched)) return !key->text().isEmpty();
        if (m_freqKeys.contains(watched)) {
            const QString t = key->text();
            if (t.isEmpty() || key->key() == Qt::Key_Backspace) return false;
            const QChar c = t.at(0);
            return !(t.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')));
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (m_dblClickOffset.contains(watched)) {
            OffsetToggle();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // Not swallowed: the press closes the selector and still reaches the control.
        if (m_pressHide.contains(watched)) BandSelectorHide();
        break;
    case QEvent::Enter:
        if (m_enterHide.contains(watched)) BandSelectorHide();
        break;
    case QEvent::Resize:
        if (m_resize.contains(watched) && m_engine) m_engine->pnAlignSize(m_pnParam1);
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
