// A settings file as a user may pick it: any bytes. A file that is read
// must write back to one that reads the same, and compares equal to itself.
#include "pages/SettingsFile.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TSettingsFile file;
    QString error;
    if (!ParseSettingsFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), file, error)) {
        // Every refusal names its line.
        if (!error.startsWith(QLatin1String("line "))) std::abort();
        return 0;
    }
    TSettingsFile again;
    if (!ParseSettingsFile(WriteSettingsFile(file), again, error)) std::abort();
    if (again.EquipmentType != file.EquipmentType || again.BoosterName != file.BoosterName ||
        again.IdCode != file.IdCode || again.Model != file.Model || again.Saved != file.Saved ||
        again.Rows.size() != file.Rows.size())
        std::abort();
    for (qsizetype i = 0; i < file.Rows.size(); ++i) {
        const TSettingsRow &a = file.Rows[i], &b = again.Rows[i];
        if (a.Code != b.Code || a.Settable != b.Settable || a.Name != b.Name || a.Text != b.Text ||
            a.ValueHex != b.ValueHex)
            std::abort();
    }
    for (const TSettingsDiffRow& d : DiffSettings(file, again))
        if (d.Differs) std::abort();
    return 0;
}
