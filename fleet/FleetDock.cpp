/*
 * Shows the boosters that are offline or in alarm in a dock with a summary, a filter and a table.
 * Signals of the equipment tree change m_state, and their handlers then call refresh, which
 * redraws when the state's version differs from the one shown. TFleetTable keeps no boosters of
 * its own but maps its rows to rows of m_state, so it must be refreshed after the state changes.
 * Events of the state go on to m_notices. In local mode the table is hidden and the summary speaks
 * of the one attached unit.
 */
#include "fleet/FleetDock.h"

#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The macro only marks the words for translation; headerData translates them when the header is
// drawn.
const char* const Columns[] = {QT_TRANSLATE_NOOP("TFleetDock", "Name"), QT_TRANSLATE_NOOP("TFleetDock", "User"),
                               QT_TRANSLATE_NOOP("TFleetDock", "Folder"), QT_TRANSLATE_NOOP("TFleetDock", "Type"),
                               QT_TRANSLATE_NOOP("TFleetDock", "State"), QT_TRANSLATE_NOOP("TFleetDock", "Since")};
constexpr int ColumnCount = int(std::size(Columns));
// In the order of Columns and ColumnWidths, which are indexed by the same numbers.
enum { ColName, ColUser, ColFolder, ColType, ColState, ColSince };
// Narrow enough to leave the page most of a 1366-pixel screen.
const int ColumnWidths[] = {90, 56, 84, 66, 66, 76};

// Today's times without the date, older ones without the seconds: the column
// stays narrow; the tooltip has the whole time.
QString sinceText(qint64 since, qint64 now, bool whole)
{
    // A marker and not a time, so it must be caught before the conversion to a date.
    if (since == TFleetBooster::BeforeLogin) return TFleetDock::tr("before login");
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(since);
    if (whole) return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (at.date() == QDateTime::fromMSecsSinceEpoch(now).date()) return at.toString(QStringLiteral("hh:mm:ss"));
    return at.toString(QStringLiteral("MM-dd hh:mm"));
}

QString typeName(const QString& type)
{
    bool ok = false;
    // The type is hexadecimal text: "1A" is looked up as 26. Text that is no number, or has no
    // name in the dictionary, is shown as it stands.
    const int number = type.toInt(&ok, 16);
    const QString name = ok ? Public().Dict.EquipmentTypeToName(number) : QString();
    return name.isEmpty() ? type : name;
}

// The booster nodes of the tree in tree order, with the folder and user above each.
QList<TFleetNode> fleetNodes(const QTreeWidget* tree)
{
    QList<TFleetNode> out;
    // The iterator takes a non-const tree; the nodes are only read.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        const QString data = TEquipmentTree::NodeData(node);
        // Booster nodes are told by the '@' in their data: "12345@0A" gives the code "12345" and
        // the type "0A". Nodes without one are passed over.
        const qsizetype at = data.indexOf(QLatin1Char('@'));
        if (data.isEmpty() || at < 0) continue;
        TFleetNode n;
        n.Code = data.left(at);
        n.Type = data.mid(at + 1, 2);
        n.Name = node->text(0);
        // Goes on up to the root, and a later match replaces an earlier one: for a booster in
        // folder B inside folder A, Folder becomes A.
        for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) {
            const int icon = TEquipmentTree::NodeIcon(p);
            if (icon == TEquipmentTree::IconFolder) n.Folder = p->text(0);
            else if (icon == TEquipmentTree::IconUser || icon == TEquipmentTree::IconUserSuspended) n.User = p->text(0);
        }
        out.append(std::move(n));
    }
    return out;
}

}  // namespace

// The rows of the state that pass the filter; made again when the state changes.
class TFleetTable : public QAbstractTableModel {
public:
    explicit TFleetTable(const TFleetState& state, QObject* parent) : QAbstractTableModel(parent), m_state(state) {}

    void SetFilter(const QString& text)
    {
        m_filter = text.trimmed();
        Refresh();
    }
    void Refresh()
    {
        // All that decides the row mapping changes between begin and end, so views do not see a
        // half-made one. The reset also drops the view's current index, which TFleetDock::refresh
        // sets again.
        beginResetModel();
        m_rows.clear();
        m_types.clear();
        const int n = m_state.RowCount();
        m_filtered = !m_filter.isEmpty();
        if (m_filtered)
            for (int r = 0; r < n; ++r)
                if (matches(m_state.Row(r))) m_rows.append(r);
        endResetModel();
    }
    // With a filter that lets state rows 1 and 3 through, m_rows is {1, 3} and table row 1 is
    // state row 3. Without a filter the row numbers are the same and m_rows stays empty.
    const TFleetBooster& Booster(int row) const { return m_state.Row(m_filtered ? m_rows[row] : row); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid()) return 0;
        return m_filtered ? int(m_rows.size()) : m_state.RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return TFleetDock::tr(Columns[section]);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const TFleetBooster& b = Booster(index.row());
        if (role == Qt::ForegroundRole && index.column() == ColState)
            return b.InAlarm() ? QColor(0xC0, 0x10, 0x10) : QColor(0x60, 0x60, 0x60);
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        return Cell(b, index.column(), role == Qt::ToolTipRole);
    }
    QString Cell(const TFleetBooster& b, int column, bool whole = false) const
    {
        switch (column) {
        case ColName: return b.Name;
        case ColUser: return b.User;
        case ColFolder: return b.Folder;
        case ColType: return typeOf(b.Type);
        case ColState: return b.InAlarm() ? TFleetDock::tr("In alarm") : TFleetDock::tr("Offline");
        case ColSince: return sinceText(b.Since(), m_state.Now(), whole);
        }
        return {};
    }

private:
    const QString& typeOf(const QString& type) const
    {
        // Cells are asked for at every repaint and filter run, so a name is looked up once per
        // refresh. The reference points into the hash and must be copied before the next
        // insertion, as Cell does by returning a QString.
        auto it = m_types.find(type);
        if (it == m_types.end()) it = m_types.insert(type, typeName(type));
        return *it;
    }
    bool matches(const TFleetBooster& b) const
    {
        // Compares the texts of the cells, not the raw type codes, and the time in its long
        // tooltip form. The user column is searched even while it is hidden.
        for (int c = 0; c < ColumnCount; ++c)
            if (Cell(b, c, true).contains(m_filter, Qt::CaseInsensitive)) return true;
        return false;
    }

    const TFleetState& m_state;
    QString m_filter;
    bool m_filtered = false;
    QList<int> m_rows;                      // state rows that pass the filter
    mutable QHash<QString, QString> m_types;  // type names looked up
};

TFleetDock::TFleetDock(TEquipmentTree& tree, std::function<TIniFile*()> ini, QWidget* parent)
    : QDockWidget(tr("Fleet"), parent), m_tree(tree), m_ini(std::move(ini))
{
    // QMainWindow saves and restores a dock's place by its object name, so a changed name loses
    // the stored layout.
    setObjectName(QStringLiteral("dkFleet"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    auto* body = new QWidget(this);
    auto* box = new QVBoxLayout(body);
    box->setContentsMargins(4, 2, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("lblFleetSummary"));
    // No accessible name: a label's name is then its text, kept current by
    // Qt and announced as it changes; the caption goes to the description.
    m_summary->setAccessibleDescription(tr("Fleet summary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setWordWrap(true);  // a narrow column takes it on two lines
    m_filter = new QLineEdit(body);
    m_filter->setObjectName(QStringLiteral("edtFleetFilter"));
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setAccessibleName(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_model = new TFleetTable(m_state, this);
    m_table = new QTableView(body);
    m_table->setObjectName(QStringLiteral("tblFleet"));
    m_table->setAccessibleName(tr("Boosters offline or in alarm"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed sizes: nothing is measured per row when thousands change at once.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Must come after setModel: before it the header has no columns to size.
    for (int c = 0; c < int(std::size(ColumnWidths)); ++c) m_table->setColumnWidth(c, ColumnWidths[c]);
    box->addWidget(m_summary);
    box->addWidget(m_filter);
    box->addWidget(m_table, 1);
    box->addStretch(0);  // local mode, without the table: the summary stays at the top
    setWidget(body);
    setMinimumWidth(120);

    connect(m_filter, &QLineEdit::textChanged, m_model, &TFleetTable::SetFilter);
    // The selection model is the one setModel installed, so this too has to follow it. Moves made
    // by refresh() are not the user's and leave the remembered code alone.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!m_refreshing) m_currentCode = i.isValid() ? m_model->Booster(i.row()).Code : QString();
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ActivateRow(i.row()); });
    m_table->installEventFilter(this);

    // window() is asked when the first notice goes and not here, where the dock may not yet have
    // its place in the main window.
    m_notices.SetNotifierFactory([this] { return MakeDesktopNotifier(window()); });
    m_state.OnEvent = [this](const TFleetEvent& e) { m_notices.Add(e); };

    // The first load after StartSession counts as a new session, later ones as reloads; the flag
    // is cleared once the state has taken it.
    connect(&m_tree, &TEquipmentTree::Loaded, this, [this] {
        rebuild(m_newSession ? TFleetState::NewSession : TFleetState::Reload);
        m_newSession = false;
    });
    connect(&m_tree, &TEquipmentTree::NodesEdited, this, [this] { rebuild(TFleetState::Edit); });
    connect(&m_tree, &TEquipmentTree::OnlineStatesApplied, this,
            [this](const QList<TreeMessages::TOnlineItem>& items) {
                m_state.ApplyOnline(items);
                refresh();
            });
    connect(&m_tree, &TEquipmentTree::AlarmStateChanged, this, [this](const QString& code, bool alarm, bool report) {
        m_state.AlarmChanged(code, alarm, report);
        refresh();
    });
    connect(&m_tree, &TEquipmentTree::AllMarkedOffline, this, [this] {
        m_state.AllOffline();
        refresh();
    });

    QAction* fleet = toggleViewAction();
    fleet->setObjectName(QStringLiteral("miFleet"));
    fleet->setText(tr("Fleet"));
    // triggered, unlike toggled, does not fire when the program itself shows or hides the dock, so
    // StartSession and the hide() below do not overwrite the user's stored choice.
    connect(fleet, &QAction::triggered, this, &TFleetDock::saveShown);
    m_miNotices = new QAction(tr("Desktop Notices"), this);
    m_miNotices->setObjectName(QStringLiteral("miDesktopNotices"));
    m_miNotices->setCheckable(true);
    // The settings may be absent, as an empty function or a null file; the default then applies.
    // The file is asked for anew at each use and not kept.
    TIniFile* file = m_ini ? m_ini() : nullptr;
    const bool on = file ? TClientConfig(*file).DesktopNotices() : ClientConfigKeys::DesktopNotices.Default;
    m_miNotices->setChecked(on);
    m_notices.SetEnabled(on);
    connect(m_miNotices, &QAction::triggered, this, &TFleetDock::miDesktopNoticesClick);
    refresh();
    hide();  // until a login
}

TFleetDock::~TFleetDock() = default;

QAction* TFleetDock::miFleet() const { return toggleViewAction(); }

void TFleetDock::StartSession(bool remote)
{
    // Set before refresh() runs, which picks the summary of the fleet or of the local unit by it.
    m_remote = remote;
    m_newSession = true;
    m_filter->setVisible(remote);
    m_table->setVisible(remote);
    // The super user's fleet is every user's: the column says whose.
    m_table->setColumnHidden(ColUser, !Public().Login.SuperUser);
    // An empty code together with type "00" is what showLocal() takes for no attached unit.
    m_localCode.clear();
    m_localType = QStringLiteral("00");
    m_localLevels.clear();
    // Empties the fleet at once, so the last session's boosters are not shown while the new tree
    // is still loading.
    if (remote) m_state.Reset({}, TFleetState::NewSession);
    refresh();
    TIniFile* file = m_ini ? m_ini() : nullptr;
    // Its place and width are the window's layout: the column it shares
    // with the tree; the table scrolls sideways in it.
    setVisible(file ? TClientConfig(*file).FleetDock() : ClientConfigKeys::FleetDock.Default);
}

void TFleetDock::rebuild(TFleetState::TReset how)
{
    m_state.Reset(fleetNodes(m_tree.TreeView()), how);
    refresh();
}

void TFleetDock::refresh()
{
    if (!m_remote) {
        showLocal();
        return;
    }
    // Signals that changed nothing cost no redraw. The test for an empty summary lets the very
    // first call through even if the versions agree.
    if (m_state.Version() == m_shownVersion && !m_summary->text().isEmpty()) return;
    m_shownVersion = m_state.Version();
    m_summary->setText(tr("%1 online \u00B7 %2 offline \u00B7 %3 in alarm")
                           .arg(m_state.OnlineCount())
                           .arg(m_state.OfflineCount())
                           .arg(m_state.AlarmCount()));
    // The row the user stands on stays his while the rows change under it.
    const QString code = m_currentCode;
    // Read before the model is reset, which loses the current index. Without a current cell the
    // column is -1 and becomes 0.
    const int column = qMax(0, m_table->currentIndex().column());
    m_refreshing = true;
    m_model->Refresh();
    // If the booster has left the table or is filtered out, no row is made current, but
    // m_currentCode stays, so its row is taken up again should it return before the user picks
    // another.
    for (int r = 0; !code.isEmpty() && r < m_model->rowCount(); ++r)
        if (m_model->Booster(r).Code == code) {
            m_table->setCurrentIndex(m_model->index(r, column));
            break;
        }
    m_refreshing = false;
}

void TFleetDock::showLocal()
{
    if (m_localCode.isEmpty() && m_localType == QLatin1String("00")) {
        m_summary->setText(tr("No unit attached"));
        return;
    }
    bool alarm = false;
    // Level 1 alone counts as an alarm. The levels are kept by parameter code, so a newer reply
    // replaces the older level and can end the alarm.
    for (int level : std::as_const(m_localLevels))
        if (level == 1) alarm = true;
    m_summary->setText((alarm ? tr("Unit %1: online \u00B7 in alarm") : tr("Unit %1: online")).arg(m_localCode));
}

void TFleetDock::LocalUnit(const QString& equipmentType, const QString& equipmentCode)
{
    m_localType = equipmentType;
    m_localCode = equipmentType == QLatin1String("00") ? QString() : equipmentCode;
    // Levels of the unit before must not count for the new one.
    m_localLevels.clear();
    refresh();
}

void TFleetDock::LocalReply(const TCommPackList& lst)
{
    // Replies count in local mode with a unit attached; without one there is nothing to assign the
    // levels to.
    if (m_remote || m_localCode.isEmpty()) return;
    // Only the type's alarm codes count, as for the tree's icons.
    const QString list = Public().Dict.lstTypeParameterString.value(m_localType).section(QLatin1Char(';'), 0, 0);
    // The added colon finds a code where it heads an entry, as "0A01" in "0A01:...", and not where
    // the same characters stand inside other text. An item with an error hint leaves the last
    // known level in place.
    for (const TCommPackInfo& item : lst)
        if (item.ErrorHint.isEmpty() && list.contains(item.ParamCode + QLatin1Char(':')))
            m_localLevels.insert(item.ParamCode, item.AlertLevel);
    refresh();
}

QString TFleetDock::SummaryText() const { return m_summary->text(); }

// Gives the rows as the table shows them: filtered, with short times and without hidden columns,
// so the user appears only while that column is visible.
QStringList TFleetDock::TableText() const
{
    QStringList out;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!m_table->isColumnHidden(c)) cells << m_model->Cell(m_model->Booster(r), c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void TFleetDock::ActivateRow(int row)
{
    // An invalid index has row -1, which is what the Return key passes when no row is current.
    if (row < 0 || row >= m_model->rowCount()) return;
    m_tree.SelectBooster(m_model->Booster(row).Code);
}

bool TFleetDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ActivateRow(m_table->currentIndex().row());
            // The key ends here; the table does not handle it a second time.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void TFleetDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // Closing by the title bar's button does not trigger the menu action, so it is saved here,
    // after the base class has accepted the close.
    if (event->isAccepted()) saveShown(false);
}

void TFleetDock::saveShown(bool shown)
{
    TIniFile* file = m_ini ? m_ini() : nullptr;
    if (!file) return;
    try {
        TClientConfig config(*file);
        // The same choice may arrive by the close event and by the action; comparing first spares
        // a second write.
        if (config.FleetDock() != shown) config.WriteFleetDock(shown);
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}

void TFleetDock::miDesktopNoticesClick(bool checked)
{
    // Takes effect before the saving: without a settings file, or when the write fails, the choice
    // still holds while the program runs.
    m_notices.SetEnabled(checked);
    TIniFile* file = m_ini ? m_ini() : nullptr;
    if (!file) return;
    try {
        TClientConfig(*file).WriteDesktopNotices(checked);
    } catch (const TAppError& e) {
        Dialogs().Error(QString(), e.Message());
    }
}
