#pragma once
// What the edit and recycle-bin windows change beyond themselves once the
// server took their edit: the booster's nodes and header line, the user's
// tree. The main window implements it; the windows know nothing more of it.
#include <QString>
#include <QtGlobal>

class TBoosterEdits {
public:
    virtual ~TBoosterEdits() = default;
    // The server took a booster's new name and address: its nodes follow,
    // and the current booster and header line when it is that booster.
    virtual void BoosterEdited(const QString& code, const QString& name, const QString& address) = 0;
    // A restored booster is back on the server: the user's tree is loaded
    // again, with that booster selected in it.
    virtual void BoosterRestored(const QString& userName, const QString& code) = 0;
    // Counts the loads that replaced the tree: a window bound to a booster
    // before a load can no longer tell that the selection is still its own.
    virtual quint64 TreeLoads() const = 0;
};
