#pragma once
// Small hand-written page trees for the builder tests.
#include "pages/PageDef.h"

struct S {
    TControlDef s;
    S(const QString& name, TControlKind kind, int tag = 0)
    {
        s.Name = name;
        s.Kind = kind;
        s.Tag = tag;
    }
    S& ro() { s.ReadOnly = true; return *this; }
    S& simple() { s.Simple = true; return *this; }
    S& hidden() { s.Hidden = true; return *this; }
    S& cap(const QString& c) { s.Caption = c; return *this; }
    S& items(const QStringList& i) { s.Items = i; return *this; }
    S& on(TPageHandler h) { s.Handlers << h; return *this; }
    S& at(int r, int c) { s.Row = r; s.Column = c; return *this; }
    // Children are copied in, so finish a child before passing it; further calls append.
    S& kids(const QList<S>& k)
    {
        for (const S& c : k) s.Children << c.s;
        return *this;
    }
    operator TControlDef() const { return s; }
};

using K = TControlKind;
using H = TPageHandler;

inline TPageDef Page(const QString& model, const QString& cls, const S& root)
{
    TPageDef p;
    p.ClassName = cls;
    p.UnitName = model + "F";
    p.Model = model;
    p.Root = root;
    return p;
}
