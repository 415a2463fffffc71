#pragma once
// Process-wide state shared by the whole client. Everything global lives
// here, grouped by what it holds; ResetPublicState() puts it all back to its
// start values (tests call it between cases).
#include "ParamDictionary.h"
#include <QString>

class TIniFile;  // the open ClientConfig.ini (store layer)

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
    // From ClientConfig.ini.
    int ServerPort = 0;
    int RegisterServerDll = 0;
    int StyleFlag = 0;
    TIniFile* FParamIni = nullptr;  // owned by the main window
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
