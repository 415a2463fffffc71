#pragma once
// Tests reach a window's controls by object name, as a user's tools would:
// the windows keep their widget members to themselves.
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

namespace TestControls {

inline const QObject* AsObject(const QObject* o) { return o; }
inline const QObject* AsObject(const QObject& o) { return &o; }
template <class U> const QObject* AsObject(const std::unique_ptr<U>& o) { return o.get(); }

} // namespace TestControls

// The control of type T named `name` inside `owner`. A missing one throws,
// so the test fails with the name instead of crashing on a null pointer.
template <class T, class Owner> T* Ctl(const Owner& owner, const QString& name)
{
    const QObject* o = TestControls::AsObject(owner);
    T* c = o ? o->template findChild<T*>(name) : nullptr;
    if (!c) throw std::logic_error(("no control named " + name).toStdString());
    return c;
}
