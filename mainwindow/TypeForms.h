#pragma once
// The page list: one page window per model, built once, in the order the
// equipment types select them (type n is entry n; 9 and 11 share Brava7).
#include "PageBuilder.h"
#include <QList>
#include <memory>
#include <vector>

class QFont;

class TTypeForms {
public:
    static constexpr int EntryCount = 19;

    explicit TTypeForms(IPageEngine* engine) : m_engine(engine) {}

    // Fills the empty list; later calls leave it as it is. The pages are
    // built in `font` when one is given (the window's that will show them).
    void LoadTypeForm(const QFont* font = nullptr);
    const QList<TDevicePage*>& lstTypeForm() const { return m_list; }
    // The page of a two-hex-digit equipment type; nullptr for "00", a type
    // above the list or a text that is not hex.
    TDevicePage* PageOfType(const QString& equipmentType) const;

private:
    IPageEngine* m_engine;
    std::vector<std::unique_ptr<TDevicePage>> m_pages;  // owners, one per page object
    QList<TDevicePage*> m_list;                         // the 19 entries
};
