#include "DialogService.h"
#include "MainF.h"
#include "NetD.h"
#include "PublicU.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TdmNet dmNet(QStringLiteral("LocalData.mdb"), [](const QString& text) { Dialogs().Error(QString(), text); });
    Public().dmNet = &dmNet;
    TfrmMain frmMain(QCoreApplication::applicationDirPath());
    frmMain.showMaximized();
    const int rc = app.exec();
    Public().dmNet = nullptr;
    return rc;
}
