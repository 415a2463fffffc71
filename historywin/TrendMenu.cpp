/*
 * Offers trend entries on the page controls that show a code's value. An event filter on the
 * application catches each context menu request, CodeOf decides from the control's object name
 * whether it shows a known code, and MenuFor builds the menu that Exec then shows. Choosing an
 * entry fills the trend window first and shows it afterwards. The booster and the window are asked
 * for through callbacks at the moment they are needed, so nothing here remembers which booster is
 * current.
 */
#include "historywin/TrendMenu.h"
#include "historywin/TrendF.h"

#include "protocol/HexText.h"
#include "protocol/PublicU.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

TTrendMenu::TTrendMenu(QWidget* pageArea, TfrmTrend* window, std::function<TTrendBooster()> booster, QObject* parent)
    : TTrendMenu(pageArea, [window](bool) { return window; }, std::move(booster), parent)
{
}

TTrendMenu::TTrendMenu(QWidget* pageArea, std::function<TfrmTrend*(bool create)> window,
                       std::function<TTrendBooster()> booster, QObject* parent)
    : QObject(parent), m_pageArea(pageArea), m_window(std::move(window)), m_booster(std::move(booster))
{
    Exec = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    ShowWindow = [](TfrmTrend* w) {
        w->show();
        w->raise();
        w->activateWindow();
    };
    qApp->installEventFilter(this);
}

TTrendMenu::~TTrendMenu()
{
    if (qApp) qApp->removeEventFilter(this);
}

QString TTrendMenu::CodeOf(const QWidget* control) const
{
    if (!control || !m_pageArea || !m_pageArea->isAncestorOf(control)) return {};
    // The page controls that show a value: edt/cbo/shp and the code.
    const QString name = control->objectName();
    // The name is cut by position: "edt00a1" gives the prefix "edt" and the code "00A1", and
    // anything after the seventh character is ignored. The code must also be in the dictionary, so
    // a control whose name merely looks alike gets no trend entries.
    const QStringView prefix = QStringView(name).left(3);
    if (prefix != QLatin1String("edt") && prefix != QLatin1String("cbo") && prefix != QLatin1String("shp")) return {};
    const QString code = name.mid(3, 4).toUpper();
    if (code.size() != 4 || !HexText::IsHex(code) || !Public().Dict.Record(code)) return {};
    return code;
}

QMenu* TTrendMenu::MenuFor(QWidget* control)
{
    const QString code = CodeOf(control);
    if (code.isEmpty()) return nullptr;
    auto* line = qobject_cast<QLineEdit*>(control);
    QMenu* menu = line ? line->createStandardContextMenu() : new QMenu;
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto* trend = new QAction(tr("Trend…"), menu);
    auto* add = new QAction(tr("Add to Trend"), menu);
    const TTrendBooster b = m_booster();
    const TfrmTrend* shown = m_window(false);
    // Asking with false keeps a right click from creating the window; without a visible window
    // there is no chart to add a line to.
    add->setEnabled(shown && shown->isVisible() && shown->CanAdd(b.Site, code));
    connect(trend, &QAction::triggered, this, [this, code] {
        // Asked again on the click rather than taken from `b`, so the trend is for the booster
        // that is current at that moment.
        const TTrendBooster now = m_booster();
        TfrmTrend* w = m_window(true);
        w->ShowTrend(now.Site, now.EquipmentType, code);
        ShowWindow(w);
    });
    connect(add, &QAction::triggered, this, [this, code] {
        const TTrendBooster now = m_booster();
        TfrmTrend* w = m_window(true);
        w->AddTrend(now.Site, now.EquipmentType, code);
        ShowWindow(w);
    });
    // Both entries go in before the same action, so they stand in this order above the edit's own
    // entries. With no first action insertAction appends, and no separator is needed.
    menu->insertAction(first, trend);
    menu->insertAction(first, add);
    if (first) menu->insertSeparator(first);
    return menu;
}

bool TTrendMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || !watched->isWidgetType()) return false;
    QMenu* menu = MenuFor(static_cast<QWidget*>(watched));
    if (!menu) return false;
    Exec(menu, static_cast<QContextMenuEvent*>(event)->globalPos());
    // Exec has to be finished with the menu when it returns, as QMenu::exec is; a replacement must
    // not keep the pointer. Returning true then stops the control from opening its own menu as
    // well.
    delete menu;
    return true;
}
