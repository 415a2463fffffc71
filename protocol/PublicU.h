#pragma once
// Folder protocol/: the device frame codec, the data-type table, value
// formatting, the parameter dictionary and this shared state. Qt Core only;
// it uses no other folder of ours.
//
// Process-wide state shared by the whole client: login state, current
// booster, settings, counters and the dictionary. Everything global lives
// here, grouped by what it holds; ResetPublicState() puts it all back to its
// start values (tests call it between cases). It names nothing outside
// protocol/: the objects that own files, channels and the database keep them.
#include "protocol/ParamDictionary.h"
#include <QString>

struct TLoginState {
    QString SoftWareNameEnglish;
    QString OperateUserName;
    QString OperatePassword;  // memory only, never written anywhere
    QString SuperOperateUserName;
    bool SuperUser = false;
    bool RemoteMode = false;
};

struct TCurrentBooster {
    QString OperateEquipmentName;
    QString OperateEquipmentCode;
    QString OperateEquipmentType;  // two hex digits; "00" = none
    QString OperateInstallAddress;
};

struct TSettingsState {
    // From the settings table of the local database.
    QString SoftWareVerNumber;
    QString ServerPortStr;
    quint8 CanvasSelect = 0;
    // Scrambles the login logo file (item "LogoKey", two hex digits).
    quint8 LogoKey = 0xA5;
    // From ClientConfig.ini.
    int ServerPort = 0;
    int RegisterServerDll = 0;
    int StyleFlag = 0;
    QString FilePathStr;
    bool DictateTest = false;
};

struct TCounters {
    // Largest frame one request may occupy, overhead included.
    int MaxPackageLen = 0;
    // Packet serial counter of the frames the client builds.
    int HandPackFlagNumber = 0;
};

struct TPublicState {
    TLoginState Login;
    TCurrentBooster Booster;
    TSettingsState Settings;
    TCounters Counters;
    TDictionaries Dict;
};

// The one instance.
TPublicState& Public();
void ResetPublicState();
