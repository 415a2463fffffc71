#pragma once
// Folder store/: the local database LocalData.mdb and ClientConfig.ini. It
// uses protocol/ and Qt Core and Sql; no widgets.
//
// The data module: the one connection to LocalData.mdb (SQLite) in the
// working directory, its shared query, and the settings table loaded at
// creation.
#include "protocol/LocalQuery.h"
#include <QString>
#include <functional>
#include <memory>

class TdmNet {
public:
    // Receives the text of a database error at start-up; the application
    // shows it in an error box. The default writes it to stderr.
    using TErrorHandler = std::function<void(const QString&)>;

    // Opens the file (never creating or overwriting it) and loads NormalParam
    // into the settings globals of PublicU (DataModuleCreate).
    explicit TdmNet(QString path = QStringLiteral("LocalData.mdb"), TErrorHandler onError = {});
    ~TdmNet();
    TdmNet(const TdmNet&) = delete;
    TdmNet& operator=(const TdmNet&) = delete;

    // The shared query; only one statement is in use at a time.
    TLocalQuery& qryLocal();
    bool IsOpen() const;
    const QString& Path() const;  // as given

private:
    void DataModuleCreate();
    struct Impl;
    std::unique_ptr<Impl> d;
};
