/*
 * Breaks one frame down into a tree and hands the data unit found in it to a second dialog.
 * btnResolvePackClick does the analysis: it fills the tree, stores the data unit in MapPackageStr
 * and enables the second button only if there is one. ShowFor resets the window and runs that step
 * itself. btnMapPackClick works from the stored string, so text edited since the last analysis has
 * no effect on it.
 */
#include "tools/ResolveF.h"
#include "widgets/DialogService.h"
#include "tools/ToolWindow.h"
#include "protocol/FrameAnalysis.h"
#include "tools/MapDataResolveF.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Works depth first: an item is created before its children so that they can be attached to it. A
// null parent makes the nodes top-level items of the tree.
void addNodes(const QList<TAnalysisNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree)
{
    for (const TAnalysisNode& n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.Text);
        addNodes(n.Children, item, tree);
        // The item already belongs to the tree here, which setExpanded needs; on an item outside a
        // tree it has no effect.
        item->setExpanded(n.Expanded);
    }
}

}  // namespace

TfrmResolve::TfrmResolve(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResolve"));
    auto* layout = new QVBoxLayout(this);
    mmoResolvePack = new QPlainTextEdit(this);
    mmoResolvePack->setObjectName(QStringLiteral("mmoResolvePack"));
    mmoResolvePack->setAccessibleName(tr("Frame"));
    mmoResolvePack->setMaximumHeight(90);
    layout->addWidget(mmoResolvePack);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Both buttons are created without text; ShowFor sets it on every opening.
    btnResolvePack = new QPushButton(this);
    btnResolvePack->setObjectName(QStringLiteral("btnResolvePack"));
    btnMapPack = new QPushButton(this);
    btnMapPack->setObjectName(QStringLiteral("btnMapPack"));
    for (QPushButton* b : {btnResolvePack, btnMapPack}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setAccessibleName(tr("Frame layers"));
    TreeView->setHeaderHidden(true);
    layout->addWidget(TreeView);
    resize(560, 560);

    // One instance serves every data unit; as a child of this dialog it is deleted together with
    // it.
    frmMapDataResolve = new TfrmMapDataResolve(this);
    connect(btnResolvePack, &QPushButton::clicked, this, &TfrmResolve::btnResolvePackClick);
    connect(btnMapPack, &QPushButton::clicked, this, &TfrmResolve::btnMapPackClick);
}

void TfrmResolve::ShowFor(const QString& text)
{
    setWindowTitle(tr("Agreements Analyzing"));
    btnResolvePack->setText(tr("Analysis"));
    btnMapPack->setText(tr("DataBody"));
    TreeView->clear();
    btnMapPack->setEnabled(false);
    mmoResolvePack->setPlainText(text);
    ShowCentredModal(this);
    // The text it was opened with, analysed at once: the log goes on
    // writing meanwhile, and an analysis asked for later could be taken for
    // one of newer lines.
    btnResolvePackClick();
}

void TfrmResolve::btnResolvePackClick()
{
    TreeView->clear();
    const TFrameAnalysis a = AnalyzeFrame(mmoResolvePack->toPlainText());
    addNodes(a.Roots, nullptr, TreeView);
    // A frame that failed hands no data unit on, not even the last good one's.
    MapPackageStr = a.Error.isEmpty() ? a.MapPackageStr : QString();
    btnMapPack->setEnabled(!MapPackageStr.isEmpty());
    // Reported last, so the tree, the stored string and the button already reflect the failed
    // frame when the message appears.
    if (!a.Error.isEmpty()) Dialogs().Error(QString(), a.Error);
}

void TfrmResolve::btnMapPackClick()
{
    // This method is public, so a call can arrive while the button is disabled.
    if (MapPackageStr.isEmpty()) return;
    frmMapDataResolve->ShowFor(MapPackageStr);
}

void TfrmResolve::keyPressEvent(QKeyEvent* e)
{
    if (!CloseOnEsc(this, e)) QDialog::keyPressEvent(e);
}
