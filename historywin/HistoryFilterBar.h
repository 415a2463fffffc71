#pragma once
// The city, area and site lists and the time range both tabs of the history
// window search by. Its controls are named after the tab (cbo<Tab>City,
// chk<Tab>Site, dtp<Tab>StartDate, ...).
#include "channels/TreeMessages.h"
#include "history/HistorySearch.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QTimeEdit;

// One booster as the window's site lists see it.
struct THistorySite {
    QString City;  // the user
    QString Area;  // the folder, or NoFolderArea
    QString Site;  // the name the history holds
};

inline constexpr const char* NoFolderArea = "(no folder)";

// The tree's boosters as the site lists offer them: the user is the city,
// the folder the area.
QList<THistorySite> HistorySitesOf(const QList<TTreeBooster>& boosters);

class THistoryFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit THistoryFilterBar(const QString& tab, QWidget* parent = nullptr);

    // The lists and the range fill columns 0-5 of two rows; a tab adds its
    // own conditions from column 6 on.
    QGridLayout* Grid() const { return m_grid; }
    // The texts that follow the window's language.
    void SetTexts();
    // The boosters offered: the cities reloaded, the first one chosen.
    void SetSites(const QList<THistorySite>& sites);

    bool AreaChosen() const;
    // "Site" is ticked but no site is chosen.
    bool SiteMissing() const;
    History::TSiteFilter SiteFilter() const;
    QDateTime From() const;
    QDateTime To() const;

signals:
    // A list, the tick or the range changed: results shown are stale.
    void changed();

private:
    void cityChanged();
    void areaChanged();

    QGridLayout* m_grid = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_area = nullptr;
    QCheckBox* m_tick = nullptr;
    QComboBox* m_site = nullptr;
    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QTimeEdit* m_endTime = nullptr;
    QList<THistorySite> m_sites;
};
