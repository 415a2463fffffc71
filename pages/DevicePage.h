#pragma once
// The page window of one model, and the page behaviours: a class that adds a
// page's own handling on top of what the builder wires (the DI frequency
// page's defaults and checks, the antenna tool's panels). A page description
// names its behaviour class; the class registers itself under that name, so
// the builder never has to know it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "pages/PageDef.h"

class IPageEngine;
class TDevicePage;

// What a behaviour may take over from the page's own handlers. Each hook
// answers whether it handled the event; the page's default runs otherwise.
class TPageBehaviour : public QObject {
    Q_OBJECT
public:
    explicit TPageBehaviour(TDevicePage* page);
    virtual bool SetClick() { return false; }
    virtual bool OffsetToggle() { return false; }
};

using TPageBehaviourFactory = std::function<TPageBehaviour*(TDevicePage*, IPageEngine*)>;

// Registers the behaviour class `className`; a later registration under the
// same name replaces the earlier one. Returns true, so a source file can
// register from the initialiser of a constant.
bool RegisterPageBehaviour(const QString& className, TPageBehaviourFactory make);
// Registers T under its own class name (T(TDevicePage*, IPageEngine*)).
template <class T>
bool RegisterPageBehaviour()
{
    return RegisterPageBehaviour(QLatin1String(T::staticMetaObject.className()),
                                 [](TDevicePage* page, IPageEngine* engine) -> TPageBehaviour* {
                                     return new T(page, engine);
                                 });
}
// A new behaviour of the class `className` on the page, or nullptr when no
// class is registered under that name.
TPageBehaviour* CreatePageBehaviour(const QString& className, TDevicePage* page, IPageEngine* engine);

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
    // The page's own behaviour as a T, nullptr when it has none or another.
    template <class T = TPageBehaviour>
    T* Behaviour() const
    {
        return qobject_cast<T*>(m_behaviour.get());
    }

    // The handlers, callable directly (tests, behaviours).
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
    TOffsetToggle m_offsets;
    bool m_selectorMirrorsBands;
    QPointer<QWidget> m_pnParam1;  // re-parented by the main window, which may delete it first
    // A child of the page too, but gone before the controls it watches.
    std::unique_ptr<TPageBehaviour> m_behaviour;
    // Controls whose events the page filters, by what it does with them.
    QList<QObject*> m_keyBlock, m_freqKeys, m_dblClickOffset, m_pressHide, m_enterHide, m_resize;
};
