#!/usr/bin/env bash
# Checks a LocalData.mdb built from data/LocalData.sql: table layout, key
# uniqueness, name segments and range rules against the other tables (their
# form is the loader's to refuse), lengths against data types, the objects of
# the client's fixed frames, and that every code a device page, the antenna tool, the booster
# windows or the main window commands use has a name for each equipment type
# that uses it.
#
# Usage: check_dictionary.sh path/to/LocalData.mdb
# Exit status 0 when every check passes; 1 with one "FAIL:" line per problem.
set -u

db=${1:-}
if [ -z "$db" ]; then
    echo "usage: $0 LocalData.mdb" >&2
    exit 2
fi
if [ ! -f "$db" ]; then
    echo "FAIL: no database file '$db'" >&2
    exit 1
fi
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 not found" >&2; exit 1; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs SQL against the database (read-only) with this script's expectation
# tables attached and its helper views defined.
sql() {
    sqlite3 -readonly -batch -noheader -separator '|' "$db" ".read $tmp/views.sql" "$1" 2>&1
}

# Reports every row a query returns as one failure each.
none_expected() {
    local what=$1 query=$2 out
    out=$(sql "$query") || { fail "$what: query failed: $out"; return; }
    if [ -n "$out" ]; then
        while IFS= read -r line; do
            fail "$what: $line"
        done <<<"$out"
    fi
}

# ---------------------------------------------------------------------------
# What the client uses, by equipment type. Written into temp tables:
#   used(tt, code)      the type's page or windows use the code (needs a name)
#   settable(code)      some page edits it, or a window writes it
#   lamp(tt, code)      an alarm lamp of the type's page (its alarm code list)
#   page_type(tt)       the types that have a page
# ---------------------------------------------------------------------------
: >"$tmp/used"
: >"$tmp/settable"
: >"$tmp/lamp"

use() { echo "$1|$2" >>"$tmp/used"; }
settable() { echo "$1" >>"$tmp/settable"; }
lamp() { echo "$1|$2" >>"$tmp/lamp"; }

# The band code plan: column, direction (U or D), slot -> code.
col_code() {
    local col=$1 dir=$2 s=$3 base step
    case $col/$dir in
        att/U) base=0x0470 step=2 ;;      att/D) base=0x0471 step=2 ;;
        man/U) base=0x054B step=16 ;;     man/D) base=0x054C step=16 ;;
        agc/U) base=0x054D step=16 ;;     agc/D) base=0x054E step=16 ;;
        gain/U) base=0x0544 step=16 ;;    gain/D) base=0x0545 step=16 ;;
        out/U) base=0x0541 step=16 ;;     out/D) return 1 ;;
        outside/U) return 1 ;;            outside/D) base=0x0542 step=16 ;;
        status/U) base=0x054A step=16 ;;  status/D) base=0x0549 step=16 ;;
        onoff/U) base=0x0410 step=1 ;;    onoff/D) base=0x0418 step=1 ;;
        over/U) base=0x0354 step=16 ;;    over/D) base=0x0350 step=16 ;;
        osc/U) base=0x0358 step=16 ;;     osc/D) base=0x035A step=16 ;;
        shut/U) base=0x035C step=16 ;;    shut/D) base=0x035D step=16 ;;
        offset/U) base=0x0450 step=2 ;;   offset/D) base=0x0451 step=2 ;;
        oppow/U) base=0x05C0 step=2 ;;    oppow/D) base=0x05C1 step=2 ;;
        cur/U) base=0x035E step=16 ;;     cur/D) base=0x035F step=16 ;;
        attoff/U) base=0x0460 step=2 ;;   attoff/D) base=0x0461 step=2 ;;
        *) echo "unknown column $col" >&2; exit 2 ;;
    esac
    printf '%04X\n' $((base + step * s))
}

STD="att man agc gain out outside status onoff over osc shut offset"
PS="att man agc gain out outside status onoff over osc shut oppow cur offset attoff"

# band TT UL-slot DL-slot columns...   ("-" for a direction the band does not own)
band() {
    local tt=$1 ul=$2 dl=$3 col dir s code
    shift 3
    for col in "$@"; do
        for dir in U D; do
            if [ "$dir" = U ]; then s=$ul; else s=$dl; fi
            [ "$s" = "-" ] && continue
            code=$(col_code "$col" "$dir" "$s") || continue
            use "$tt" "$code"
            case $col in
                att | onoff | offset | attoff) settable "$code" ;;
                status | over | osc | shut | cur) lamp "$tt" "$code" ;;
            esac
        done
    done
}

ALL_TYPES="01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13"

# Identity, discovery, network properties and commands: every type.
for tt in $ALL_TYPES; do
    for code in 0003 000A 0022 0030 0101 0102 0130 0131 0133 0134 0135 0136 0137 0138 0139 013A 0180 0181; do
        use "$tt" "$code"
    done
done
# Written by the add-booster window and the main window commands.
for code in 0101 0130 0131 0133 0134 0135 0136 0137 0138 0139 013A 0180 0181; do
    settable "$code"
done

conn() { use "$1" 0308; lamp "$1" 0308; }
strip_lamp() { local tt=$1 code; shift; for code in "$@"; do use "$tt" "$code"; lamp "$tt" "$code"; done; }
strip_set() { local tt=$1 code; shift; for code in "$@"; do use "$tt" "$code"; settable "$code"; done; }

# 01 Brava5, 02 Coriol5, 0F Coriol5X: LTE-A, LTE-V (downlink shared), Cellular, PCS, AWS
for tt in 01 02 0F; do
    band "$tt" 0 0 $STD; band "$tt" 1 - $STD
    band "$tt" 2 2 $STD; band "$tt" 3 3 $STD; band "$tt" 4 4 $STD
    conn "$tt"
done
strip_set 01 0170
# 03 Paxon, 04 TolmiT, 05 TolmiA, 06 TolmiV
band 03 2 2 $STD; band 03 3 3 $STD; conn 03
band 04 2 2 $STD; band 04 3 3 $STD; band 04 4 4 $STD; conn 04
band 05 0 0 $STD; band 05 2 2 $STD; band 05 3 3 $STD; conn 05
band 06 1 1 $STD; band 06 2 2 $STD; band 06 3 3 $STD; conn 06
# 07 Coriol7, 09 Brava7, 0B Brava7 Plus: five bands plus WIFI and HDTV
for tt in 07 09 0B; do
    band "$tt" 0 0 $STD; band "$tt" 1 - $STD
    band "$tt" 2 2 $STD; band "$tt" 3 3 $STD; band "$tt" 4 4 $STD
    conn "$tt"
done
band 07 - 5 att man agc gain outside offset
band 07 - 6 att man
for tt in 09 0B; do
    band "$tt" - 5 status onoff
    band "$tt" - 6 $STD
done
# 08 SafePublic, 0A SafePublicNfpa: PS700, PS800 (uplink shared), SMR900
for tt in 08 0A; do
    band "$tt" 0 0 $PS; band "$tt" - 1 $PS; band "$tt" 2 2 $PS
    use "$tt" 0510
done
strip_lamp 08 030E; conn 08
strip_lamp 0A 030E 0317 0314 031D 031E
# 0C SafePublicNfpa2, 0D PublicDouble, 10 PublicPADouble
band 0C 0 0 $PS
strip_lamp 0C 030E 0317 0314 031D 031E
for tt in 0D 10; do band "$tt" 0 0 $PS; band "$tt" - 1 $PS; done
strip_lamp 0D 030E 0317 0314 031D 031E
strip_lamp 10 030E 0317 031D 031E
strip_set 10 0318
# 0E EUCoriol2
band 0E 3 3 $STD; band 0E 4 4 $STD; conn 0E
# 11 Brava8: 5G, LTE-A, LTE-V (downlink shared), ESMR (copies), Cellular, EPCS, EAWS, WCS
band 11 -1 -1 $STD; band 11 0 0 $STD; band 11 1 - $STD
for s in 2 3 4 5; do band 11 "$s" "$s" $STD; done
conn 11
strip_set 11 0170 0309
# 12 Veltra: one band, its own columns, bias cells
band 12 0 0 att agc gain out outside status over osc
strip_set 12 0404 054B 054C 0450 0451 05A3 05A4 05A6 05A7 0309
# 13 DIFrequency: two channel tabs, the DIF State tab, the RF State tab
for base in 0x0200 0x0600; do
    for ((i = 0; i < 32; i++)); do
        for off in 0x00 0x20 0x40 0x60; do
            code=$(printf '%04X' $((base + off + i)))
            use 13 "$code"; settable "$code"
        done
        for off in 0x80 0xA0; do
            use 13 "$(printf '%04X' $((base + off + i)))"
        done
    done
    for off in 0xE0 0xE1 0xE2 0xE3 0xE4 0xE5 0xF0; do
        code=$(printf '%04X' $((base + off)))
        use 13 "$code"; settable "$code"
    done
    code=$(printf '%04X' $((base + 0xE6)))
    use 13 "$code"; lamp 13 "$code"
done
strip_set 13 02F1 02F2 02F3 02F4
use 13 02F5; use 13 02F6
band 13 0 0 att man agc status onoff over osc shut offset attoff
band 13 - 1 att man agc status onoff over osc shut offset attoff
strip_lamp 13 030E 0317 031D 031E
strip_set 13 0318
# Every type keeps its software version on the page (already listed above).

# Antenna position tool: outside signal strength per band.
for tt in 01 02 07 09; do for code in 0542 0562 0572 0582; do use "$tt" "$code"; done; done
use 03 0562; use 03 0572
for code in 0562 0572 0582; do use 04 "$code"; done
for code in 0542 0562 0572; do use 05 "$code"; done
for code in 0552 0562 0572; do use 06 "$code"; done
for tt in 08 0A; do for code in 0542 0552 0562; do use "$tt" "$code"; done; done

{
    echo "BEGIN;"
    echo "CREATE TABLE used(tt TEXT, code TEXT);"
    echo "CREATE TABLE settable(code TEXT);"
    echo "CREATE TABLE lamp(tt TEXT, code TEXT);"
    echo "CREATE TABLE page_type(tt TEXT);"
    sort -u "$tmp/used" | awk -F'|' '{printf "INSERT INTO used VALUES(%c%s%c,%c%s%c);\n",39,$1,39,39,$2,39}'
    sort -u "$tmp/settable" | awk '{printf "INSERT INTO settable VALUES(%c%s%c);\n",39,$1,39}'
    sort -u "$tmp/lamp" | awk -F'|' '{printf "INSERT INTO lamp VALUES(%c%s%c,%c%s%c);\n",39,$1,39,39,$2,39}'
    for tt in $ALL_TYPES; do echo "INSERT INTO page_type VALUES('$tt');"; done
    # Value bytes per data type where the type fixes them (L = bytes + 3).
    echo "CREATE TABLE type_len(type TEXT, len TEXT);"
    for t in 01 02 03 04 05 06 07 08 09 11 12 30 31; do echo "INSERT INTO type_len VALUES('$t','04');"; done
    for t in 14 16 17 18 27; do echo "INSERT INTO type_len VALUES('$t','05');"; done
    for t in 19 23 41 71; do echo "INSERT INTO type_len VALUES('$t','07');"; done
    echo "INSERT INTO type_len VALUES('42','0B');"
    echo "INSERT INTO type_len VALUES('22','0A');"
    echo "INSERT INTO type_len VALUES('24','09');"
    # Types whose length is free: raw (00), byte-reversed hex (10), string (21).
    echo "CREATE TABLE free_len(type TEXT);"
    for t in 00 10 21; do echo "INSERT INTO free_len VALUES('$t');"; done
    echo "CREATE TABLE listed(tt TEXT, code TEXT);"
    echo "COMMIT;"
} | sqlite3 -batch "$tmp/expect.db" || { echo "FAIL: cannot build the expectation tables" >&2; exit 1; }
{
    echo "ATTACH DATABASE '$tmp/expect.db' AS x;"
    # A type's display name for one equipment type, as the client extracts it.
    echo "CREATE TEMP VIEW type_name AS
          SELECT pt.tt AS tt, p.ParamCode AS code,
                 CASE WHEN instr(p.Name, pt.tt || '*') = 0 THEN NULL ELSE
                   (SELECT substr(r, instr(r, ':') + 1,
                                  CASE WHEN instr(r, ';&') > instr(r, ':') THEN instr(r, ';&') - instr(r, ':') - 1 ELSE 0 END)
                    FROM (SELECT trim(substr(p.Name, instr(p.Name, pt.tt || '*'))) AS r)) END AS name
          FROM ParamProperty p CROSS JOIN page_type pt;"
    echo "CREATE TEMP VIEW codename_part AS
          SELECT Code, KeyNum,
                 CASE WHEN instr(Name, '&') > 0 THEN trim(substr(Name, instr(Name, '&') + 1)) ELSE trim(Name) END AS name
          FROM CodeName;"
} >"$tmp/views.sql"

# ---------------------------------------------------------------------------
# Tables and columns
# ---------------------------------------------------------------------------
check_table() {
    local table=$1 cols
    shift
    cols=$(sql "SELECT group_concat(name || ':' || upper(type), ' ') FROM (SELECT name, type FROM pragma_table_info('$table') ORDER BY cid);")
    if [ "$cols" != "$*" ]; then
        fail "table $table: columns are '$cols', expected '$*'"
    fi
}
check_table NormalParam SetItem:TEXT SetValue:TEXT
check_table ParamProperty ParamCode:TEXT Flag:TEXT ParamType:TEXT ParamUnit:TEXT CanSet:TEXT Len:TEXT Name:TEXT
check_table MapCommFlag KeyNum:TEXT Name:TEXT
check_table ResponseFlag KeyNum:TEXT Name:TEXT
check_table UnitName Code:TEXT Name:TEXT
check_table ProportionalName Code:TEXT Name:TEXT
check_table CommError KeyNum:TEXT Name:TEXT
check_table CodeName Code:TEXT KeyNum:TEXT Name:TEXT
check_table EquipmentType KeyNum:TEXT Name:TEXT
check_table TypeParameterString EquipmentType:TEXT ListStr:TEXT
check_table ParameterHint ParameterCode:TEXT EquipmentType:TEXT ValueRange:TEXT HintContent:TEXT KeyNum:INTEGER
if [ "$failures" -gt 0 ]; then
    echo "dictionary check: $failures problem(s) in the table layout; further checks skipped" >&2
    exit 1
fi

# Stored values: text everywhere, an integer rule key.
text_query=""
for entry in NormalParam:SetItem,SetValue ParamProperty:ParamCode,Flag,ParamType,ParamUnit,CanSet,Len,Name \
    MapCommFlag:KeyNum,Name ResponseFlag:KeyNum,Name UnitName:Code,Name ProportionalName:Code,Name \
    CommError:KeyNum,Name CodeName:Code,KeyNum,Name EquipmentType:KeyNum,Name \
    TypeParameterString:EquipmentType,ListStr ParameterHint:ParameterCode,EquipmentType,ValueRange,HintContent; do
    table=${entry%%:*}
    IFS=, read -ra columns <<<"${entry#*:}"
    for col in "${columns[@]}"; do
        [ -n "$text_query" ] && text_query+=" UNION ALL "
        text_query+="SELECT '$table.$col row ' || rowid || ': ' || quote($col) FROM $table WHERE typeof($col) <> 'text'"
    done
done
none_expected "value not stored as text" "$text_query;"
none_expected "ParameterHint.KeyNum must be an integer" \
    "SELECT rowid || ': ' || quote(KeyNum) FROM ParameterHint WHERE typeof(KeyNum) <> 'integer';"

# ---------------------------------------------------------------------------
# Keys the loader rejects when repeated
# ---------------------------------------------------------------------------
for kc in ParamProperty.ParamCode MapCommFlag.KeyNum ResponseFlag.KeyNum UnitName.Code \
    ProportionalName.Code CommError.KeyNum TypeParameterString.EquipmentType; do
    none_expected "duplicate key in $kc" \
        "SELECT ${kc#*.} || ' (' || count(*) || ' rows)' FROM ${kc%.*} GROUP BY ${kc#*.} HAVING count(*) > 1;"
done
none_expected "duplicate enumeration number" \
    "SELECT Code || ' #' || KeyNum FROM CodeName GROUP BY Code, KeyNum HAVING count(*) > 1;"
none_expected "duplicate enumeration name" \
    "SELECT Code || ' ' || name FROM codename_part GROUP BY Code, name HAVING count(*) > 1;"
none_expected "duplicate equipment type" \
    "SELECT KeyNum FROM EquipmentType GROUP BY KeyNum HAVING count(*) > 1;"

# ---------------------------------------------------------------------------
# Settings
# ---------------------------------------------------------------------------
setting() { sql "SELECT SetValue FROM NormalParam WHERE SetItem = '$1';"; }
for item in SoftWareVerNumber ServerPortStr CanvasSelect LogoPosition; do
    n=$(sql "SELECT count(*) FROM NormalParam WHERE SetItem = '$item';")
    [ "$n" = 1 ] || fail "NormalParam: $item occurs $n times, expected once"
done
[ -n "$(setting SoftWareVerNumber)" ] || fail "NormalParam: SoftWareVerNumber is empty"
grep -Eq '^[0-9]+$' <<<"$(setting CanvasSelect)" || fail "NormalParam: CanvasSelect '$(setting CanvasSelect)' is not an integer"
grep -Eq '^[0-9]+ [0-9]+ [0-9]+ [0-9]+$' <<<"$(setting LogoPosition)" ||
    fail "NormalParam: LogoPosition '$(setting LogoPosition)' is not 'width height top left'"
ports=$(setting ServerPortStr)
if grep -Eq '^[0-9]+(;[0-9]+)*$' <<<"$ports"; then
    IFS=';' read -ra plist <<<"$ports"
    for p in "${plist[@]}"; do
        { [ "$p" -ge 1 ] && [ "$p" -le 65535 ]; } || fail "NormalParam: server port $p out of range"
    done
else
    fail "NormalParam: ServerPortStr '$ports' is not a ';'-separated port list (no empty items)"
fi

# ---------------------------------------------------------------------------
# ParamProperty fields
# ---------------------------------------------------------------------------
sql "SELECT ParamCode, Flag, ParamType, ParamUnit, CanSet, Len FROM ParamProperty;" >"$tmp/pp"
awk -F'|' '
    $1 !~ /^0[0-9A-F][0-9A-F][0-9A-F]$/ { print "code " $1 ": not four upper-case hex digits starting with 0" }
    $2 !~ /^[0-6]$/                     { print "code " $1 ": Flag " $2 " is not a history group 0-6" }
    $3 !~ /^[0-9A-F][0-9A-F]$/          { print "code " $1 ": ParamType " $3 " is not two hex digits" }
    $4 !~ /^[0-9A-F][0-9A-F]$/          { print "code " $1 ": ParamUnit " $4 " is not two hex digits" }
    $5 != "00" && $5 != "01"            { print "code " $1 ": CanSet " $5 " is neither 00 nor 01" }
    $6 !~ /^[0-9A-F][0-9A-F]$/          { print "code " $1 ": Len " $6 " is not two hex digits" }
' "$tmp/pp" >"$tmp/ppfail"
while IFS= read -r line; do fail "ParamProperty $line"; done <"$tmp/ppfail"

none_expected "ParamProperty type unknown to the value conversions" \
    "SELECT ParamCode || ' type ' || ParamType FROM ParamProperty
     WHERE ParamType NOT IN (SELECT type FROM type_len UNION SELECT type FROM free_len);"
none_expected "ParamProperty Len does not fit the data type" \
    "SELECT p.ParamCode || ' type ' || p.ParamType || ' Len ' || p.Len || ', expected ' || t.len
     FROM ParamProperty p JOIN type_len t ON t.type = p.ParamType WHERE p.Len <> t.len;"
# A query placeholder holds at most 55 zero value bytes; a value needs at least one byte.
none_expected "ParamProperty Len outside 04..3A" \
    "SELECT ParamCode || ' Len ' || Len FROM ParamProperty WHERE Len < '04' OR Len > '3A';"
none_expected "unit code without a UnitName row" \
    "SELECT ParamCode || ' unit ' || ParamUnit FROM ParamProperty
     WHERE ParamUnit <> '00' AND ParamUnit NOT IN (SELECT Code FROM UnitName);"
none_expected "scaling unit code without a numeric ProportionalName row" \
    "SELECT ParamCode || ' unit ' || ParamUnit FROM ParamProperty
     WHERE ParamUnit > '60' AND ParamUnit NOT IN
       (SELECT Code FROM ProportionalName WHERE Name GLOB '[0-9]*' AND Name NOT GLOB '*[^0-9.]*');"
none_expected "ProportionalName row for a code that does not scale" \
    "SELECT Code FROM ProportionalName WHERE Code <= '60' OR Code GLOB '*[^0-9A-F]*' OR length(Code) <> 2;"
none_expected "UnitName code is not two hex digits" \
    "SELECT Code FROM UnitName WHERE length(Code) <> 2 OR Code GLOB '*[^0-9A-F]*';"
none_expected "scaled value with a type that has no number to scale" \
    "SELECT ParamCode || ' type ' || ParamType FROM ParamProperty
     WHERE ParamUnit > '60' AND ParamType NOT IN ('10','11','12','14','16','17','18','19','27','41','42','71');"

# ---------------------------------------------------------------------------
# Name segments: TT*Model:Display name;& ...
# ---------------------------------------------------------------------------
sql "SELECT ParamCode || '|' || Name FROM ParamProperty;" >"$tmp/names"
sql "SELECT printf('%02X', CAST(KeyNum AS INTEGER)) || '|' ||
            CASE WHEN instr(Name, '&') > 0 THEN trim(substr(Name, instr(Name, '&') + 1)) ELSE trim(Name) END
     FROM EquipmentType;" >"$tmp/models"
awk -F'|' -v models="$tmp/models" '
    BEGIN { while ((getline l < models) > 0) { split(l, a, "|"); model[a[1]] = a[2] } }
    {
        code = $1; rest = substr($0, length(code) + 2)
        # The loader refuses a malformed Name; what is left is its agreement
        # with the equipment-type table.
        n = split(rest, seg, ";&")
        for (i = 1; i < n; i++) {
            tt = substr(seg[i], 1, 2); body = substr(seg[i], 4)
            m = substr(body, 1, index(body, ":") - 1); disp = substr(body, index(body, ":") + 1)
            if (!(tt in model)) print "code " code ": segment for unknown equipment type " tt
            else if (m != model[tt]) print "code " code ": segment " tt " names model \"" m "\", the type is \"" model[tt] "\""
        }
    }' "$tmp/names" >"$tmp/namefail"
while IFS= read -r line; do fail "ParamProperty $line"; done <"$tmp/namefail"
none_expected "two codes share a display name within one equipment type" \
    "SELECT tt || ' \"' || name || '\": ' || group_concat(code, ' ') FROM type_name
     WHERE name IS NOT NULL GROUP BY tt, name HAVING count(*) > 1;"

# ---------------------------------------------------------------------------
# Coverage: every code in use has a name for each type that uses it
# ---------------------------------------------------------------------------
none_expected "code used but missing from ParamProperty" \
    "SELECT DISTINCT code FROM used WHERE code NOT IN (SELECT ParamCode FROM ParamProperty) ORDER BY code;"
none_expected "code has no display name for an equipment type that uses it" \
    "SELECT u.code || ' for type ' || u.tt FROM used u JOIN type_name n ON n.tt = u.tt AND n.code = u.code
     WHERE n.name IS NULL OR n.name = '' ORDER BY u.code, u.tt;"
none_expected "settable code not marked CanSet 01" \
    "SELECT DISTINCT s.code FROM settable s JOIN ParamProperty p ON p.ParamCode = s.code WHERE p.CanSet <> '01';"
none_expected "code marked CanSet 01 that nothing sets" \
    "SELECT ParamCode FROM ParamProperty WHERE CanSet = '01' AND ParamCode NOT IN (SELECT code FROM settable);"

# ---------------------------------------------------------------------------
# Objects of the client's fixed frames and tool data units
# ---------------------------------------------------------------------------
expect_prop() { # code, type (or *), len
    local got
    got=$(sql "SELECT ParamType || ' ' || Len FROM ParamProperty WHERE ParamCode = '$1';")
    if [ -z "$got" ]; then fail "code $1 missing"; return; fi
    if [ "$2" != "*" ] && [ "${got% *}" != "$2" ]; then fail "code $1: type ${got% *}, expected $2"; fi
    if [ "${got#* }" != "$3" ]; then fail "code $1: Len ${got#* }, expected $3"; fi
}
# equipment-property query: type number, ID code text, site number as hex text, equipment number
expect_prop 0003 12 04
expect_prop 0022 21 1B
expect_prop 0101 10 07
expect_prop 0102 12 04
# identity query of the edit window
expect_prop 000A 21 17
expect_prop 0030 21 17
expect_prop 0137 24 09
# network properties of the add-booster window
for c in 0130 0133 0135 0136; do expect_prop "$c" 23 07; done
expect_prop 0131 16 05
expect_prop 0134 16 05
expect_prop 0138 '*' 04
expect_prop 0139 '*' 04
expect_prop 013A 21 35
# reboot and restore defaults
expect_prop 0180 '*' 04
expect_prop 0181 '*' 04
# the antenna tool queries one value byte per band and compares whole dBm numbers
none_expected "antenna tool code must be a one-byte signed whole number without scale" \
    "SELECT ParamCode || ' type ' || ParamType || ' unit ' || ParamUnit || ' Len ' || Len FROM ParamProperty
     WHERE ParamCode IN ('0542','0552','0562','0572','0582')
       AND (ParamType <> '11' OR Len <> '04' OR ParamUnit > '60');"
# the VoLTE check box shows checked for the display text 1 and sends 1 or 0
expect_prop 0170 12 04

# ---------------------------------------------------------------------------
# Enumerations
# ---------------------------------------------------------------------------
none_expected "type 31 code without enumeration rows" \
    "SELECT ParamCode FROM ParamProperty WHERE ParamType = '31' AND ParamCode NOT IN (SELECT Code FROM CodeName);"
none_expected "enumeration rows for a code that is not type 31" \
    "SELECT DISTINCT Code FROM CodeName WHERE Code NOT IN (SELECT ParamCode FROM ParamProperty WHERE ParamType = '31');"
none_expected "enumeration number is not a decimal byte value" \
    "SELECT Code || ' ' || quote(KeyNum) FROM CodeName
     WHERE KeyNum = '' OR KeyNum GLOB '*[^0-9]*' OR CAST(KeyNum AS INTEGER) > 255;"
none_expected "enumeration name empty" "SELECT Code || ' #' || KeyNum FROM codename_part WHERE name = '';"

# the names a list must offer, exactly, in any order
enum_is() { # code, names separated by '|'
    local got want
    got=$(sql "SELECT name FROM codename_part WHERE Code = '$1' ORDER BY name;" | paste -sd'|' -)
    want=$(tr '|' '\n' <<<"$2" | LC_ALL=C sort | paste -sd'|' -)
    got=$(tr '|' '\n' <<<"$got" | LC_ALL=C sort | paste -sd'|' -)
    [ "$got" = "$want" ] || fail "enumeration of $1 is '$got', expected '$want'"
}
# every ON/OFF combo: band on/off, channel switches, power supply
none_expected "ON/OFF combo must be type 31 listing exactly OFF and ON (or type 01)" \
    "SELECT c.code || ' type ' || p.ParamType || ' names ' ||
            coalesce((SELECT group_concat(name, '|') FROM (SELECT name FROM codename_part WHERE Code = c.code ORDER BY name)), '')
     FROM (SELECT DISTINCT code FROM used WHERE
             (code BETWEEN '0400' AND '041F' AND code <> '0404') OR code BETWEEN '0220' AND '023F'
             OR code BETWEEN '0620' AND '063F' OR code IN ('02F2', '0318')) c
     JOIN ParamProperty p ON p.ParamCode = c.code
     WHERE NOT (p.ParamType = '01' OR (p.ParamType = '31' AND
             (SELECT group_concat(name, '|') FROM (SELECT name FROM codename_part WHERE Code = c.code ORDER BY name)) = 'OFF|ON'));"
enum_is 0404 "Uplink On|Downlink On|Off|Auto"
enum_is 06F0 "12.5K|25K|75K"
enum_is 02F0 "12.5K|25K|75K|10M"
n=$(sql "SELECT count(*) FROM CodeName WHERE Code = '0309';")
[ "$n" = 7 ] || fail "enumeration of 0309 has $n entries, expected 7"
first=$(sql "SELECT name FROM codename_part WHERE Code = '0309' ORDER BY rowid LIMIT 2;" | paste -sd'|' -)
[ "$first" = "SW default|SIM ICCID" ] || fail "enumeration of 0309 starts '$first', expected 'SW default|SIM ICCID'"

# ---------------------------------------------------------------------------
# Equipment types and their alarm code lists
# ---------------------------------------------------------------------------
got=$(sql "SELECT KeyNum FROM EquipmentType ORDER BY rowid;" | paste -sd' ' -)
[ "$got" = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19" ] ||
    fail "EquipmentType keys are '$got', expected 1 to 19 in order"
none_expected "equipment type name empty or repeated" \
    "SELECT KeyNum || ' ' || n FROM (SELECT KeyNum, CASE WHEN instr(Name, '&') > 0 THEN trim(substr(Name, instr(Name, '&') + 1)) ELSE trim(Name) END AS n FROM EquipmentType)
     WHERE n = '' OR n IN (SELECT CASE WHEN instr(Name, '&') > 0 THEN trim(substr(Name, instr(Name, '&') + 1)) ELSE trim(Name) END FROM EquipmentType GROUP BY 1 HAVING count(*) > 1);"

got=$(sql "SELECT EquipmentType FROM TypeParameterString ORDER BY EquipmentType;" | paste -sd' ' -)
[ "$got" = "$ALL_TYPES" ] || fail "TypeParameterString keys are '$got', expected '$ALL_TYPES'"
sql "SELECT EquipmentType || '|' || ListStr FROM TypeParameterString;" >"$tmp/tps"
: >"$tmp/tps_codes"
while IFS='|' read -r tt list; do
    if ! grep -Eq '^([0-9A-F]{4}:)+$' <<<"$list"; then
        fail "TypeParameterString $tt: ListStr is not a series of CODE: units"
        continue
    fi
    [ ${#list} -le 430 ] || fail "TypeParameterString $tt: $(( ${#list} / 5 )) codes, at most 86 fit"
    tr ':' '\n' <<<"$list" | grep -v '^$' | awk -v tt="$tt" '{print tt "|" $0}' >>"$tmp/tps_codes"
done <"$tmp/tps"
{
    echo "BEGIN;"
    awk -F'|' '{printf "INSERT INTO listed VALUES(%c%s%c,%c%s%c);\n",39,$1,39,39,$2,39}' "$tmp/tps_codes"
    echo "COMMIT;"
} | sqlite3 -batch "$tmp/expect.db" || fail "cannot record the alarm lists"
none_expected "alarm list repeats a code" \
    "SELECT tt || ' ' || code FROM listed GROUP BY tt, code HAVING count(*) > 1;"
none_expected "alarm list code is not an alarm lamp of that type's page" \
    "SELECT tt || ' ' || code FROM listed EXCEPT SELECT tt || ' ' || code FROM lamp;"
none_expected "alarm lamp of a page missing from that type's alarm list" \
    "SELECT tt || ' ' || code FROM lamp EXCEPT SELECT tt || ' ' || code FROM listed;"
none_expected "alarm code without a type that gives an alert level (01-09)" \
    "SELECT DISTINCT l.code || ' type ' || p.ParamType FROM listed l JOIN ParamProperty p ON p.ParamCode = l.code
     WHERE p.ParamType NOT IN ('01','02','03','04','05','06','07','08','09');"

# ---------------------------------------------------------------------------
# Flag, response and error names
# ---------------------------------------------------------------------------
for k in 01 02 03; do
    n=$(sql "SELECT count(*) FROM MapCommFlag WHERE KeyNum = '$k';")
    [ "$n" = 1 ] || fail "MapCommFlag has no row for command flag $k"
done
none_expected "MapCommFlag key is not two hex digits" \
    "SELECT KeyNum FROM MapCommFlag WHERE length(KeyNum) <> 2 OR KeyNum GLOB '*[^0-9A-F]*';"
n=$(sql "SELECT count(*) FROM ResponseFlag WHERE KeyNum = '00';")
[ "$n" = 1 ] || fail "ResponseFlag has no row for success (00)"
none_expected "ResponseFlag key is not two hex digits" \
    "SELECT KeyNum FROM ResponseFlag WHERE length(KeyNum) <> 2 OR KeyNum GLOB '*[^0-9A-F]*';"
none_expected "CommError key is not one error digit 1-F" \
    "SELECT KeyNum FROM CommError WHERE length(KeyNum) <> 1 OR KeyNum GLOB '[^1-9A-F]';"
for t in MapCommFlag ResponseFlag CommError UnitName; do
    none_expected "$t name empty" \
        "SELECT rowid FROM $t WHERE (CASE WHEN instr(Name, '&') > 0 THEN trim(substr(Name, instr(Name, '&') + 1)) ELSE trim(Name) END) = '';"
done

# ---------------------------------------------------------------------------
# Value-range rules
# ---------------------------------------------------------------------------
sql "SELECT rowid || '|' || ParameterCode || '|' || EquipmentType || '|' || ValueRange || '|' || HintContent || '|' || KeyNum FROM ParameterHint;" >"$tmp/hints"
sql "SELECT ParamCode FROM ParamProperty WHERE CanSet = '01';" >"$tmp/setcodes"
sql "SELECT code || '|' || tt FROM type_name WHERE name IS NOT NULL AND name <> '';" >"$tmp/typenames"
awk -F'|' -v setcodes="$tmp/setcodes" -v typenames="$tmp/typenames" '
    function hex4(n) { return sprintf("%04X", n) }
    function hexval(s,   i, v, d) {
        v = 0
        for (i = 1; i <= length(s); i++) { d = index("0123456789ABCDEF", substr(s, i, 1)); if (!d) return -1; v = v * 16 + d - 1 }
        return v
    }
    BEGIN {
        while ((getline l < setcodes) > 0) settable[l] = 1
        while ((getline l < typenames) > 0) { split(l, a, "|"); named[a[1] "|" sprintf("%d", hexval(a[2]))] = 1 }
    }
    {
        row = $1; codes = $2; et = $3; vr = $4; hint = $5; key = $6
        if (key != 1) next
        # The loader refuses a malformed code list, type or value range; what
        # is left is how the rule agrees with the parameters.
        if (hint == "") print "rule " row ": empty HintContent"
        # expand the runs the way the loader does
        n = split(codes, part, ";"); list = ""
        for (i = 1; i < n; i++) {
            if (index(part[i], "-")) {
                lo = hexval(substr(part[i], 1, 4)); hi = hexval(substr(part[i], 6, 4))
                for (c = lo; c <= hi; c++) list = list hex4(c) ";"
            } else list = list part[i] ";"
        }
        m = split(list, code, ";")
        for (i = 1; i < m; i++) {
            if (!(code[i] in settable)) print "rule " row ": code " code[i] " is not a settable code"
            else if (et != 0 && !((code[i] "|" et) in named)) print "rule " row ": code " code[i] " has no name for equipment type " et
        }
    }' "$tmp/hints" >"$tmp/hintfail"
while IFS= read -r line; do fail "ParameterHint $line"; done <"$tmp/hintfail"

if [ "$failures" -gt 0 ]; then
    echo "dictionary check: $failures problem(s) in $db" >&2
    exit 1
fi
echo "dictionary check: $db passed"
