// The monthly report as the client opens it: from the Tools menu in local
// mode, on the History.db beside the local data file, for the unit on the port.
#include "tests/app/ClientAppFixture.h"
#include "tests/common/Controls.h"
#include "tests/report/ReportSeed.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLineSeries>

namespace {

TEST_F(ClientAppFixture, LocalModeReportShowsTheUnitsMonth)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    {
        ASSERT_EQ(History::Open(dir.filePath("History.db"), "seed"), "");
        QSqlDatabase seed = QSqlDatabase::database("seed");
        InsertReading(seed, "DEMO0001", "0562", today + " 08:00:00", "-61dBm");
        InsertReading(seed, "DEMO0001", "0562", today + " 13:00:00", "-63dBm");
        InsertReading(seed, "OTHER", "0562", today + " 13:00:00", "-10dBm");
        seed.close();
    }
    QSqlDatabase::removeDatabase("seed");
    TPeerProcess unit;
    ASSERT_NO_FATAL_FAILURE(loginLocal(unit));
    QAction* entry = app->Main().findChild<QAction*>("miReport2");
    ASSERT_TRUE(entry && entry->isVisible());
    entry->trigger();
    TfrmReport& report = app->Report();
    ASSERT_TRUE(report.isVisible());
    Ctl<QComboBox>(report, "cboMonth")->setCurrentIndex(QDate::currentDate().month() - 1);
    const QList<QPointF> points = report.LineSeries(3, 1)->points();  // Cellular signal strength
    // Today's two half-days, counted from the 1st.
    const double day = QDate::currentDate().day();
    EXPECT_EQ(points, (QList<QPointF>{{day - 0.5, -61}, {day, -63}}));
    report.reject();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
