#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

Small files only: valid tables as the local driver and the engine write
them, and cut or damaged variants of them; field lists; command lines.
Run it again after changing a seed; the files it writes are kept in the
repository.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def descriptor(name, letter, width, decimals=0):
    raw = name.encode().ljust(11, b"\0")
    return raw + letter.encode() + bytes(4) + bytes([width & 0xFF, decimals or (width >> 8)]) + bytes(14)


def table(fields, records, count=None, version=0x03, tail=b""):
    """A DBF file: header, descriptors, 0x0D 0x00, records, then tail."""
    header_length = 32 + 32 * len(fields) + 2
    record_length = 1 + sum(f[2] for f in fields)
    header = struct.pack("<BBBBIHH", version, 121, 3, 14,
                         len(records) if count is None else count,
                         header_length, record_length).ljust(32, b"\0")
    body = b"".join(descriptor(*f) for f in fields) + b"\x0d\x00"
    for r in records:
        assert len(r) == record_length, r
    return header + body + b"".join(records) + tail


TEST_FIELDS = [("CODIGO", "C", 3), ("DESCRICAO", "C", 30)]


def filled(n):
    code = b"%03d" % n
    return b" " + code * 11


def dbf_seeds():
    new = table(TEST_FIELDS, [], tail=b"\x1a")
    assert len(new) == 99
    two = table(TEST_FIELDS, [filled(1), filled(2)])
    kinds = table([("NAME", "C", 5), ("PRICE", "N", 7, 2), ("PAID", "L", 1), ("DAY", "D", 8)],
                  [b" " + b"Alpha" + b"  12.50" + b"T" + b"20210314",
                   b"*" + b"Beta " + b"   -1.2" + b"F" + b"        ",
                   b" " + b"Gamma" + b"***.***" + b"?" + b"00000000"])
    return {
        "new_table.dbf": new,
        "two_records.dbf": two,
        "deleted_and_eof.dbf": table(TEST_FIELDS, [b"*" + filled(1)[1:], filled(2)], tail=b"\x1a"),
        "count_too_high.dbf": table(TEST_FIELDS, [filled(1)], count=999),
        "half_record.dbf": two[:-17],
        "short_header.dbf": new[:20],
        "short_descriptors.dbf": new[:60],
        "no_terminator.dbf": new[:96],
        "four_kinds.dbf": kinds,
        "wide_char.dbf": table([("MEMOTEXT", "C", 300)], [b" " + b"w" * 300]),
        "text.dbf": b"this is a text file, not a table\r\n",
        "empty.dbf": b"",
    }


FIELD_LISTS = {
    "program.txt": b"CODIGO,C,3,0;DESCRICAO,C,30,0;",
    "kinds.txt": b"NAME,C,10,0;PRICE,N,8,2;PAID,L;DAY,D;",
    "blanks.txt": b" code , c , 3 ; text,C,65000",
    "unknown_type.txt": b"A,Int;B,Double;C,Money,8,4;",
    "bad_pieces.txt": b"1BAD,C,3;;X,C;Y,N,40,2;Z,C,70000;",
    "repeated.txt": b"A,C,1;a,C,1;",
}


COMMAND_LINES = {
    "plain.txt": b"alpha beta  gamma",
    "switches.txt": b"//ui:auto //ui:script=x.txt arg",
    "quotes.txt": b'"one two" th"ree four"five "" "',
    "unclosed.txt": b'a "b c',
    "many.txt": b"x " * 140,
}


def write(target, files):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    write("fuzz_dbf_open", dbf_seeds())
    write("fuzz_engine_open", dbf_seeds())
    write("fuzz_engine_field_list", FIELD_LISTS)
    write("fuzz_command_line", COMMAND_LINES)


if __name__ == "__main__":
    main()
