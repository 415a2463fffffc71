#pragma once
// A window bound to one booster (the antenna position tool, the test panel):
// it keeps the booster it was opened for, sends its requests to that one,
// and refuses to act once the selection has moved to another booster or
// the tree has been reloaded without it.
#include "protocol/PublicU.h"

class TBoundBooster {
public:
    void Bind(const TCurrentBooster& booster) { m_booster = booster; }
    const TCurrentBooster& Booster() const { return m_booster; }
    // The current booster is still this one: same code, same type.
    bool StillCurrent() const;
    // True when the window may act on its booster; otherwise the user is
    // told why through the dialog service.
    bool MayAct() const;
    // "The selected booster changed; this window is for <name>." (the code
    // where the booster has no name, as in local mode).
    static QString ChangedText(const TCurrentBooster& booster);
    static QString ChangedText(const QString& name, const QString& code);

private:
    TCurrentBooster m_booster;
};
