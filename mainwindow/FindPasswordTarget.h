#pragma once
// The password recovery window as the main window's "14" handler sees it:
// the user name it asked for, and what to do with the server's result.
#include <QString>

class TFindPasswordTarget {
public:
    virtual ~TFindPasswordTarget() = default;
    virtual QString FindUserName() const = 0;
    // 0 mailed, 1 the mail failed, 2 user name and e-mail do not match.
    virtual void FindPasswordResult(int result) = 0;
};
