/*
 * Reads and writes ClientConfig.ini through a table of typed keys and does the start-up load. The
 * type of a key picks the Read or Write overload, so an accessor mainly names its key, and the
 * default travels with it. LoadClientConfig opens the file, fills the shared Public().Settings and
 * returns a TClientConfigState that owns the file object. TClientConfig only borrows that object
 * by reference, so it must not be used once the state has released it.
 */
#include "store/ClientConfig.h"

#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"

#include <QDir>

#include <cstdio>

namespace {

QString Section() { return QString::fromLatin1(ClientConfigKeys::Section); }

// The default comes from the key, such as 5212 for ServerPort, so callers never supply one of
// their own.
int Read(const TIniFile& ini, const TIniIntKey& key)
{
    return ini.ReadInteger(Section(), QString::fromLatin1(key.Name), key.Default);
}
bool Read(const TIniFile& ini, const TIniBoolKey& key)
{
    return ini.ReadBool(Section(), QString::fromLatin1(key.Name), key.Default);
}
QString Read(const TIniFile& ini, const TIniTextKey& key)
{
    return ini.ReadString(Section(), QString::fromLatin1(key.Name), QString::fromLatin1(key.Default));
}
void Write(TIniFile& ini, const TIniIntKey& key, int value)
{
    ini.WriteInteger(Section(), QString::fromLatin1(key.Name), value);
}
void Write(TIniFile& ini, const TIniBoolKey& key, bool value)
{
    ini.WriteBool(Section(), QString::fromLatin1(key.Name), value);
}
void Write(TIniFile& ini, const TIniTextKey& key, const QString& value)
{
    ini.WriteString(Section(), QString::fromLatin1(key.Name), value);
}

}  // namespace

namespace K = ClientConfigKeys;

int TClientConfig::ServerPort() const { return Read(m_ini, K::ServerPort); }
// The writers can be const because m_ini is a reference: constness covers the accessor object, not
// the file object it refers to.
void TClientConfig::WriteServerPort(int value) const { Write(m_ini, K::ServerPort, value); }
bool TClientConfig::AlarmFlash() const { return Read(m_ini, K::AlarmFlash); }
void TClientConfig::WriteAlarmFlash(bool value) const { Write(m_ini, K::AlarmFlash, value); }
int TClientConfig::StyleFlag() const { return Read(m_ini, K::StyleFlag); }
void TClientConfig::WriteStyleFlag(int value) const { Write(m_ini, K::StyleFlag, value); }
int TClientConfig::RegisterServerDll() const { return Read(m_ini, K::RegisterServerDll); }
void TClientConfig::WriteRegisterServerDll(int value) const { Write(m_ini, K::RegisterServerDll, value); }
QString TClientConfig::UserName() const { return Read(m_ini, K::UserName); }
void TClientConfig::WriteUserName(const QString& value) const { Write(m_ini, K::UserName, value); }
QString TClientConfig::ServerIp() const { return Read(m_ini, K::ServerIp); }
void TClientConfig::WriteServerIp(const QString& value) const { Write(m_ini, K::ServerIp, value); }
QString TClientConfig::RemoteMode() const { return Read(m_ini, K::RemoteMode); }
void TClientConfig::WriteRemoteMode(const QString& value) const { Write(m_ini, K::RemoteMode, value); }
QString TClientConfig::ComName() const { return Read(m_ini, K::ComName); }
void TClientConfig::WriteComName(const QString& value) const { Write(m_ini, K::ComName, value); }
int TClientConfig::BaudRate() const { return Read(m_ini, K::BaudRate); }
void TClientConfig::WriteBaudRate(int value) const { Write(m_ini, K::BaudRate, value); }
QString TClientConfig::ExtraComPorts() const { return Read(m_ini, K::ExtraComPorts); }
QString TClientConfig::CodePage() const { return Read(m_ini, K::CodePage); }
// Trimmed so that " zh_CN " still names a locale and an entry of blanks counts as empty, which
// stands for the system's language.
QString TClientConfig::Language() const { return Read(m_ini, K::Language).trimmed(); }
int TClientConfig::TreeWidth() const { return Read(m_ini, K::TreeWidth); }
// The saved state is binary; Base64 makes it plain ASCII that fits on one INI line, and Latin-1
// carries that without loss. An empty entry decodes to an empty array.
QByteArray TClientConfig::WindowLayout() const { return QByteArray::fromBase64(Read(m_ini, K::WindowLayout).toLatin1()); }
void TClientConfig::WriteWindowLayout(const QByteArray& state) const
{
    Write(m_ini, K::WindowLayout, QString::fromLatin1(state.toBase64()));
}
bool TClientConfig::FleetDock() const { return Read(m_ini, K::FleetDock); }
void TClientConfig::WriteFleetDock(bool value) const { Write(m_ini, K::FleetDock, value); }
bool TClientConfig::DesktopNotices() const { return Read(m_ini, K::DesktopNotices); }
void TClientConfig::WriteDesktopNotices(bool value) const { Write(m_ini, K::DesktopNotices, value); }
int TClientConfig::HistoryDays() const { return Read(m_ini, K::HistoryDays); }

TClientConfigState::~TClientConfigState() { Release(); }

// The file object changes hands and the source is left with a null FParamIni, so only one state
// ever frees it. AlarmFlash is simply copied.
TClientConfigState::TClientConfigState(TClientConfigState&& other) noexcept
    : FParamIni(std::move(other.FParamIni)), AlarmFlash(other.AlarmFlash)
{
}

TClientConfigState& TClientConfigState::operator=(TClientConfigState&& other) noexcept
{
    // Without this test a self-move would free the file object before moving it.
    if (this != &other) {
        Release();
        FParamIni = std::move(other.FParamIni);
        AlarmFlash = other.AlarmFlash;
    }
    return *this;
}

void TClientConfigState::Release()
{
    // Leaves FParamIni null, so a second call does nothing and holders of the state can test for
    // it. A TClientConfig made on the object is left dangling.
    FParamIni.reset();
}

TClientConfigState LoadClientConfig(const QString& programDir, const TConfigErrorHandler& onError)
{
    const QDir dir(programDir);
    // A reference to the shared settings: the assignments below take effect for the whole program
    // at once, not when the state is returned.
    TSettingsState& settings = Public().Settings;

    TClientConfigState state;
    state.FParamIni = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("ClientConfig.ini")));
    settings.FilePathStr = dir.filePath(QStringLiteral("RouterFile.txt"));

    // Needs the file object opened above and borrows it only for the length of this function.
    const TClientConfig config(*state.FParamIni);
    settings.ServerPort = config.ServerPort();
    state.AlarmFlash = config.AlarmFlash();
    settings.RegisterServerDll = config.RegisterServerDll();
    settings.StyleFlag = config.StyleFlag();

    // The first two starts on a machine registered the data-access library
    // with "cmd.exe /c regsvr32 /s midas.dll". This platform has no such
    // registration, so the command is not run; the counter is still kept so a
    // file shared with the Windows client stays consistent.
    // A file that did not read is never written: it may be the user's
    // settings in a form we do not know. The caller says which file it is.
    if (settings.RegisterServerDll < 2 && state.FParamIni->ReadError().isEmpty()) {
        // A stored 0 becomes 1 on the first start and 1 becomes 2 on the second; from 2 on the
        // block is skipped. The shared value is raised before the write, so it keeps the new count
        // even if the write throws.
        settings.RegisterServerDll += 1;
        try {
            config.WriteRegisterServerDll(settings.RegisterServerDll);
        } catch (const TAppError& e) {
            // Calling an empty std::function would itself throw, out of this handler and out of
            // the start-up.
            if (onError)
                onError(e.Message());
            else
                std::fprintf(stderr, "%s\n", e.what());
        }
    }
    return state;
}
