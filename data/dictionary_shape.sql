-- The shape of a LocalData.mdb built from LocalData.sql, for what reads the
-- file besides the client's loader (which reads columns by name and takes
-- every value as text): the tables' columns in order with their declared
-- types, values stored as text (an integer '04' would read back as 4) and
-- the one integer column. Prints one "FAIL:" line per problem.
--   sqlite3 -readonly build/LocalData.mdb ".read data/dictionary_shape.sql"
-- The content (codes, names, types and lengths, rules, alarm lists) is
-- checked against the pages by test_store and test_pages.

WITH expected(tbl, cols) AS (VALUES
    ('NormalParam', 'SetItem:TEXT SetValue:TEXT'),
    ('ParamProperty', 'ParamCode:TEXT Flag:TEXT ParamType:TEXT ParamUnit:TEXT CanSet:TEXT Len:TEXT Name:TEXT'),
    ('MapCommFlag', 'KeyNum:TEXT Name:TEXT'),
    ('ResponseFlag', 'KeyNum:TEXT Name:TEXT'),
    ('UnitName', 'Code:TEXT Name:TEXT'),
    ('ProportionalName', 'Code:TEXT Name:TEXT'),
    ('CommError', 'KeyNum:TEXT Name:TEXT'),
    ('CodeName', 'Code:TEXT KeyNum:TEXT Name:TEXT'),
    ('EquipmentType', 'KeyNum:TEXT Name:TEXT'),
    ('TypeParameterString', 'EquipmentType:TEXT ListStr:TEXT'),
    ('ParameterHint', 'ParameterCode:TEXT EquipmentType:TEXT ValueRange:TEXT HintContent:TEXT KeyNum:INTEGER'))
SELECT 'FAIL: table ' || tbl || ': columns are ''' || coalesce(got, '') || ''', expected ''' || cols || ''''
FROM (SELECT tbl, cols,
             (SELECT group_concat(name || ':' || upper(type), ' ')
              FROM (SELECT name, type FROM pragma_table_info(tbl) ORDER BY cid)) AS got
      FROM expected)
WHERE got IS NOT cols;

-- Every value text, except the rule's KeyNum.
SELECT 'FAIL: NormalParam row ' || rowid || ' not text' FROM NormalParam
 WHERE typeof(SetItem) <> 'text' OR typeof(SetValue) <> 'text';
SELECT 'FAIL: ParamProperty row ' || rowid || ' not text' FROM ParamProperty
 WHERE typeof(ParamCode) <> 'text' OR typeof(Flag) <> 'text' OR typeof(ParamType) <> 'text'
    OR typeof(ParamUnit) <> 'text' OR typeof(CanSet) <> 'text' OR typeof(Len) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: MapCommFlag row ' || rowid || ' not text' FROM MapCommFlag
 WHERE typeof(KeyNum) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: ResponseFlag row ' || rowid || ' not text' FROM ResponseFlag
 WHERE typeof(KeyNum) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: UnitName row ' || rowid || ' not text' FROM UnitName
 WHERE typeof(Code) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: ProportionalName row ' || rowid || ' not text' FROM ProportionalName
 WHERE typeof(Code) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: CommError row ' || rowid || ' not text' FROM CommError
 WHERE typeof(KeyNum) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: CodeName row ' || rowid || ' not text' FROM CodeName
 WHERE typeof(Code) <> 'text' OR typeof(KeyNum) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: EquipmentType row ' || rowid || ' not text' FROM EquipmentType
 WHERE typeof(KeyNum) <> 'text' OR typeof(Name) <> 'text';
SELECT 'FAIL: TypeParameterString row ' || rowid || ' not text' FROM TypeParameterString
 WHERE typeof(EquipmentType) <> 'text' OR typeof(ListStr) <> 'text';
SELECT 'FAIL: ParameterHint row ' || rowid || ' not text' FROM ParameterHint
 WHERE typeof(ParameterCode) <> 'text' OR typeof(EquipmentType) <> 'text' OR typeof(ValueRange) <> 'text'
    OR typeof(HintContent) <> 'text';
SELECT 'FAIL: ParameterHint row ' || rowid || ': KeyNum ' || quote(KeyNum) || ' is not an integer' FROM ParameterHint
 WHERE typeof(KeyNum) <> 'integer';

-- The settings are read by item: one row each.
SELECT 'FAIL: NormalParam ' || item || ' occurs ' || n || ' times'
FROM (SELECT i.item, (SELECT count(*) FROM NormalParam WHERE SetItem = i.item) AS n
      FROM (SELECT 'SoftWareVerNumber' AS item UNION ALL SELECT 'ServerPortStr'
            UNION ALL SELECT 'CanvasSelect' UNION ALL SELECT 'LogoPosition') i)
WHERE n <> 1;
