#include "protocol/FrameAnalysis.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"

#include <algorithm>

namespace {

TAnalysisNode node(const QString& text, QList<TAnalysisNode> children = {})
{
    return TAnalysisNode{text, false, std::move(children)};
}

TAnalysisNode length(int n)
{
    return node(QStringLiteral("Length: %1").arg(n));
}

}  // namespace

TFrameAnalysis AnalyzeFrame(const QString& input)
{
    TFrameAnalysis a;
    const TOnePackRecord r = ResolveOnePackRecord(input.trimmed());
    if (r.StartFlag.isEmpty()) {
        a.Error = QString::fromLatin1(FrameStartError);
        return a;
    }

    try {
        TAnalysisNode ap = node(QStringLiteral("Access layer(AP)"));
        ap.Expanded = true;
        a.Roots.append(ap);
        auto& apn = a.Roots.last().Children;
        apn.append(node(QStringLiteral("Start signs: ") + r.StartFlag, {node(QStringLiteral("Lenght: 1"))}));
        apn.append(node(QStringLiteral("Type of agreement: ") + r.AgreementType, {length(1)}));
        apn.append(node(QStringLiteral("Bearing type agreement: ") + r.ChildType, {length(1)}));
        apn.append(node(QStringLiteral("Data unit: ") + r.NetData().toString(),
                        {node(QStringLiteral("Results: wait for deal..."))}));
        const QString received = ReceivedCrcHex(r);
        TAnalysisNode check = node(QStringLiteral("Check unit: ") + received,
                                   {node(QStringLiteral("Value: %1").arg(HexText::Value(received))), length(2)});
        if (received == r.CrcCheckHex) {
            check.Children.append(node(QStringLiteral("Results: OK")));
        } else {
            check.Children.append(node(QStringLiteral("Results: Error(Reference value %1)").arg(r.CrcCheckHex)));
            check.Expanded = true;
        }
        apn.append(check);
        apn.append(node(QStringLiteral("End signs: ") + r.EndFlag, {length(1)}));

        TAnalysisNode np = node(QStringLiteral("Network layer(NP)"));
        np.Expanded = true;
        a.Roots.append(np);
        auto& npn = a.Roots.last().Children;
        npn.append(node(QStringLiteral("Site No.: ") + r.SiteNum,
                        {node(QStringLiteral("Value: %1").arg(qint32(quint32(HexText::Value(r.SiteNum))))),
                         length(4)}));
        npn.append(node(QStringLiteral("Equipment No.: %1").arg(r.EquipmentNum),
                        {node(QStringLiteral("Value: %1").arg(r.EquipmentNum)), length(1)}));
        const bool report = r.OperateFlag == QLatin1String("01");
        const bool serialOk = report ? (r.SerialId >= 0x8000 && r.SerialId <= 0x8FFF) : r.SerialId <= 0x7FFF;
        TAnalysisNode serial = node(QStringLiteral(" Package serial number:") + HexText::Fixed(quint64(r.SerialId), 4),
                                    {node(QStringLiteral("Value: %1").arg(r.SerialId)), length(2),
                                     node(serialOk ? QStringLiteral("Results: OK") : QStringLiteral("Results: Error"))});
        serial.Expanded = !serialOk;
        npn.append(serial);
        npn.append(node(QStringLiteral("NP signs of interaction: ") + r.NPEachFlag, {length(1)}));
        npn.last().Children.append(node(QStringLiteral("Results: ") + GetNpEachFlag(r.NPEachFlag)));
        npn.append(node(QStringLiteral("Application Protocol logo: ") + r.ApplyFlag, {length(1)}));
        npn.append(node(QStringLiteral("Data Unit: ") + r.MapData().toString(), {node(QStringLiteral("Results: Wait for Deal..."))}));

        TAnalysisNode map = node(QStringLiteral("Application Layer(MAP)"));
        map.Expanded = true;
        a.Roots.append(map);
        auto& mapn = a.Roots.last().Children;
        mapn.append(node(QStringLiteral("Command logo: ") + r.OperateFlag,
                         {length(1), node(QStringLiteral("Results: ") + r.AttributeName)}));
        mapn.append(node(QStringLiteral("Responses signs: ") + r.ResponseFlag,
                         {length(1), node(QStringLiteral("Results: ") + Public().Dict.GetResponseFlag(r.ResponseFlag))}));
        mapn.append(node(QStringLiteral("Data Unit: ") + r.ObjStr, {node(QStringLiteral("Results: Wait for Deal..."))}));
        a.MapPackageStr = r.ObjStr;
    } catch (const TAppError&) {
        a.Error = QString::fromLatin1(FrameResolveError);
    }
    return a;
}

TCommPackList OrderObjects(TCommPackList items, TObjectOrder order)
{
    if (order == TObjectOrder::ParameterCode) {
        const auto key = [](const TCommPackInfo& p) { return p.ParamCode.right(3).toUInt(nullptr, 16); };
        std::stable_sort(items.begin(), items.end(),
                         [&](const TCommPackInfo& a, const TCommPackInfo& b) { return key(a) < key(b); });
    }
    return items;
}

QString ExplainParameter(const QString& code)
{
    const TDictionaries& dict = Public().Dict;
    const TParameterRecord* r = code.isEmpty() ? nullptr : dict.Record(code);
    if (!r) return QString();
    const QString twoCr(2, QChar(13));
    return QStringList{
        QStringLiteral("Code String: ") + code,
        QStringLiteral("Type(%1): %2").arg(r->TypeText, DataTypeLabel(dict, r->DataType, code)),
        QStringLiteral("Unit(%1): %2").arg(r->UnitCode, dict.GetUnit(r->UnitCode)),
        QStringLiteral("Set(%1): %2").arg(r->CanSetText, r->CanSet ? QStringLiteral("Yes") : QStringLiteral("No")),
        QStringLiteral("Name: ") + r->NameText}
        .join(twoCr);
}
