#!/usr/bin/env python3
"""Writes the legacy dictionary fixture: an Access 97 (Jet 3) file holding a
part of the bundled dictionary, as a site that ran the older client has it.

No package of the registries we reach writes Access files (mdbtools and the
npm packages only read them), so this script writes the few structures a Jet 3
reader needs: the database page, MSysObjects, one table definition per table,
data pages, and long-value pages for the memo columns. Texts are Windows-1252,
as on the sites' machines.

    python3 scripts/make-legacy-mdb.py build/LocalData.mdb tests/cli/data/legacy-LocalData.mdb

Run once; the output is committed. Check it with `mdb-tables` and `mdb-export`.
"""
import sqlite3
import struct
import sys

PAGE = 2048
ENCODING = "cp1252"
TEXT, MEMO, LONG, INT, OLE = 0x0A, 0x0C, 0x04, 0x03, 0x0B
FIXED_SIZE = {LONG: 4, INT: 2}

# The tables the client reads, with the type of each column. Memo columns
# hold the long texts (a Jet 3 text column holds 255 bytes at most).
TABLES = [
    ("NormalParam", [("SetItem", TEXT), ("SetValue", TEXT)]),
    ("ParamProperty", [("ParamCode", TEXT), ("Flag", TEXT), ("ParamType", TEXT), ("ParamUnit", TEXT),
                       ("CanSet", TEXT), ("Len", TEXT), ("Name", MEMO)]),
    ("MapCommFlag", [("KeyNum", TEXT), ("Name", TEXT)]),
    ("ResponseFlag", [("KeyNum", TEXT), ("Name", TEXT)]),
    ("UnitName", [("Code", TEXT), ("Name", TEXT)]),
    ("ProportionalName", [("Code", TEXT), ("Name", TEXT)]),
    ("CommError", [("KeyNum", TEXT), ("Name", TEXT)]),
    ("CodeName", [("Code", TEXT), ("KeyNum", TEXT), ("Name", TEXT)]),
    ("EquipmentType", [("KeyNum", TEXT), ("Name", TEXT)]),
    ("TypeParameterString", [("EquipmentType", TEXT), ("ListStr", MEMO)]),
    ("ParameterHint", [("ParameterCode", TEXT), ("EquipmentType", TEXT), ("ValueRange", TEXT),
                       ("HintContent", TEXT), ("KeyNum", LONG)]),
]
CODES = 60  # parameter codes taken over, in table order


def encodable(row):
    try:
        for v in row:
            if isinstance(v, str):
                v.encode(ENCODING)
        return True
    except UnicodeEncodeError:
        return False


def pick_rows(db):
    """The fixture's rows: every small table whole (rows a Windows-1252 file
    cannot hold left out), the first CODES parameter codes and those of the
    first three value-range rules, with their names and hints."""
    rows = {}
    for name, cols in TABLES:
        sql = "select %s from %s" % (", ".join(c for c, _ in cols), name)
        rows[name] = [r for r in db.execute(sql) if encodable(r)]
    codes = [r[0] for r in rows["ParamProperty"]][:CODES]
    # A parameter shown in degrees Celsius, so a text outside ASCII is read back.
    celsius = [r[0] for r in rows["ParamProperty"] if r[3] == "0A"]
    if celsius and celsius[0] not in codes:
        codes.append(celsius[0])
    # The first value-range rules the client checks (KeyNum 1), with their codes.
    rules = [r for r in rows["ParameterHint"] if r[4] == 1][:3]
    for r in rules:
        codes += [c for c in r[0].split(";") if c and "-" not in c and c not in codes]
    keep = set(codes)
    rows["ParamProperty"] = [r for r in rows["ParamProperty"] if r[0] in keep]
    rows["CodeName"] = [r for r in rows["CodeName"] if r[0] in keep]
    rows["ParameterHint"] = [r for r in rows["ParameterHint"]
                             if keep.intersection(c for c in r[0].split(";") if c)]
    return rows


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray(data)
    i = j = 0
    for n in range(len(out)):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out[n] ^= s[(s[i] + s[j]) & 0xFF]
    return bytes(out)


class File:
    def __init__(self):
        self.pages = []

    def new_page(self):
        self.pages.append(bytearray(PAGE))
        return len(self.pages) - 1


def database_page():
    page = bytearray(PAGE)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:20] = b"Standard Jet DB\x00"
    page[0x14] = 0  # Jet 3
    plain = bytearray(126)
    struct.pack_into("<H", plain, 0x3A - 0x18, 0x409)   # sort order: General
    struct.pack_into("<H", plain, 0x3C - 0x18, 1252)    # code page
    struct.pack_into("<I", plain, 0x3E - 0x18, 0)       # no encryption key
    page[0x18:0x18 + 126] = rc4(struct.pack("<I", 0x6B39DAC7), bytes(plain))
    return page


def fill_rows(f, marker, rows, first_page=None):
    """Places rows on pages of type 1 headed by `marker` (a table definition
    page number, or b'LVAL'), starting on `first_page` or a new one; returns
    each row's (page, number)."""
    where = []
    page_no, used, offsets = first_page, 0, []

    def close():
        if page_no is None:
            return
        p = f.pages[page_no]
        p[0], p[1] = 0x01, 0x01
        p[4:8] = marker if isinstance(marker, bytes) else struct.pack("<I", marker)
        struct.pack_into("<H", p, 8, len(offsets))
        for n, off in enumerate(offsets):
            struct.pack_into("<H", p, 10 + 2 * n, off)
        struct.pack_into("<H", p, 2, PAGE - 10 - 2 * len(offsets) - used)

    for row in rows:
        if page_no is None or 10 + 2 * (len(offsets) + 1) + used + len(row) > PAGE:
            close()
            page_no, used, offsets = f.new_page(), 0, []
        used += len(row)
        start = PAGE - used
        f.pages[page_no][start:start + len(row)] = row
        offsets.append(start)
        where.append((page_no, len(offsets) - 1))
    close()
    return where


def layout(cols):
    """Fixed offsets and variable numbers of the columns, in column order."""
    fixed_off, var_no, out = 0, 0, []
    for name, kind in cols:
        if kind in FIXED_SIZE:
            out.append((name, kind, fixed_off, 0))
            fixed_off += FIXED_SIZE[kind]
        else:
            out.append((name, kind, 0, var_no))
            var_no += 1
    return out, fixed_off, var_no


def encode_row(cols, values, memo_at):
    cols, fixed_len, var_count = layout(cols)
    fixed = bytearray(fixed_len)
    var_data, var_offsets = bytearray(), []
    present = 0
    for n, ((name, kind, off, _), v) in enumerate(zip(cols, values)):
        if v is not None:
            present |= 1 << n
        if kind in FIXED_SIZE:
            if v is not None:
                struct.pack_into("<i" if kind == LONG else "<h", fixed, off, int(v))
            continue
        var_offsets.append(1 + fixed_len + len(var_data))
        if v is None:
            continue
        data = v.encode(ENCODING) if isinstance(v, str) else bytes(v)
        if kind == MEMO and data:
            page, row = memo_at(data)
            data = struct.pack("<III", len(data) | 0x40000000, (page << 8) | row, 0)
        var_data += data
    body = bytes([len(cols)]) + fixed + var_data
    eod = len(body)
    mask = present.to_bytes((len(cols) + 7) // 8, "little")
    tail = bytes([eod]) + bytes(reversed(var_offsets)) + bytes([var_count]) + mask
    row = body + tail
    # One-byte offsets: a longer row would need a jump table.
    if len(row) > 256:
        raise SystemExit("row too long for a Jet 3 row without jump table: %r" % (values,))
    return row


def table_definition(f, page_no, cols, num_rows, usage_map, system=False):
    cols_l, _, var_count = layout(cols)
    p = f.pages[page_no]
    p[0], p[1] = 0x02, 0x01
    p[2:4] = b"VC"
    struct.pack_into("<I", p, 12, num_rows)
    p[20] = 0x53 if system else 0x4E
    struct.pack_into("<HHH", p, 21, len(cols), var_count, len(cols))
    struct.pack_into("<II", p, 27, 0, 0)
    struct.pack_into("<II", p, 35, usage_map, usage_map)
    pos = 43
    for n, (name, kind, off, var_no) in enumerate(cols_l):
        e = bytearray(18)
        e[0] = kind
        struct.pack_into("<HHH", e, 1, n, var_no, n)
        struct.pack_into("<HH", e, 7, 0x409, 1252 if kind in (TEXT, MEMO) else 0)
        e[13] = (0x01 if kind in FIXED_SIZE else 0) | 0x02
        struct.pack_into("<HH", e, 14, off, 255 if kind == TEXT else FIXED_SIZE.get(kind, 0))
        p[pos:pos + 18] = e
        pos += 18
    for name, _ in cols:
        b = name.encode(ENCODING)
        p[pos] = len(b)
        p[pos + 1:pos + 1 + len(b)] = b
        pos += 1 + len(b)
    struct.pack_into("<H", p, pos, 0xFFFF)
    pos += 2
    struct.pack_into("<I", p, 8, pos - 8)


MSYS = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT), ("Flags", LONG), ("LvProp", OLE)]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
    rows = pick_rows(db)
    f = File()
    f.pages.append(database_page())
    maps_page = f.new_page()     # 1: the usage maps, one row per table
    msys_tdef = f.new_page()     # 2: MSysObjects, where readers look first
    tdefs = {name: f.new_page() for name, _ in TABLES}

    memo_texts = []
    def memo_at(data):
        memo_texts.append(data)
        return (0, 0)  # placed below, before the rows are encoded for real
    # Encode once to learn the memo texts, place them, then encode for real.
    for name, cols in TABLES:
        for r in rows[name]:
            encode_row(cols, r, memo_at)
    memo_where = fill_rows(f, b"LVAL", memo_texts)
    seq = iter(memo_where)

    data_pages = {}
    for name, cols in TABLES:
        encoded = [encode_row(cols, r, lambda data: next(seq)) for r in rows[name]]
        where = fill_rows(f, tdefs[name], encoded)
        data_pages[name] = sorted({p for p, _ in where})

    catalog = [(tdefs[name], 0x0F000001, name, 1, 0, None) for name, _ in TABLES]
    catalog.insert(0, (msys_tdef, 0x0F000001, "MSysObjects", 1, 0x80000002 - (1 << 32), None))
    msys_where = fill_rows(f, msys_tdef, [encode_row(MSYS, r, None) for r in catalog])
    data_pages["MSysObjects"] = sorted({p for p, _ in msys_where})

    # Usage maps of type 0: the first page, then one bit per page.
    order = ["MSysObjects"] + [name for name, _ in TABLES]
    maps = []
    for name in order:
        bits = bytearray(PAGE // 16 - 5)
        for p in data_pages[name]:
            bits[p // 8] |= 1 << (p % 8)
        maps.append(b"\x00" + struct.pack("<I", 0) + bytes(bits))
    map_where = fill_rows(f, 0, maps, maps_page)
    assert all(p == maps_page for p, _ in map_where)
    map_of = {name: (maps_page << 8) | r for name, (_, r) in zip(order, map_where)}

    table_definition(f, msys_tdef, MSYS, len(catalog), map_of["MSysObjects"], system=True)
    for name, cols in TABLES:
        table_definition(f, tdefs[name], cols, len(rows[name]), map_of[name])

    with open(sys.argv[2], "wb") as out:
        for p in f.pages:
            out.write(bytes(p))


if __name__ == "__main__":
    main()
