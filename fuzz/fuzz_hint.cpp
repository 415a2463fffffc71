// Value-range rules: the code range expansion of a rule's code list and the
// check of a typed value against it. Rules come from the dictionary and values
// from the user; a bad number is reported as TAppError, which is caught here.
#include "fuzz/FuzzInput.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A range expands to up to a thousand codes per '-'; longer inputs only
    // make the runs slow.
    if (size > 256) return 0;

    // Lines: code list, rule equipment type, value range, hint, then the
    // checked code, its equipment type and the value.
    const QStringList f = FuzzInput::Latin1(data, size).split(QLatin1Char('\n'));
    auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };

    auto rule = std::make_unique<TParameterHintInfo>();
    try {
        rule->ParameterCodeStr = ExpandParameterCodeRange(field(0));
    } catch (const TAppError&) {
        rule->ParameterCodeStr = field(0);
    }
    int type = 0;
    (void)TryStrToInt(field(1), type);
    rule->EquipmentType = quint8(type & 0xFF);
    rule->ValueRange = field(2);
    rule->HintContent = field(3);
    TParameterHintList rules;
    rules.push_back(std::move(rule));

    int checkedType = 0;
    (void)TryStrToInt(field(5), checkedType);
    QString content;
    try {
        (void)AnalysisParameterHint(rules, field(4), quint8(checkedType & 0xFF), field(6), content);
    } catch (const TAppError&) {
    }
    return 0;
}
