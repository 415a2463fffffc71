/*
 * Builds the city, area and site lists and the date range of one search tab, and turns what is
 * chosen in them into a site filter and two times. The lists cascade over m_sites: SetSites fills
 * the cities and picks the first, cityChanged fills the areas, areaChanged fills the sites. Fill
 * loads a list with its signals blocked, so these handlers emit changed themselves once the lists
 * below are rebuilt. The tab reads the choice back through AreaChosen, SiteMissing, SiteFilter,
 * From and To.
 */
#include "historywin/HistoryFilterBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

namespace {

QLabel* FilterLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

QComboBox* FilterCombo(const QString& name)
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setMinimumWidth(130);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QDateEdit* DatePicker(const QString& name)
{
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QTimeEdit* TimePicker(const QString& name, QTime time)
{
    auto* t = new QTimeEdit(time);
    t->setObjectName(name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

// Leaves nothing chosen: addItems on an empty, non-editable combo selects its first entry, so the
// index goes back to -1. The blocker keeps cityChanged and areaChanged from running on a
// half-filled list.
void Fill(QComboBox* combo, const QStringList& items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

} // namespace

THistoryFilterBar::THistoryFilterBar(const QString& tab, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pn") + tab + QStringLiteral("Filter"));
    const auto name = [&](const char* prefix, const char* role) {
        return QLatin1String(prefix) + tab + QLatin1String(role);
    };
    m_city = FilterCombo(name("cbo", "City"));
    m_area = FilterCombo(name("cbo", "Area"));
    m_tick = new QCheckBox;
    m_tick->setObjectName(name("chk", "Site"));
    m_site = FilterCombo(name("cbo", "Site"));
    // The dates start at today and the times at 00:00:00 and 23:59:59, so a new bar covers the
    // whole current day.
    m_startDate = DatePicker(name("dtp", "StartDate"));
    m_startTime = TimePicker(name("dtp", "StartTime"), QTime(0, 0, 0));
    m_endDate = DatePicker(name("dtp", "EndDate"));
    m_endTime = TimePicker(name("dtp", "EndTime"), QTime(23, 59, 59));

    // The labels and fields in the order the Tab key visits them.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(FilterLabel(tr("City"), m_city), 0, 0);
    m_grid->addWidget(m_city, 0, 1);
    m_grid->addWidget(FilterLabel(tr("Area"), m_area), 0, 2);
    m_grid->addWidget(m_area, 0, 3);
    m_grid->addWidget(m_tick, 0, 4);
    m_grid->addWidget(m_site, 0, 5);
    m_grid->addWidget(FilterLabel(tr("From"), m_startDate), 1, 0);
    m_grid->addWidget(m_startDate, 1, 1);
    m_grid->addWidget(m_startTime, 1, 2);
    m_grid->addWidget(FilterLabel(tr("To"), m_endDate), 1, 3);
    m_grid->addWidget(m_endDate, 1, 4);
    m_grid->addWidget(m_endTime, 1, 5);
    m_startTime->setAccessibleName(tr("From time"));
    m_endTime->setAccessibleName(tr("To time"));

    connect(m_site, &QComboBox::currentTextChanged, this, &THistoryFilterBar::changed);
    for (QDateTimeEdit* d : std::initializer_list<QDateTimeEdit*>{m_startDate, m_startTime, m_endDate, m_endTime})
        connect(d, &QDateTimeEdit::dateTimeChanged, this, &THistoryFilterBar::changed);
    // Unticking also drops the chosen site, so SiteFilter then returns an empty Site.
    connect(m_tick, &QCheckBox::toggled, this, [this](bool on) {
        m_site->setEnabled(on);
        if (!on) m_site->setCurrentIndex(-1);
        emit changed();
    });
    m_site->setEnabled(false);
    connect(m_city, &QComboBox::currentIndexChanged, this, &THistoryFilterBar::cityChanged);
    connect(m_area, &QComboBox::currentIndexChanged, this, &THistoryFilterBar::areaChanged);
}

// The tick has no text until this runs, since the constructor leaves it blank.
void THistoryFilterBar::SetTexts()
{
    m_tick->setText(tr("Site"));
    m_site->setAccessibleName(tr("Site"));
}

QList<THistorySite> HistorySitesOf(const QList<TTreeBooster>& boosters)
{
    QList<THistorySite> sites;
    sites.reserve(boosters.size());
    // User A, no folder and name X become {A, (no folder), X}; cityChanged recognises folderless
    // boosters by that text.
    for (const TTreeBooster& b : boosters)
        sites.append({b.User, b.Folder.isEmpty() ? QString::fromLatin1(NoFolderArea) : b.Folder, b.Name});
    return sites;
}

void THistoryFilterBar::SetSites(const QList<THistorySite>& sites)
{
    m_sites = sites;
    QStringList cities;
    for (const THistorySite& s : std::as_const(m_sites))
        if (!cities.contains(s.City)) cities << s.City;
    Fill(m_city, cities);
    m_city->setCurrentIndex(cities.isEmpty() ? -1 : 0);  // loads the areas
    // With no cities the index stays at -1 and sends no signal, so this call is what empties the
    // area and site lists then.
    cityChanged();
}

void THistoryFilterBar::cityChanged()
{
    QStringList areas;
    bool unfiled = false;
    for (const THistorySite& s : std::as_const(m_sites)) {
        if (s.City != m_city->currentText()) continue;
        if (s.Area == QLatin1String(NoFolderArea)) unfiled = true;
        else if (!areas.contains(s.Area)) areas << s.Area;
    }
    // A chosen city offers the folderless entry, last in the list, even when all its boosters are
    // in folders.
    if (unfiled || m_city->currentIndex() >= 0) areas << QString::fromLatin1(NoFolderArea);
    Fill(m_area, areas);
    // No area is chosen now, so the old sites must go too; areaChanged does not do it, as Fill
    // blocked the area list's signals.
    Fill(m_site, {});
    emit changed();
}

void THistoryFilterBar::areaChanged()
{
    QStringList names;
    for (const THistorySite& s : std::as_const(m_sites))
        if (s.City == m_city->currentText() && s.Area == m_area->currentText() && !names.contains(s.Site))
            names << s.Site;
    Fill(m_site, names);
    emit changed();
}

bool THistoryFilterBar::AreaChosen() const { return !m_area->currentText().isEmpty(); }

bool THistoryFilterBar::SiteMissing() const { return m_tick->isChecked() && m_site->currentText().isEmpty(); }

History::TSiteFilter THistoryFilterBar::SiteFilter() const
{
    History::TSiteFilter f;
    f.Ticked = m_tick->isChecked();
    f.Site = m_site->currentText();
    // Items holds the sites of the chosen area whether or not the tick is set.
    for (int i = 0; i < m_site->count(); ++i) f.Items << m_site->itemText(i);
    return f;
}

QDateTime THistoryFilterBar::From() const { return QDateTime(m_startDate->date(), m_startTime->time()); }
QDateTime THistoryFilterBar::To() const { return QDateTime(m_endDate->date(), m_endTime->time()); }
