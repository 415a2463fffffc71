#pragma once
// ClientConfig.ini next to the program: the keys of section "Set" with their
// defaults (one table, below), named accessors for the windows that use them,
// and the main window's start-up reading of the file.
#include "store/IniFile.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The keys and their defaults. Nothing else spells a key name or a default.
struct TIniIntKey {
    const char* Name;
    int Default;
};
struct TIniBoolKey {
    const char* Name;
    bool Default;
};
struct TIniTextKey {
    const char* Name;
    const char* Default;
};

namespace ClientConfigKeys {
inline constexpr const char* Section = "Set";
inline constexpr TIniIntKey ServerPort{"ServerPort", 5212};
inline constexpr TIniBoolKey AlarmFlash{"AlarmFlash", false};
inline constexpr TIniIntKey StyleFlag{"StyleFlag", 1};
inline constexpr TIniIntKey RegisterServerDll{"RegisterServerDll", 0};
inline constexpr TIniTextKey UserName{"UserName", ""};
inline constexpr TIniTextKey ServerIp{"ServerIp", ""};
inline constexpr TIniTextKey RemoteMode{"RemoteMode", "1"};  // "1" = remote
inline constexpr TIniTextKey ComName{"ComName", ""};
inline constexpr TIniIntKey BaudRate{"BaudRate", 9600};
// Settings of this platform: device paths of extra serial ports (";"-separated,
// pseudo-terminals among them) and the code page of the server messages.
inline constexpr TIniTextKey ExtraComPorts{"ExtraComPorts", ""};
inline constexpr TIniTextKey CodePage{"CodePage", "Windows-1252"};
// The equipment tree's width of earlier versions: read once, to start the
// window's layout from it when WindowLayout is not there yet.
inline constexpr TIniIntKey TreeWidth{"TreeWidth", 167};
// The main window's docks and their sizes as the user last left them
// (QMainWindow::saveState, in Base64); empty: the default layout.
inline constexpr TIniTextKey WindowLayout{"WindowLayout", ""};
// The fleet dock shown, and desktop notices of boosters going into alarm or offline.
inline constexpr TIniBoolKey FleetDock{"FleetDock", true};
inline constexpr TIniBoolKey DesktopNotices{"DesktopNotices", true};
// Days of history kept in History.db; older rows go at start-up.
inline constexpr TIniIntKey HistoryDays{"HistoryDays", 400};
// The language of the windows: empty = the system's, "en" = the English
// source texts, otherwise a locale name such as "zh_CN".
inline constexpr TIniTextKey Language{"Language", ""};
}  // namespace ClientConfigKeys

// Named reads and writes of ClientConfig.ini on an open file object
// (normally the main window's). Each write is on disk at once and
// throws TAppError when the file cannot be written.
class TClientConfig {
public:
    explicit TClientConfig(TIniFile& ini) : m_ini(ini) {}

    int ServerPort() const;
    void WriteServerPort(int value) const;
    bool AlarmFlash() const;
    void WriteAlarmFlash(bool value) const;
    int StyleFlag() const;
    void WriteStyleFlag(int value) const;
    int RegisterServerDll() const;
    void WriteRegisterServerDll(int value) const;
    QString UserName() const;
    void WriteUserName(const QString& value) const;
    QString ServerIp() const;
    void WriteServerIp(const QString& value) const;
    QString RemoteMode() const;
    void WriteRemoteMode(const QString& value) const;  // "1" or "0"
    QString ComName() const;
    void WriteComName(const QString& value) const;
    int BaudRate() const;
    void WriteBaudRate(int value) const;
    QString ExtraComPorts() const;
    QString CodePage() const;
    int TreeWidth() const;
    QByteArray WindowLayout() const;
    void WriteWindowLayout(const QByteArray& state) const;
    bool FleetDock() const;
    void WriteFleetDock(bool value) const;
    bool DesktopNotices() const;
    void WriteDesktopNotices(bool value) const;
    int HistoryDays() const;
    QString Language() const;

private:
    TIniFile& m_ini;
};

// What the main window keeps from reading the file at creation. Owns the file
// object; the login window reads it through here, so after the release it
// finds none instead of a freed one.
class TClientConfigState {
public:
    TClientConfigState() = default;
    ~TClientConfigState();
    TClientConfigState(TClientConfigState&& other) noexcept;
    TClientConfigState& operator=(TClientConfigState&& other) noexcept;
    TClientConfigState(const TClientConfigState&) = delete;
    TClientConfigState& operator=(const TClientConfigState&) = delete;

    std::unique_ptr<TIniFile> FParamIni;
    bool AlarmFlash = false;  // check mark of "Alarm Status Flashing"

    void Release();  // frees the file object
};

using TConfigErrorHandler = std::function<void(const QString&)>;

// The main window's creation steps for ClientConfig.ini: opens
// <programDir>/ClientConfig.ini as FParamIni, sets FilePathStr to
// <programDir>/RouterFile.txt, reads ServerPort, AlarmFlash,
// RegisterServerDll and StyleFlag into the globals, then counts the
// registration run. A write failure goes to onError (default: stderr); the
// rest of the state is still returned. A file that does not read is not
// counted in (nothing is written to it); FParamIni->ReadError() says why,
// for the start-up to show.
TClientConfigState LoadClientConfig(const QString& programDir, const TConfigErrorHandler& onError = {});
