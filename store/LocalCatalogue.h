#pragma once
// The tables and columns the client reads from the local database, in one
// list for the code that makes or checks such a database outside the
// loader (the legacy import, the dictionary fuzzer).
#include <array>
#include <vector>

struct TCatalogueTable {
    const char* Name;
    std::vector<const char*> Columns;
};

inline const std::array<TCatalogueTable, 11> LocalCatalogue = {{
    {"ParamProperty", {"ParamCode", "Flag", "ParamType", "ParamUnit", "CanSet", "Len", "Name"}},
    {"MapCommFlag", {"KeyNum", "Name"}},
    {"ResponseFlag", {"KeyNum", "Name"}},
    {"UnitName", {"Code", "Name"}},
    {"ProportionalName", {"Code", "Name"}},
    {"CommError", {"KeyNum", "Name"}},
    {"CodeName", {"Code", "KeyNum", "Name"}},
    {"EquipmentType", {"KeyNum", "Name"}},
    {"TypeParameterString", {"EquipmentType", "ListStr"}},
    {"ParameterHint", {"ParameterCode", "EquipmentType", "ValueRange", "HintContent", "KeyNum"}},
    {"NormalParam", {"SetItem", "SetValue"}},
}};
