#pragma once
// Turns a page description (a TControlDef tree) into the page window with
// its widgets, and wires the page handlers to the page engine.
#include "PageDef.h"
#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class IPageEngine;
class TDIFrequencyF;

// The combo of the pages. Simple style: grey, no drop-down list. DropDown
// is emitted each time the list is about to open.
class TPageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TPageComboBox(bool simple, QWidget* parent = nullptr);
    bool IsSimple() const { return m_simple; }
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    void DropDown();

private:
    bool m_simple;
};

// Shows a text in a combo that cannot be typed into: picks the item with that
// text, adding it when the list does not have it yet.
void SetComboText(QComboBox* combo, const QString& text);
// The grey of display-only controls (cl3DLight).
void SetDisplayGrey(QWidget* w);

// The page window of one model (objectName "TfrmBrava5", ...). It is never
// shown itself: the main window re-parents its pnParam1.
class TDevicePage : public QWidget {
    Q_OBJECT
public:
    ~TDevicePage() override;
    QWidget* pnParam1() const { return m_pnParam1; }
    const QString& Model() const { return m_model; }
    const QString& UnitName() const { return m_unitName; }
    // A control of the page by name, looked up below pnParam1 (it may have
    // been re-parented), or nullptr.
    template <class T = QWidget>
    T* Find(const QString& name) const
    {
        if (!m_pnParam1) return nullptr;
        if (m_pnParam1->objectName() == name) return qobject_cast<T*>(m_pnParam1);
        return m_pnParam1->findChild<T*>(name);
    }
    // The DI frequency page's own behaviour, nullptr on other pages.
    TDIFrequencyF* DiFrequency() const { return m_di.get(); }

    // The handlers, callable directly (tests, the DI page).
    void QueryClick();
    void SetClick();
    void OffsetToggle();
    void BandSelectorShow();
    void BandSelectorHide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPageBuilder;
    friend class TPageBuildWalk;
    TDevicePage(const TPageDef& def, IPageEngine* engine);

    IPageEngine* m_engine;
    QString m_model;
    QString m_unitName;
    QPointer<QWidget> m_pnParam1;  // re-parented by the main window, which may delete it first
    std::unique_ptr<TDIFrequencyF> m_di;
    // Controls whose events the page filters, by what it does with them.
    QList<QObject*> m_keyBlock, m_freqKeys, m_dblClickOffset, m_pressHide, m_enterHide, m_resize;
};

class TPageBuilder {
public:
    // engine may be nullptr (the handlers then do nothing that needs it).
    explicit TPageBuilder(IPageEngine* engine) : m_engine(engine) {}
    // The font of the window the pages will be shown in. Built in it, a page
    // moves there without every control taking a new font (and every combo
    // building its drop-down for it).
    void SetFont(const QFont& font) { m_font = font; }
    std::unique_ptr<TDevicePage> Build(const TPageDef& def) const;

private:
    IPageEngine* m_engine;
    std::optional<QFont> m_font;
};
