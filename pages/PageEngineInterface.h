#pragma once
// What the page handlers call in the main window's page engine.
class QWidget;
class QCheckBox;

class IPageEngine {
public:
    virtual ~IPageEngine() = default;
    virtual void OperateQueryParameter(QWidget* pnParam1) = 0;
    virtual void OperateSetParameter(QWidget* pnParam1) = 0;
    virtual void ChkToShowBand(QWidget* pnGrid, QCheckBox* chk) = 0;
    virtual void ClickToShowOffset(QWidget* pnGrid) = 0;
    virtual void pnAlignSize(QWidget* pnParam1) = 0;
    virtual void UsualTextClear(QWidget* winControl, bool tabAllClear) = 0;
};
