#pragma once
// The page list: one page window per model, in the order the equipment types
// select them (type n is entry n; 9 and 11 share Brava7). A page is built
// the first time its type is asked for: most runs show a few models of the
// nineteen, and building them all made the start-up wait for thousands of
// controls no one would see.
#include "pages/PageBuilder.h"
#include <QFont>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TTypeForms {
public:
    static constexpr int EntryCount = 19;

    explicit TTypeForms(IPageEngine* engine) : m_engine(engine) {}

    // Makes the pages available, to be built on demand in `font` when one is
    // given (the window's that will show them); each new page is handed to
    // `built`. Later calls change nothing.
    void Prepare(const QFont* font = nullptr, std::function<void(TDevicePage*)> built = {});
    // Prepares and builds every page at once.
    void LoadTypeForm(const QFont* font = nullptr);
    // The 19 entries, every page built; empty before the first Prepare.
    const QList<TDevicePage*>& lstTypeForm() const;
    // The pages built so far, each once.
    QList<TDevicePage*> BuiltPages() const;
    // The page of a two-hex-digit equipment type (built now if it was not
    // yet); nullptr for "00", a type above the list, a text that is not hex,
    // or before the first Prepare.
    TDevicePage* PageOfType(const QString& equipmentType) const;

private:
    TDevicePage* build(int entry) const;
    void indexCatalogue() const;

    IPageEngine* m_engine;
    bool m_prepared = false;
    std::optional<QFont> m_font;
    std::function<void(TDevicePage*)> m_built;
    mutable QList<int> m_defOfEntry;                            // catalogue index per entry, -1 for none; empty until a page is asked for
    mutable std::vector<std::unique_ptr<TDevicePage>> m_pages;  // owners, by catalogue index
    mutable QList<TDevicePage*> m_list;                         // the 19 entries, nullptr until built
};
