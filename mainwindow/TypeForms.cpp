#include "mainwindow/TypeForms.h"
#include "pages/PageDef.h"
#include "protocol/DataType.h"
#include "protocol/PublicU.h"

void TTypeForms::Prepare(const QFont* font, std::function<void(TDevicePage*)> built)
{
    if (m_prepared) return;
    m_prepared = true;
    if (font) m_font = *font;
    m_built = std::move(built);
    m_list = QList<TDevicePage*>(EntryCount, nullptr);
}

void TTypeForms::indexCatalogue() const
{
    // The catalogue is expanded when a page is first asked for, not when the
    // main window shows: the login window comes up without waiting for it.
    if (!m_defOfEntry.isEmpty()) return;
    const auto& catalogue = PageCatalogue();
    m_pages.resize(catalogue.size());
    m_defOfEntry = QList<int>(EntryCount, -1);
    // Type 9 lands in entry 8. If two definitions name the same type, the later one keeps it.
    for (int d = 0; d < int(catalogue.size()); ++d)
        for (int type : catalogue[d].EquipmentTypes)
            if (type >= 1 && type <= EntryCount) m_defOfEntry[type - 1] = d;
}

void TTypeForms::LoadTypeForm(const QFont* font)
{
    Prepare(font);
    for (int i = 0; i < EntryCount; ++i) build(i);
}

const QList<TDevicePage*>& TTypeForms::lstTypeForm() const
{
    for (int i = 0; i < m_list.size(); ++i) build(i);
    return m_list;
}

QList<TDevicePage*> TTypeForms::BuiltPages() const
{
    QList<TDevicePage*> out;
    for (const auto& page : m_pages)
        if (page) out << page.get();
    return out;
}

TDevicePage* TTypeForms::build(int entry) const
{
    if (m_list[entry]) return m_list[entry];
    indexCatalogue();
    const int d = m_defOfEntry[entry];
    if (d < 0) return nullptr;
    if (!m_pages[d]) {
        TPageBuilder builder(m_engine);
        if (m_font) builder.SetFont(*m_font);
        // A status label needs room for its own states only, not for the
        // longest of every type.
        builder.SetStateTexts([](const QString& code) {
            QStringList texts;
            const TParameterRecord* record = Public().Dict.Record(code);
            if (const TDataTypeRow* row = record ? FindDataType(record->DataType) : nullptr)
                for (const TStateText& s : row->States) texts << s.Shown.toString();
            return texts;
        });
        m_pages[d] = builder.Build(PageCatalogue()[d]);
        if (m_built) m_built(m_pages[d].get());
    }
    // Every entry of the same model gets the same page object.
    for (int i = 0; i < EntryCount; ++i)
        if (m_defOfEntry[i] == d) m_list[i] = m_pages[d].get();
    return m_list[entry];
}

TDevicePage* TTypeForms::PageOfType(const QString& equipmentType) const
{
    bool ok = false;
    const int n = equipmentType.toInt(&ok, 16);
    // The text is hex, so "13" is type 19, the last entry. Before Prepare the list is empty, and
    // this check then turns every type away.
    if (!ok || n < 1 || n > m_list.size()) return nullptr;
    return build(n - 1);
}
