// ClientConfig.ini as other tools leave it, in any encoding, through the
// main window's start-up reading (LoadClientConfig) and the named accessors
// the windows use. The registration count must be on disk as counted, every
// value written must read back after the file is opened again, and writing
// one key must leave the others as they were. A file that is no settings
// text is never written.
#include "store/ClientConfig.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Every key the client reads, as text, so a comparison covers them all.
QStringList Snapshot(const TClientConfig& c)
{
    return {QString::number(c.ServerPort()), QString::number(c.AlarmFlash()), QString::number(c.StyleFlag()),
            QString::number(c.RegisterServerDll()), c.UserName(), c.ServerIp(), c.RemoteMode(), c.ComName(),
            QString::number(c.BaudRate()), c.ExtraComPorts(), c.CodePage()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // On a memory file system where there is one: every write is a new file.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_client_config-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_client_config-XXXXXX"));
    if (!dir.isValid()) std::abort();
    const QString path = dir.filePath(QStringLiteral("ClientConfig.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(bytes);
    }

    ResetPublicState();
    QStringList errors;
    TClientConfigState state = LoadClientConfig(dir.path(), [&](const QString& e) { errors << e; });
    if (!errors.isEmpty() || !state.FParamIni) std::abort();
    const TClientConfig config(*state.FParamIni);
    const int counted = Public().Settings.RegisterServerDll;
    if (Public().Settings.ServerPort != config.ServerPort() || Public().Settings.StyleFlag != config.StyleFlag() ||
        state.AlarmFlash != config.AlarmFlash() || counted != config.RegisterServerDll())
        std::abort();
    {
        TIniFile reread(path);
        if (TClientConfig(reread).RegisterServerDll() != counted) std::abort();
    }

    // Values a user could type: printable ASCII from the last bytes of the
    // input; a UTF-16 file also gets characters beyond Latin-1. (Lines of a
    // UTF-8 file may be ANSI, where a value beyond ASCII has no one spelling.)
    const bool unicode = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    QString value;
    for (size_t i = size > 10 ? size - 10 : 0; i < size; ++i) value += QLatin1Char(char(0x21 + data[i] % 94));
    if (unicode) value += QString::fromUtf8("\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");  // ü € and one outside the BMP
    if (value.isEmpty()) value = QStringLiteral("x");

    QStringList before = Snapshot(config);
    try {
        config.WriteUserName(value);
        config.WriteServerIp(value);
        config.WriteStyleFlag(2);
        config.WriteAlarmFlash(true);
    } catch (const TAppError&) {
        std::abort();  // a writable folder
    }
    before[4] = value;
    before[5] = value;
    before[2] = QStringLiteral("2");
    before[1] = QStringLiteral("1");
    if (Snapshot(config) != before) std::abort();

    TIniFile again(path);
    if (!state.FParamIni->ReadError().isEmpty()) {
        // No settings text: the values held for the run, the file stayed.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes || again.ReadError().isEmpty()) std::abort();
    } else if (Snapshot(TClientConfig(again)) != before) {
        std::abort();
    }
    state.Release();
    if (state.FParamIni) std::abort();
    return 0;
}
