#pragma once
// The equipment tree's own nodes and the index that finds a booster's nodes
// by code; shared by the tree's loads, edits and state changes.
#include "mainwindow/EquipmentTree.h"

#include <QIcon>
#include <QTreeWidgetItem>

namespace TreeRole {
inline constexpr int Data = Qt::UserRole;
inline constexpr int Icon = Qt::UserRole + 1;
}  // namespace TreeRole

class TTreeNode;

// The booster nodes by code, for the messages that name boosters by code: a
// node enters when its data is set and leaves when it is deleted or its code
// changes, however that happens (a load, an edit, the widget's clear()).
// Nodes of one code form a chain; the key views the first node's code.
class TNodeIndex {
public:
    void Add(TTreeNode* node);
    void Remove(TTreeNode* node);
    TTreeNode* First(QStringView code) const { return m_first.value(code); }
    // Changes with every node that joins or leaves; never 0, and never the
    // same in two indexes, so a remembered node is known to be still first.
    quint64 Generation() const { return m_generation; }
    // The nodes no longer report to the index (it goes, or is emptied at once).
    void Detach();

private:
    void changed()
    {
        static quint64 next = 0;
        m_generation = ++next;
    }
    QHash<TCodeKey, TTreeNode*> m_first;
    quint64 m_generation = (changed(), m_generation);
};

// The tree's own node: its icon number, picture, colour and data are members
// the view reads, so a state change is one change signal instead of three (a
// "12" message changes every booster of a large tree at once).
class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;
    explicit TTreeNode(TNodeIndex* index) : QTreeWidgetItem(NodeType), m_index(index) {}
    ~TTreeNode() override
    {
        if (m_index && !m_code.isNull()) m_index->Remove(this);
    }

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    int Icon() const { return m_icon; }
    // `picture` lives as long as the program.
    void SetIcon(int icon, const QIcon& picture, bool grey)
    {
        m_icon = icon;
        m_picture = &picture;
        m_grey = grey;
        emitDataChanged();
    }
    const QString& Data() const { return m_data; }
    const QString& Code() const { return m_code; }  // null: no booster
    // A booster's data (code + "@" + ...); the index follows a change of code.
    void SetNodeData(const QString& data);
    TTreeNode* Next() const { return m_next; }

private:
    friend class TNodeIndex;
    TNodeIndex* m_index;
    TTreeNode* m_next = nullptr;  // the next node of the same code
    QString m_data;
    QString m_code;
    int m_icon = -1;
    const QIcon* m_picture = nullptr;
    bool m_grey = false;
};

// Plain coloured discs; a selected picture is the same disc with a ring.
QIcon TreeIcon(int index);
// One icon per pair (normal, selected) for every tree: a large tree would
// otherwise hold an icon engine per node, and a node keeps only a pointer.
// Never freed: nodes may outlive their tree.
const QIcon& TreePairIcon(int normal, int selected);
