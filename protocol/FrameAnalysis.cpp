/*
 * Turns the text of one unescaped frame into a tree for display, and offers two helpers for the
 * parameters such a frame carries. AnalyzeFrame has the text split once by ResolveOnePackRecord
 * and then fills three roots in turn from that record, for the access, network and application
 * layers. A conversion that throws ends the building, and the caller gets the nodes made up to
 * there together with an error text. OrderObjects and ExplainParameter do not touch the tree; the
 * latter reads the shared dictionaries behind Public().
 */
#include "protocol/FrameAnalysis.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

TAnalysisNode node(const QString& text, QList<TAnalysisNode> children = {})
{
    // The initializers follow the member order of TAnalysisNode. The node starts collapsed; a
    // caller that wants it open sets Expanded afterwards.
    return TAnalysisNode{text, false, std::move(children)};
}

// n counts bytes of the frame, not hex digits: the four digits of the CRC have length 2.
TAnalysisNode length(int n)
{
    return node(QCoreApplication::translate("FrameAnalysis", "Length: %1").arg(n));
}

}  // namespace

TFrameAnalysis AnalyzeFrame(const QString& input)
{
    TFrameAnalysis a;
    const TOnePackRecord r = ResolveOnePackRecord(input.trimmed());
    if (r.StartFlag.isEmpty()) {
        a.Error = QCoreApplication::translate("FrameAnalysis", FrameStartError);
        return a;
    }

    try {
        TAnalysisNode ap = node(QCoreApplication::translate("FrameAnalysis", "Access layer(AP)"));
        ap.Expanded = true;
        a.Roots.append(ap);
        // Roots holds a copy of ap, so children are added through a reference to the stored node.
        // The reference holds only until the next append to Roots, which may move the nodes; each
        // layer is therefore finished before the next root is added.
        auto& apn = a.Roots.last().Children;
        apn.append(node(QCoreApplication::translate("FrameAnalysis", "Start signs: ") + r.StartFlag, {node(QCoreApplication::translate("FrameAnalysis", "Lenght: 1"))}));
        apn.append(node(QCoreApplication::translate("FrameAnalysis", "Type of agreement: ") + r.AgreementType, {length(1)}));
        apn.append(node(QCoreApplication::translate("FrameAnalysis", "Bearing type agreement: ") + r.ChildType, {length(1)}));
        apn.append(node(QCoreApplication::translate("FrameAnalysis", "Data unit: ") + r.NetData().toString(),
                        {node(QCoreApplication::translate("FrameAnalysis", "Results: wait for deal..."))}));
        const QString received = ReceivedCrcHex(r);
        TAnalysisNode check = node(QCoreApplication::translate("FrameAnalysis", "Check unit: ") + received,
                                   {node(QCoreApplication::translate("FrameAnalysis", "Value: %1").arg(HexText::Value(received))), length(2)});
        // Both sides are uppercase hex, high byte first, so comparing text is enough. When
        // splitting stopped before the CRC was computed, CrcCheckHex is empty and cannot equal the
        // four digits of received, which gives the error verdict.
        if (received == r.CrcCheckHex) {
            check.Children.append(node(QCoreApplication::translate("FrameAnalysis", "Results: OK")));
        } else {
            check.Children.append(node(QCoreApplication::translate("FrameAnalysis", "Results: Error(Reference value %1)").arg(r.CrcCheckHex)));
            check.Expanded = true;
        }
        // append stores a copy, so the verdict and Expanded have to be set before this step.
        apn.append(check);
        apn.append(node(QCoreApplication::translate("FrameAnalysis", "End signs: ") + r.EndFlag, {length(1)}));

        TAnalysisNode np = node(QCoreApplication::translate("FrameAnalysis", "Network layer(NP)"));
        np.Expanded = true;
        a.Roots.append(np);
        auto& npn = a.Roots.last().Children;
        // The site is shown as a signed 32-bit number: FFFFFFFF reads as -1. Value throws on a
        // digit that is not hex, and the network root then stays without children.
        npn.append(node(QCoreApplication::translate("FrameAnalysis", "Site No.: ") + r.SiteNum,
                        {node(QCoreApplication::translate("FrameAnalysis", "Value: %1").arg(qint32(quint32(HexText::Value(r.SiteNum))))),
                         length(4)}));
        npn.append(node(QCoreApplication::translate("FrameAnalysis", "Equipment No.: %1").arg(r.EquipmentNum),
                        {node(QCoreApplication::translate("FrameAnalysis", "Value: %1").arg(r.EquipmentNum)), length(1)}));
        const bool report = r.OperateFlag == QLatin1String("01");
        // A command 01 needs a serial from 8000 to 8FFF, the others one up to 7FFF, so 9000 is an
        // error for either. The serials of NextPackSerial end at 5FFF, inside the second range.
        const bool serialOk = report ? (r.SerialId >= 0x8000 && r.SerialId <= 0x8FFF) : r.SerialId <= 0x7FFF;
        TAnalysisNode serial = node(QCoreApplication::translate("FrameAnalysis", " Package serial number:") + HexText::Fixed(quint64(r.SerialId), 4),
                                    {node(QCoreApplication::translate("FrameAnalysis", "Value: %1").arg(r.SerialId)), length(2),
                                     node(serialOk ? QCoreApplication::translate("FrameAnalysis", "Results: OK") : QCoreApplication::translate("FrameAnalysis", "Results: Error"))});
        serial.Expanded = !serialOk;
        npn.append(serial);
        npn.append(node(QCoreApplication::translate("FrameAnalysis", "NP signs of interaction: ") + r.NPEachFlag, {length(1)}));
        // GetNpEachFlag throws on text that is not hex. As the verdict is added in a second step,
        // the flag's own node with its raw text and length is already in the tree by then.
        npn.last().Children.append(node(QCoreApplication::translate("FrameAnalysis", "Results: ") + GetNpEachFlag(r.NPEachFlag)));
        npn.append(node(QCoreApplication::translate("FrameAnalysis", "Application Protocol logo: ") + r.ApplyFlag, {length(1)}));
        npn.append(node(QCoreApplication::translate("FrameAnalysis", "Data Unit: ") + r.MapData().toString(), {node(QCoreApplication::translate("FrameAnalysis", "Results: Wait for Deal..."))}));

        TAnalysisNode map = node(QCoreApplication::translate("FrameAnalysis", "Application Layer(MAP)"));
        map.Expanded = true;
        a.Roots.append(map);
        auto& mapn = a.Roots.last().Children;
        mapn.append(node(QCoreApplication::translate("FrameAnalysis", "Command logo: ") + r.OperateFlag,
                         {length(1), node(QCoreApplication::translate("FrameAnalysis", "Results: ") + r.AttributeName)}));
        mapn.append(node(QCoreApplication::translate("FrameAnalysis", "Responses signs: ") + r.ResponseFlag,
                         {length(1), node(QCoreApplication::translate("FrameAnalysis", "Results: ") + Public().Dict.GetResponseFlag(r.ResponseFlag))}));
        mapn.append(node(QCoreApplication::translate("FrameAnalysis", "Data Unit: ") + r.ObjStr, {node(QCoreApplication::translate("FrameAnalysis", "Results: Wait for Deal..."))}));
        // Set last, so it stays empty when a step above threw.
        a.MapPackageStr = r.ObjStr;
    } catch (const TAppError&) {
        a.Error = QCoreApplication::translate("FrameAnalysis", FrameResolveError);
    }
    return a;
}

TCommPackList OrderObjects(TCommPackList items, TObjectOrder order)
{
    if (order == TObjectOrder::ParameterCode) {
        // A code ending in 0A2 gets the key 162. If the last three characters are not hex, toUInt
        // gives 0 and the item sorts to the front.
        const auto key = [](const TCommPackInfo& p) { return p.ParamCode.right(3).toUInt(nullptr, 16); };
        // items is the function's own copy, so the caller's list keeps its order.
        std::stable_sort(items.begin(), items.end(),
                         [&](const TCommPackInfo& a, const TCommPackInfo& b) { return key(a) < key(b); });
    }
    return items;
}

QString ExplainParameter(const QString& code)
{
    const TDictionaries& dict = Public().Dict;
    // An empty code is not looked up at all and ends like an unknown one, in an empty text.
    const TParameterRecord* r = code.isEmpty() ? nullptr : dict.Record(code);
    if (!r) return QString();
    const QString twoCr(2, QChar(13));
    // The two-argument arg fills both places in one pass, so a percent sign inside a dictionary
    // text is not taken for a place to fill.
    return QStringList{
        QCoreApplication::translate("FrameAnalysis", "Code String: ") + code,
        QCoreApplication::translate("FrameAnalysis", "Type(%1): %2").arg(r->TypeText, DataTypeLabel(dict, r->DataType, code)),
        QCoreApplication::translate("FrameAnalysis", "Unit(%1): %2").arg(r->UnitCode, dict.GetUnit(r->UnitCode)),
        QCoreApplication::translate("FrameAnalysis", "Set(%1): %2").arg(r->CanSetText, r->CanSet ? QCoreApplication::translate("FrameAnalysis", "Yes") : QCoreApplication::translate("FrameAnalysis", "No")),
        QCoreApplication::translate("FrameAnalysis", "Name: ") + r->NameText}
        .join(twoCr);
}
