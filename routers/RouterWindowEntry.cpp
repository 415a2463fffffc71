// The entry point of liborbel_router_window.so (RouterWindowModule.h).
#include "widgets/DialogService.h"
#include "routers/RouterOperateF.h"
#include "routers/RouterWindowModule.h"

// C linkage keeps the name unmangled, so it matches ShowRouterWindowSymbol; default visibility
// keeps it exported for the lookup.
extern "C" __attribute__((visibility("default"))) void OrbelShowRouterWindow(const QString& programDir,
                                                                            QWidget* parent)
{
    QString codePageError;
    const TRouterFile file = ProgramRouterFile(programDir, &codePageError);
    // A code page error is only reported; the window still opens.
    if (!codePageError.isEmpty()) Dialogs().Error(QString(), codePageError);
    TfrmRouterOperate window(file, parent);
    window.exec();
}
