#include "TypeForms.h"
#include "PageDef.h"

void TTypeForms::LoadTypeForm(const QFont* font)
{
    if (!m_list.isEmpty()) return;
    TPageBuilder builder(m_engine);
    if (font) builder.SetFont(*font);
    QList<TDevicePage*> byType(EntryCount, nullptr);
    for (const TPageDef& def : PageCatalogue()) {
        m_pages.push_back(builder.Build(def));
        for (int type : def.EquipmentTypes)
            if (type >= 1 && type <= EntryCount) byType[type - 1] = m_pages.back().get();
    }
    m_list = byType;
}

TDevicePage* TTypeForms::PageOfType(const QString& equipmentType) const
{
    bool ok = false;
    const int n = equipmentType.toInt(&ok, 16);
    if (!ok || n < 1 || n > m_list.size()) return nullptr;
    return m_list[n - 1];
}
