/*
 * Builds the shared state on first use and resets its members in place, so references from
 * Public() stay valid.
 */
#include "protocol/PublicU.h"

namespace {
TPublicState& state()
{
    static TPublicState s;
    return s;
}
}  // namespace

TPublicState& Public() { return state(); }

void ResetPublicState()
{
    TPublicState& s = state();
    s.Login = TLoginState{};
    s.Booster = TCurrentBooster{};
    s.Settings = TSettingsState{};
    s.Counters = TCounters{};
    s.Dict.Clear();
    s.Dict.lstHistorySelect.clear();
}
