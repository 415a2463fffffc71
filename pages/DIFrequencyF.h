#pragma once
// The DI frequency page's own behaviour on top of the built page: default
// values, the channel spacing check in front of "Set", the bandwidth lists
// from the code-name dictionary, the hidden DIF State and offset switches,
// and the grey-but-unlocked input levels of the 800 MHz tab. The page
// description names it; it registers itself under its class name.
#include "pages/DevicePage.h"
#include <QString>

class IPageEngine;
class QComboBox;
class QTabWidget;
class QWidget;

class TDIFrequencyF : public TPageBehaviour {
    Q_OBJECT
public:
    TDIFrequencyF(TDevicePage* page, IPageEngine* engine);

    bool SetClick() override
    {
        btnSet2Click();
        return true;
    }
    bool OffsetToggle() override
    {
        ToggleOffsetCells();
        return true;
    }

    // "Default Value": fills the shown channel tab and marks what it wrote.
    void DefaultValues();
    // "Set": the spacing check on a channel tab, then the engine's set.
    void btnSet2Click();
    // Refills a bandwidth combo from the dictionary (each time it opens).
    void FillBandwidthList(QComboBox* combo);
    // Label433: shows or hides the offset cells, emptying them either way.
    void ToggleOffsetCells();
    // Label425: puts the DIF State tab into the tab row or takes it out.
    void ToggleDifTab();

    // 0 on the 700 MHz tab, 1 on the 800 MHz tab, -1 on the others.
    int ShownChannelTab() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateDefaultButton();

    TDevicePage* m_page;
    IPageEngine* m_engine;
    QTabWidget* m_tabs = nullptr;
};
