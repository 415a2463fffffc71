/*
 * Dialog that browses and edits the router list, switching between two modes: browsing() enables
 * the list and locks the fields, editing() does the reverse. Row i of lstRouter stands for
 * m_lines[i], and the handlers rely on that match. Each change is made on a copy of m_lines and
 * handed to save(); the member, the list rows and m_view follow after the file is written. Showing
 * the window reloads everything through FormShow().
 */
#include "routers/RouterManagementF.h"
#include "widgets/DialogService.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kItemHeight = 18;

QLineEdit* labelledEdit(QFormLayout* form, const QString& objectName, const QString& label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

// The item has no owner until the caller adds it to the list widget, which then deletes it.
QListWidgetItem* listItem(const TRouterLine& line)
{
    auto* item = new QListWidgetItem(line.ListText());
    item->setSizeHint(QSize(0, kItemHeight));
    return item;
}

}  // namespace

// Builds the widgets and connects them; the file is not read until the window is shown. view may
// be null, and the handlers test m_view before each call.
TfrmRouterManagement::TfrmRouterManagement(const TRouterFile& file, TRouterView* view, QWidget* parent)
    : QDialog(parent), m_file(file), m_view(view)
{
    setObjectName(QStringLiteral("frmRouterManagement"));
    auto* outer = new QHBoxLayout(this);

    pnList = new QFrame(this);
    pnList->setObjectName(QStringLiteral("pnList"));
    auto* listLayout = new QVBoxLayout(pnList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lstRouter = new QListWidget(pnList);
    lstRouter->setObjectName(QStringLiteral("lstRouter"));
    lstRouter->setAccessibleName(tr("Routers"));
    lstRouter->setUniformItemSizes(true);
    lstRouter->setSelectionMode(QAbstractItemView::SingleSelection);
    listLayout->addWidget(lstRouter);
    btnAdd = new QPushButton(pnList);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setFlat(true);
    listLayout->addWidget(btnAdd);
    outer->addWidget(pnList);

    pnEdit = new QFrame(this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
    auto* editLayout = new QVBoxLayout(pnEdit);
    auto* form = new QFormLayout;
    edtName = labelledEdit(form, QStringLiteral("edtName"), tr("Name"), pnEdit);
    edtHost = labelledEdit(form, QStringLiteral("edtHost"), tr("Host"), pnEdit);
    edtDescribe = labelledEdit(form, QStringLiteral("edtDescribe"), tr("Describe"), pnEdit);
    editLayout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(pnEdit);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnModify = new QPushButton(pnEdit);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnCancel = new QPushButton(pnEdit);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    for (QPushButton* b : {btnSave, btnModify, btnCancel}) {
        // Otherwise Enter in a field would press one of these buttons, as QDialog does with
        // auto-default ones.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    editLayout->addLayout(buttons);
    editLayout->addStretch();
    outer->addWidget(pnEdit, 1);
    btnAdd->setAutoDefault(false);

    PopupMenu1 = new QMenu(lstRouter);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miSelectHost = PopupMenu1->addAction(QString());
    miSelectHost->setObjectName(QStringLiteral("miSelectHost"));
    PopupMenu1->addSeparator();
    miModify = PopupMenu1->addAction(QString());
    miModify->setObjectName(QStringLiteral("miModify"));
    miDelete = PopupMenu1->addAction(QString());
    miDelete->setObjectName(QStringLiteral("miDelete"));
    lstRouter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstRouter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(lstRouter->viewport()->mapToGlobal(at)); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmRouterManagement::PopupMenu1Popup);
    connect(miSelectHost, &QAction::triggered, this, &TfrmRouterManagement::miSelectHostClick);
    connect(miModify, &QAction::triggered, this, &TfrmRouterManagement::miModifyClick);
    connect(miDelete, &QAction::triggered, this, &TfrmRouterManagement::miDeleteClick);
    connect(lstRouter, &QListWidget::itemClicked, this, &TfrmRouterManagement::lstRouterClick);
    // The arrow keys browse the list as clicks do.
    connect(lstRouter, &QListWidget::currentRowChanged, this, [this](int row) {
        // While the list is disabled a row change leaves the typed fields alone; btnSaveClick()
        // selects its new row before browsing() enables the list.
        if (pnList->isEnabled()) showFields(row);
    });
    connect(lstRouter, &QListWidget::itemDoubleClicked, this, &TfrmRouterManagement::miSelectHostClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmRouterManagement::btnAddClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmRouterManagement::btnSaveClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmRouterManagement::btnModifyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmRouterManagement::btnCancelClick);

    RouterManagementWindowTextDisplay();
    browsing();
    resize(560, 300);
}

void TfrmRouterManagement::RouterManagementWindowTextDisplay()
{
    setWindowTitle(tr("Router Configuration"));
    btnSave->setText(tr("Save"));
    btnModify->setText(tr("Modify"));
    btnCancel->setText(tr("Cancel"));
    btnAdd->setText(tr("Add"));
    miSelectHost->setText(tr("Select Host"));
    miModify->setText(tr("Modify"));
    miDelete->setText(tr("Delete"));
}

void TfrmRouterManagement::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimizing;
    // reloading then would throw away a half-typed edit.
    if (!event->spontaneous()) FormShow();
}

// Reloads from disk, so changes made to the file since the last showing appear. An unreadable list
// is reported and leaves the window empty.
void TfrmRouterManagement::FormShow()
{
    lstRouter->clear();
    clearFields();
    QString error;
    m_lines = m_file.Read(&error);
    if (!error.isEmpty()) Dialogs().Error(QString(), error);
    for (const TRouterLine& line : m_lines) lstRouter->addItem(listItem(line));
    // Also leaves the editing mode a window closed mid-edit was still in.
    browsing();
    if (!m_lines.isEmpty()) {
        selectRow(0);
        showFields(0);
    }
}

void TfrmRouterManagement::browsing()
{
    for (QPushButton* b : {btnSave, btnModify, btnCancel}) b->setVisible(false);
    pnList->setEnabled(true);
    pnEdit->setEnabled(false);
}

// adding chooses between Save and Modify. Disabling the list keeps the user from changing the
// selection, which btnModifyClick() reads again to find its row.
void TfrmRouterManagement::editing(bool adding)
{
    btnSave->setVisible(adding);
    btnModify->setVisible(!adding);
    btnCancel->setVisible(true);
    pnEdit->setEnabled(true);
    pnList->setEnabled(false);
}

// Goes by the selection, not the current row, so the result is -1 once btnAddClick() has cleared
// the selection.
int TfrmRouterManagement::selectedRow() const
{
    const QList<QListWidgetItem*> items = lstRouter->selectedItems();
    return items.isEmpty() ? -1 : lstRouter->row(items.first());
}

void TfrmRouterManagement::clearFields()
{
    for (QLineEdit* e : {edtName, edtHost, edtDescribe}) e->clear();
}

// In single selection mode this also selects the row, but currentRowChanged is emitted just when
// the row differs; callers therefore fill the fields themselves.
void TfrmRouterManagement::selectRow(int row)
{
    lstRouter->setCurrentRow(row);
}

void TfrmRouterManagement::showFields(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    edtName->setText(m_lines[row].Name);
    edtHost->setText(m_lines[row].Host);
    edtDescribe->setText(m_lines[row].Describe);
}

void TfrmRouterManagement::lstRouterClick()
{
    showFields(selectedRow());
}

void TfrmRouterManagement::PopupMenu1Popup()
{
    const bool selected = selectedRow() >= 0;
    for (QAction* a : {miSelectHost, miModify, miDelete}) a->setVisible(selected);
}

void TfrmRouterManagement::btnAddClick()
{
    clearFields();
    editing(true);
    lstRouter->clearSelection();
    lstRouter->setCurrentRow(-1);
    edtName->setFocus();
}

// Tells the user what is wrong and returns false, or returns true. skip is the row being modified,
// so an entry does not clash with itself; -1 compares with all of them.
bool TfrmRouterManagement::fieldsAccepted(int skip)
{
    const QString name = edtName->text();
    const QString host = edtHost->text();
    if (name.trimmed().isEmpty()) {
        Dialogs().Information(QString(), tr("Please enter name."));
        edtName->setFocus();
        return false;
    }
    if (host.trimmed().isEmpty()) {
        Dialogs().Information(QString(), tr("Please enter host."));
        edtHost->setFocus();
        return false;
    }
    // Refuses outer blanks, so the duplicate test below can compare the untrimmed texts exactly;
    // "Gate" and "gate" count as different names.
    const QString refused = RouterFieldsError(name, host, edtDescribe->text());
    if (!refused.isEmpty()) {
        Dialogs().Error(QString(), refused);
        return false;
    }
    for (int i = 0; i < m_lines.size(); ++i) {
        if (i == skip) continue;
        if (m_lines[i].Name == name) {
            Dialogs().Error(QString(), tr("Exist same name."));
            edtName->setFocus();
            return false;
        }
        if (m_lines[i].Host == host) {
            Dialogs().Error(QString(), tr("Exist same host."));
            edtHost->setFocus();
            return false;
        }
    }
    return true;
}

// m_lines is replaced only after a successful write, so on failure it still matches the rows of
// the list.
bool TfrmRouterManagement::save(const QList<TRouterLine>& lines)
{
    const QString error = m_file.Write(lines);
    if (!error.isEmpty()) {
        Dialogs().Error(QString(), error);
        return false;
    }
    m_lines = lines;
    return true;
}

void TfrmRouterManagement::btnSaveClick()
{
    if (!fieldsAccepted(-1)) return;
    // Current stays false and Foreign empty, so a new router never takes over from the current
    // one.
    TRouterLine line;
    line.Name = edtName->text();
    line.Host = edtHost->text();
    line.Describe = edtDescribe->text();
    QList<TRouterLine> lines = m_lines;
    lines.append(line);
    if (!save(lines)) return;
    Dialogs().Information(QString(), tr("Save successfully."));
    lstRouter->addItem(listItem(line));
    selectRow(lstRouter->count() - 1);
    browsing();
}

void TfrmRouterManagement::miModifyClick()
{
    if (selectedRow() < 0) return;
    editing(false);
    edtName->setFocus();
}

void TfrmRouterManagement::btnModifyClick()
{
    const int row = selectedRow();
    if (row < 0 || !fieldsAccepted(row)) return;
    QList<TRouterLine> lines = m_lines;
    TRouterLine& line = lines[row];
    line.Name = edtName->text();
    line.Host = edtHost->text();
    line.Describe = edtDescribe->text();
    // FileText() prefers Foreign over the fields, so a kept raw line would write the old text and
    // lose the edit.
    line.Foreign.reset();
    if (!save(lines)) return;
    Dialogs().Information(QString(), tr("Modify successfully."));
    lstRouter->item(row)->setText(m_lines[row].ListText());
    // Just an edit of the current router is passed on to the view.
    if (m_lines[row].Current && m_view) m_view->ShowRouter(m_lines[row]);
    browsing();
    accept();
}

void TfrmRouterManagement::btnCancelClick()
{
    clearFields();
    // After Add nothing is selected and the fields stay blank; after Modify the stored values come
    // back.
    showFields(selectedRow());
    browsing();
}

void TfrmRouterManagement::miDeleteClick()
{
    const int row = selectedRow();
    if (row < 0) return;
    if (Dialogs().Confirm(QString(), tr("Delete Router?"), TConfirmButtons::YesNo) != TDialogAnswer::Yes)
        return;
    QList<TRouterLine> lines = m_lines;
    const bool wasCurrent = lines[row].Current;
    lines.removeAt(row);
    // The first remaining line inherits the flag: with rows 0 to 2, deleting current row 2 makes
    // row 0 current.
    if (wasCurrent && !lines.isEmpty()) lines.first().Current = true;
    if (!save(lines)) return;
    // takeItem() hands the item to the caller, so it must be deleted here.
    delete lstRouter->takeItem(row);
    Dialogs().Information(QString(), tr("Delete successfully."));
    // first() and row 0 below need a line, so the empty list is finished here.
    if (m_lines.isEmpty()) {
        clearFields();
        if (m_view) m_view->ShowNoRouter();
        return;
    }
    selectRow(0);
    // Needed when row 0 was deleted: the current row may already be 0 again, and selectRow() then
    // emits no change.
    showFields(0);
    if (wasCurrent) {
        lstRouter->item(0)->setText(m_lines.first().ListText());
        if (m_view) m_view->ShowRouter(m_lines.first());
    }
}

void TfrmRouterManagement::miSelectHostClick()
{
    const int row = selectedRow();
    if (row < 0) return;
    QList<TRouterLine> lines = m_lines;
    // Sets one flag and clears the rest: row 1 of three gives 0, 1, 0.
    for (int i = 0; i < lines.size(); ++i) lines[i].Current = i == row;
    if (!save(lines)) return;
    // All rows get their text again because the mark also has to leave the previous host.
    for (int i = 0; i < m_lines.size(); ++i) lstRouter->item(i)->setText(m_lines[i].ListText());
    if (m_view) m_view->ShowRouter(m_lines[row]);
    accept();
}
