-- The shape of a LocalData.mdb built from LocalData.sql, for what reads the
-- file besides the client's loader (which reads columns by name): the
-- tables' columns in order with their declared types. A TEXT column stores
-- every value as text, so a hex '04' never reads back as the number 4.
-- Prints one "FAIL:" line per problem.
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

-- The settings are read by item: one row each.
SELECT 'FAIL: NormalParam ' || item || ' occurs ' || n || ' times'
FROM (SELECT i.item, (SELECT count(*) FROM NormalParam WHERE SetItem = i.item) AS n
      FROM (SELECT 'SoftWareVerNumber' AS item UNION ALL SELECT 'ServerPortStr'
            UNION ALL SELECT 'CanvasSelect' UNION ALL SELECT 'LogoPosition') i)
WHERE n <> 1;
