// ClientConfig.ini as other tools leave it: any bytes are read, a few keys
// looked up, one value written and the file read again. The written value
// must read back, and keys elsewhere must keep their values. Bytes that are
// no settings text read as the defaults and are never written.
#include "store/IniFile.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    const QString path = dir.filePath(QStringLiteral("ClientConfig.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    TIniFile ini(path);
    const QString serverIp = ini.ReadString(QStringLiteral("Client"), QStringLiteral("ServerIP"), QStringLiteral("-"));
    const QString other = ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Other"), QStringLiteral("-"));
    (void)ini.ReadInteger(QStringLiteral("Client"), QStringLiteral("ServerPort"), 0);
    (void)ini.ReadBool(QStringLiteral("Client"), QStringLiteral("DictateTest"), false);

    // A value of printable characters, commas, quotes, '=' and ';' included,
    // made from the last bytes of the input.
    QString value;
    for (size_t i = size > 12 ? size - 12 : 0; i < size; ++i) value += QLatin1Char(char(0x21 + data[i] % 94));
    if (value.isEmpty()) value = QStringLiteral("x");
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Written"), value);
    if (ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Written"), QString()) != value) std::abort();

    const TIniFile again(path);
    if (!ini.ReadError().isEmpty()) {
        // No settings text: never written, read as the defaults again.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
            std::abort();
        if (again.ReadError().isEmpty() || serverIp != QLatin1String("-")) std::abort();
        return 0;
    }
    if (again.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Written"), QString()) != value) std::abort();
    if (again.ReadString(QStringLiteral("Client"), QStringLiteral("ServerIP"), QStringLiteral("-")) != serverIp)
        std::abort();
    if (again.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Other"), QStringLiteral("-")) != other) std::abort();
    return 0;
}
