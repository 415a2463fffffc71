#pragma once
#include "pages/PageEngineInterface.h"
#include <QCheckBox>
#include <QStringList>
#include <QWidget>

// Records every call a page makes into the engine as "Name(arg,...)" with
// the arguments' object names.
class TRecordingEngine : public IPageEngine {
public:
    QStringList Calls;
    void OperateQueryParameter(QWidget* w) override { Calls << "Query(" + Name(w) + ")"; }
    void OperateSetParameter(QWidget* w) override { Calls << "Set(" + Name(w) + ")"; }
    void ChkToShowBand(QWidget* grid, QCheckBox* chk) override
    {
        Calls << "ChkToShowBand(" + Name(grid) + "," + Name(chk) + ")";
    }
    void ClickToShowOffset(QWidget* grid) override { Calls << "ClickToShowOffset(" + Name(grid) + ")"; }
    void pnAlignSize(QWidget* w) override { Calls << "pnAlignSize(" + Name(w) + ")"; }
    void UsualTextClear(QWidget* w, bool all) override
    {
        Calls << "UsualTextClear(" + Name(w) + "," + (all ? "true" : "false") + ")";
    }

private:
    // A null object is written as null, so such a call still leaves an entry.
    static QString Name(const QObject* o) { return o ? o->objectName() : QStringLiteral("null"); }
};
