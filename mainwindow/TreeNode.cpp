#include "mainwindow/TreeNode.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QPixmap>

QVariant TTreeNode::data(int column, int role) const
{
    if (column == 0 && role == TreeRole::Data) return m_data.isEmpty() ? QVariant() : QVariant(m_data);
    // Made when the view asks (on hover), so loads and state changes pay nothing for it.
    if (column == 0 && role == Qt::ToolTipRole)
        return TEquipmentTree::NodeToolTip(QTreeWidgetItem::data(0, Qt::DisplayRole).toString(), m_data);
    if (column == 0 && m_icon >= 0) {
        if (role == TreeRole::Icon) return m_icon;
        if (role == Qt::DecorationRole) return m_picture ? *m_picture : QIcon();
        if (role == Qt::ForegroundRole)
            return QBrush(m_grey ? QColor(0x80, 0x80, 0x80) : QApplication::palette().color(QPalette::WindowText));
    }
    return QTreeWidgetItem::data(column, role);
}

void TTreeNode::setData(int column, int role, const QVariant& value)
{
    if (column == 0 && role == TreeRole::Data) {
        SetNodeData(value.toString());
        return;
    }
    if (column == 0 && role == TreeRole::Icon && m_icon >= 0) {
        m_icon = value.toInt();
        emitDataChanged();
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

void TTreeNode::SetNodeData(const QString& data)
{
    const QStringView code = QStringView(data).left(data.indexOf(QLatin1Char('@')));
    const bool sameCode = !m_code.isNull() && !data.isEmpty() && code == m_code;
    if (!sameCode && m_index && !m_code.isNull()) m_index->Remove(this);
    m_data = data;
    if (!sameCode) {
        m_code = data.isEmpty() ? QString() : code.toString();
        if (m_index && !m_code.isNull()) m_index->Add(this);
    }
    if (treeWidget()) emitDataChanged();
}

void TNodeIndex::Add(TTreeNode* node)
{
    changed();
    const auto it = m_first.find(QStringView(node->m_code));
    if (it == m_first.end()) {
        node->m_next = nullptr;
        m_first.insert(QStringView(node->m_code), node);
    } else {
        // Behind the first: the key stays a view of its code.
        node->m_next = (*it)->m_next;
        (*it)->m_next = node;
    }
}

void TNodeIndex::Remove(TTreeNode* node)
{
    changed();
    const auto it = m_first.find(QStringView(node->m_code));
    if (it == m_first.end()) return;
    if (*it == node) {
        TTreeNode* next = node->m_next;
        m_first.erase(it);
        if (next) m_first.insert(QStringView(next->m_code), next);
    } else {
        for (TTreeNode* p = *it; p; p = p->m_next)
            if (p->m_next == node) {
                p->m_next = node->m_next;
                break;
            }
    }
    node->m_next = nullptr;
}

void TNodeIndex::Detach()
{
    changed();
    for (TTreeNode* first : std::as_const(m_first))
        for (TTreeNode* n = first; n;) {
            TTreeNode* next = n->m_next;
            n->m_index = nullptr;
            n->m_next = nullptr;
            n = next;
        }
    m_first.clear();
}

// Plain coloured discs; a selected picture is the same disc with a ring.
QIcon TreeIcon(int index)
{
    static const QColor colours[TEquipmentTree::IconCount] = {
        QColor(0x90, 0x90, 0x90), QColor(0x90, 0x90, 0x90),  // offline
        QColor(0x20, 0xA0, 0x20), QColor(0x20, 0xA0, 0x20),  // online
        QColor(0xE0, 0x20, 0x20), QColor(0xE0, 0x20, 0x20),  // alarm
        QColor(0x20, 0x60, 0xD0),                            // user
        QColor(0x60, 0x60, 0x60),                            // suspended user
        QColor(0xE0, 0xB0, 0x30),                            // folder
    };
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[index]);
    p.setPen(index % 2 == 1 && index < 6 ? QPen(Qt::black, 2) : QPen(colours[index].darker()));
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pm);
}

const QIcon& TreePairIcon(int normal, int selected)
{
    constexpr int n = TEquipmentTree::IconCount;
    static QIcon* const table = new QIcon[n * n];
    QIcon& icon = table[normal * n + selected];
    if (icon.isNull()) {
        icon.addPixmap(TreeIcon(normal).pixmap(16, 16), QIcon::Normal);
        icon.addPixmap(TreeIcon(selected).pixmap(16, 16), QIcon::Selected);
    }
    return icon;
}
