#pragma once
// The frame analyzer: one received frame taken apart layer by layer, one
// node per field with its value, its length and a verdict. The analyzer
// window shows this tree; fmtool prints it.
#include "protocol/ValueFormat.h"
#include <QList>
#include <QString>

struct TAnalysisNode {
    QString Text;
    bool Expanded = false;
    QList<TAnalysisNode> Children;
};

struct TFrameAnalysis {
    QList<TAnalysisNode> Roots;
    QString MapPackageStr;  // the data unit, handed to the data-unit analyzer
    QString Error;          // empty when the whole tree was built
};

// English sources; the analysis gives them translated (context "FrameAnalysis").
inline const char* const FrameStartError = QT_TRANSLATE_NOOP(
    "FrameAnalysis", "Error command string,resolve fail,please check command string start and end mark.");
inline const char* const FrameResolveError = QT_TRANSLATE_NOOP("FrameAnalysis", "Resolution protocol packet failure.");

// Analyses the trimmed text as an unescaped frame. A text that does not start
// with 7E gives no nodes and FrameStartError; a field that does not convert
// keeps the nodes built so far and gives FrameResolveError.
TFrameAnalysis AnalyzeFrame(const QString& input);

// The data-unit analyzer's orders: arrival order, or by the last three digits
// of the code read as hex. The sort is stable: equal keys keep arrival order.
enum class TObjectOrder { Arrival, ParameterCode };
TCommPackList OrderObjects(TCommPackList items, TObjectOrder order);

// The explanation of a parameter's dictionary entry, its lines separated by
// two carriage returns; empty for a code the dictionary does not know.
QString ExplainParameter(const QString& code);
