#include "channels/LocalCom.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QFileInfo>
#include <QSerialPortInfo>
#include <utility>

TLocalBase::TLocalBase(QObject* parent) : QObject(parent)
{
    timGetProperty.setInterval(2000);
    connect(&timGetProperty, &QTimer::timeout, this, [this] { timGetPropertyTimer(); });
    Public().Booster.OperateEquipmentType = QStringLiteral("00");
    Public().Booster.OperateEquipmentCode = QStringLiteral("00");
}

QString TLocalBase::CombinationDataPackage(const QString& operateFlag, const QString& bodyDictate) const
{
    TFrameAddress a;
    a.CommTypeFlag = CommTypeFlag;
    a.CommChildTypeFlag = CommChildTypeFlag;
    a.OperateSiteNumber = OperateSiteNumber;
    a.OperateEquipmentNumber = OperateEquipmentNumber;
    return CombineFrame(a, operateFlag, bodyDictate);
}

namespace {

QString shownText(const QString& source, const QString& trueFrame)
{
    return source == trueFrame ? source : source + QStringLiteral("(Truly ") + trueFrame + QLatin1Char(')');
}

}  // namespace

bool TLocalBase::discover(const QString& dataUnit)
{
    // Only the answer to the property query ends discovery: it names the
    // type and the ID code. Anything else (a report of a standing alarm, a
    // late reply to an earlier query) leaves the poll running.
    QString type, code, site, equipment;
    bool hasType = false, hasCode = false;
    for (const TCommPackInfo& item : ResolveCommPack(Public().Dict, dataUnit, QStringLiteral("01"))) {
        if (!item.ErrorHint.isEmpty()) return false;  // discovery goes on with the next poll
        if (item.ParamCode == QLatin1String("0003")) {
            type = HexText::Byte(quint8(HexText::Value(item.SourceContent) & 0x7F));
            hasType = true;
        } else if (item.ParamCode == QLatin1String("0022")) {
            code = item.DestContent;
            hasCode = true;
        } else if (item.ParamCode == QLatin1String("0101")) {
            site = item.DestContent;
        } else if (item.ParamCode == QLatin1String("0102")) {
            equipment = item.SourceContent;
        }
    }
    if (!hasType || !hasCode) return false;
    TCurrentBooster& booster = Public().Booster;
    booster.OperateEquipmentType = type;
    booster.OperateEquipmentCode = code;
    if (!site.isNull()) OperateSiteNumber = site;
    if (!equipment.isNull()) OperateEquipmentNumber = equipment;
    timGetProperty.stop();
    CheckGetEquipmentProperty = false;
    emit unitFound(booster.OperateEquipmentType, booster.OperateEquipmentCode);
    return true;
}

void TLocalBase::ComPackageShow(const QString& source)
{
    try {
        const QString trueFrame = ReceiveTransFormat(source);
        // Escape pairs shrink a frame: what is left must still hold a header.
        if (trueFrame.size() < 2 * FrameOverheadBytes) return;
        const TOnePackRecord r = ResolveOnePackRecord(trueFrame);
        if (r.StartFlag.isEmpty()) return;
        const QString& dataUnit = r.ObjStr;
        const bool report = r.OperateFlag == QLatin1String("01");

        QString error;
        if (report && (r.SerialId < 0x8000 || r.SerialId > 0x8FFF)) error = QStringLiteral(" Error SerialNumber");
        if (!NpFlagAccepted(r))
            error = QStringLiteral(" NP interact flag error(error code:0x") + r.NPEachFlag + QLatin1Char(')');
        if (!ResponseFlagAccepted(r))
            error = QStringLiteral(" Answer symbol error:") + Public().Dict.GetResponseFlag(r.ResponseFlag);

        // A report is acknowledged in every phase: a unit with a standing
        // alarm repeats it until it is.
        if (report) {
            if (dataUnit.mid(6, 2) != QLatin1String("01")) return;
            if (!CheckGetEquipmentProperty) {
                SendToEquipment(QStringLiteral("01"), trueFrame.mid(16, 4));
                emit alarmReported(
                    Public().Booster.OperateEquipmentCode,
                    ResolveCommPack(Public().Dict, dataUnit.mid(8).trimmed(), Public().Booster.OperateEquipmentType));
                return;
            }
            // Before discovery the channel does not know the unit's address
            // yet (or still has the one of a unit unplugged): the
            // acknowledgement goes to where the report came from.
            const QString site = OperateSiteNumber, equipment = OperateEquipmentNumber;
            OperateSiteNumber = r.SiteNum.isEmpty() ? QStringLiteral("0") : r.SiteNum;
            OperateEquipmentNumber = HexText::Byte(r.EquipmentNum);
            SendToEquipment(QStringLiteral("01"), trueFrame.mid(16, 4));
            OperateSiteNumber = site;
            OperateEquipmentNumber = equipment;
            return;
        }
        if (CheckGetEquipmentProperty) {
            if (r.OperateFlag == QLatin1String("02")) discover(dataUnit);
            return;
        }

        const QString shown = shownText(source, trueFrame);
        if (r.OperateFlag == QLatin1String("02") || r.OperateFlag == QLatin1String("03")) {
            const TCommPackList lst = ResolveCommPack(Public().Dict, dataUnit, Public().Booster.OperateEquipmentType);
            emit replyResolved(Public().Booster.OperateEquipmentCode, lst, r.SerialId);
            emit logLine(QStringLiteral("Equipment->Client (StationNo.:0x%1  EquipmentNo.:%2  SerialId:%3)\r")
                                 .arg(r.SiteNum)
                                 .arg(r.EquipmentNum)
                                 .arg(r.SerialId) +
                             shown + QLatin1Char(' ') + error,
                         LogDefaultColor);
        }
    } catch (const std::exception&) {
        // A frame that cannot be handled is dropped without a message.
    }
}

TLocalCom::TLocalCom(QObject* parent) : TLocalBase(parent)
{
    connect(&FComm, &TComm::ReceiveData, this, &TLocalCom::OnCommReceiveData);
    connect(&FComm, &TComm::RequestHangup, this, &TLocalCom::OnCommRequestHangup);
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &TLocalCom::OpenSettled);
}

// The port closes as it goes and may report a hang-up: nothing of this
// object is left to handle it.
TLocalCom::~TLocalCom() { FComm.disconnect(this); }

void TLocalCom::OpenCom(const QString& com)
{
    endSettle();
    FComm.StopComm();
    timGetProperty.stop();
    m_assembler.Reset();
    FComm.SetBaudRate(9600);
    // Device paths and the names the system lists are opened as they are.
    FComm.SetCommName(com);
    if (FComm.StartComm() == 1) {
        CheckGetEquipmentProperty = true;
        timGetProperty.start();
        Public().Counters.MaxPackageLen = 250;
        // The unit needs a moment after the lines come up.
        if (m_openSettleMs > 0) {
            m_settling = true;
            m_settle.start(m_openSettleMs);
            return;
        }
        emit opened(0);
    } else {
        emit opened(1);
    }
}

void TLocalCom::OpenSettled()
{
    if (!m_settling) return;  // closed or opened again since
    m_settling = false;
    emit opened(0);
    // What came in meanwhile, as if it came now; a handler that closes or
    // reopens the port drops the rest.
    while (!m_settling && !m_heldChunks.isEmpty()) OnCommReceiveData(m_heldChunks.takeFirst());
    if (!m_settling && std::exchange(m_heldHangup, false)) OnCommRequestHangup();
}

void TLocalCom::endSettle()
{
    m_settle.stop();
    m_settling = false;
    m_heldChunks.clear();
    m_heldHangup = false;
}

void TLocalCom::CloseCom()
{
    endSettle();
    FComm.StopComm();
    timGetProperty.stop();
    m_assembler.Reset();
}

void TLocalCom::timGetPropertyTimer()
{
    QByteArray buf;
    SendTransFormatBuf(QString::fromLatin1(EquipmentPropertyQuery), buf);
    // False after a hang-up too, as TComm refuses writes until it is reopened. StopComm must come
    // first, because StartComm returns 0 on an open port and leaves the hang-up in force. The
    // query itself waits for the next tick, which also retries a failed open.
    if (!FComm.WriteCommData(buf)) {
        FComm.StopComm();
        m_assembler.Reset();
        FComm.StartComm();
    }
}

void TLocalCom::SendToEquipment(const QString& operateFlag, const QString& bodyDictate)
{
    QString frame;
    QString escaped;
    QByteArray buf;
    LastSent = {};
    try {
        frame = CombinationDataPackage(operateFlag, bodyDictate);
        escaped = SendTransFormatBuf(frame, buf);
    } catch (const TAppError& e) {
        emit logLine(e.Message(), LogRedColor);
        return;
    }
    LastSent.Frame = frame;
    LastSent.Serial = operateFlag == QLatin1String("01") ? 0 : Public().Counters.HandPackFlagNumber;
    LastSent.Written = FComm.WriteCommData(buf);
    bool ok = false;
    const int equipment = OperateEquipmentNumber.toInt(&ok, 16);
    emit logLine(QStringLiteral("Client->Equipment (StationNo.:0x%1  EquipmentNo.:%2  SerialId:%3)\r")
                         .arg(OperateSiteNumber)
                         .arg(ok ? equipment : 0)
                         .arg(Public().Counters.HandPackFlagNumber) +
                     shownText(escaped, frame),
                 LogDefaultColor);
}

void TLocalCom::OnCommReceiveData(const QByteArray& chunk)
{
    if (m_settling) {
        m_heldChunks.append(chunk);
        return;
    }
    for (const QByteArray& frame : m_assembler.Feed(chunk)) {
        if (frame.size() < FrameOverheadBytes) continue;
        ComPackageShow(HexText::FromBytes(frame));
    }
}

void TLocalCom::OnCommRequestHangup()
{
    if (m_settling) {
        m_heldHangup = true;
        return;
    }
    m_assembler.Reset();
    Public().Booster.OperateEquipmentType = QStringLiteral("00");
    Public().Booster.OperateEquipmentCode.clear();
    emit unitFound(QStringLiteral("00"), QString());
    CheckGetEquipmentProperty = true;
    timGetProperty.stop();
    timGetProperty.start();
}

QStringList GetComPortList(const QString& extraComPorts)
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString name = info.systemLocation().trimmed();
        if (!name.isEmpty() && !ports.contains(name)) ports << name;
    }
    for (const QString& raw : extraComPorts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // An entry of blanks survives SkipEmptyParts and is only caught after trimming.
        const QString path = raw.trimmed();
        if (!path.isEmpty() && QFileInfo::exists(path) && !ports.contains(path)) ports << path;
    }
    std::sort(ports.begin(), ports.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return ports;
}
