#pragma once
// Loads the dictionary the build produces into the shared state, through the
// real database layer, for the tests that check it against the client.
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QStringList>
#include <gtest/gtest.h>

inline void LoadBundledDictionary()
{
    ResetPublicState();
    QStringList errors;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_NO_THROW(Public().Dict.Load(db.qryLocal()));
}
