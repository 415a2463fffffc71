#pragma once
// Turns a page description (a TControlDef tree) into the page window with
// its widgets, wires the page handlers to the page engine, and gives the
// page the behaviour its description names.
#include "pages/DevicePage.h"
#include "pages/PageControls.h"  // the controls a built page is made of, for those who look into it
#include "pages/PageDef.h"
#include <QFont>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IPageEngine;

class TPageBuilder {
public:
    // engine may be nullptr (the handlers then do nothing that needs it).
    explicit TPageBuilder(IPageEngine* engine) : m_engine(engine) {}
    // The font of the window the pages will be shown in. Built in it, a page
    // moves there without every control taking a new font (and every combo
    // building its drop-down for it).
    void SetFont(const QFont& font) { m_font = font; }
    // The texts a value label of a parameter code can show (the states of its
    // type): the label gets room for the longest. Without it, or for a code
    // it gives none, the longest state of any type.
    using TStateTexts = std::function<QStringList(const QString& code)>;
    void SetStateTexts(TStateTexts texts) { m_stateTexts = std::move(texts); }
    std::unique_ptr<TDevicePage> Build(const TPageDef& def) const;

private:
    IPageEngine* m_engine;
    std::optional<QFont> m_font;
    TStateTexts m_stateTexts;
};
