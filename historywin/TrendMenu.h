// "Trend…" and "Add to Trend" in the context menu of a page's value controls
// (edits, combos and lamps named by their code). One filter on the
// application sees the menu request of any control below the page area, so
// the pages need not know of it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class TfrmTrend;

struct TTrendBooster {
    QString Site;  // as the history records it
    QString EquipmentType;
};

class TTrendMenu : public QObject {
    Q_OBJECT
public:
    TTrendMenu(QWidget* pageArea, TfrmTrend* window, std::function<TTrendBooster()> booster,
               QObject* parent = nullptr);
    // The window made on first use: `window(false)` is the window if it exists, else nullptr;
    // `window(true)` makes it when needed.
    TTrendMenu(QWidget* pageArea, std::function<TfrmTrend*(bool create)> window, std::function<TTrendBooster()> booster,
               QObject* parent = nullptr);
    ~TTrendMenu() override;

    // The code of a value control below the page area, or an empty text.
    QString CodeOf(const QWidget* control) const;
    // The menu of a value control; nullptr for any other widget. The caller owns it.
    QMenu* MenuFor(QWidget* control);

    // Shows the menu; tests replace it to pick an entry.
    std::function<void(QMenu* menu, const QPoint& globalPos)> Exec;
    // Called after the trend window was filled, to show it.
    std::function<void(TfrmTrend*)> ShowWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_pageArea;
    std::function<TfrmTrend*(bool create)> m_window;
    std::function<TTrendBooster()> m_booster;
};
