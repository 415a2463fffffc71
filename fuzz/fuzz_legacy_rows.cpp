// The row stream that fmtool import-mdb's reading process hands over, as any
// bytes (the process runs the Access library on a file that may be damaged,
// so its output is outside input too). Reading it must not crash; a stream
// taken as sound bears what the checks promise (every catalogue table in
// order, each row with its table's cells, codes of four hex digits); written
// again it reads back the same; and no cut of it is sound.
#include "protocol/HexText.h"
#include "cli/LegacyRows.h"
#include "store/LocalCatalogue.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool isCodeColumn(const TCatalogueTable& table, size_t column)
{
    const char* name = table.Columns[column];
    return (std::strcmp(table.Name, "ParamProperty") == 0 && std::strcmp(name, "ParamCode") == 0) ||
           (std::strcmp(table.Name, "CodeName") == 0 && std::strcmp(name, "Code") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stream(reinterpret_cast<const char*>(data), qsizetype(size));
    const LegacyRows::TRead read = LegacyRows::Read(stream);
    if (!read.Refusal.isEmpty() && !read.Damage.isEmpty()) std::abort();
    if (!read.Sound()) {
        if (!read.Tables.empty()) std::abort();
        return 0;
    }
    if (read.Tables.size() != LocalCatalogue.size()) std::abort();
    QByteArray again;
    for (size_t t = 0; t < LocalCatalogue.size(); ++t) {
        const TCatalogueTable& table = LocalCatalogue[t];
        again += LegacyRows::Table(table.Name, quint64(read.Tables[t].size()));
        for (const QStringList& row : read.Tables[t]) {
            if (size_t(row.size()) != table.Columns.size()) std::abort();
            std::vector<QByteArray> cells;
            for (size_t c = 0; c < table.Columns.size(); ++c) {
                const QString& cell = row[qsizetype(c)];
                if (isCodeColumn(table, c) && (cell.size() != 4 || !HexText::IsHex(cell))) std::abort();
                cells.push_back(cell.toUtf8());
            }
            again += LegacyRows::Row(cells);
        }
    }
    again += LegacyRows::End();
    const LegacyRows::TRead back = LegacyRows::Read(again);
    if (!back.Sound() || back.Tables != read.Tables) std::abort();
    // A process that died part way left a cut of such a stream.
    const qsizetype cut = qsizetype((size_t(data[size / 2]) * 7919u + size) % size);
    if (LegacyRows::Read(stream.left(cut)).Sound()) std::abort();
    return 0;
}
