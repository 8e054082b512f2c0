"""Reads .DBF files with dbfread's default settings and prints what it reads,
for the reader test to compare with the data file:

    FILE <path>
    COUNT <record count in the header> <records read>
    FIELDS <name> <name> ...
    one line per record, a cell per field separated by tabs:
      s:<hex of the text, encoded back to code page 437>
      i:<integer>   f:<float>   n:  (an empty value)

Run with Debian's interpreter (/usr/bin/python3), which sees python3-dbfread.
"""
import sys

from dbfread import DBF


def cell(value):
    if value is None:
        return 'n:'
    if isinstance(value, str):
        return 's:' + value.encode('cp437').hex()
    if isinstance(value, int):
        return 'i:%d' % value
    return 'f:%r' % value


for path in sys.argv[1:]:
    table = DBF(path)
    records = list(table)
    print('FILE', path)
    print('COUNT', table.header.numrecords, len(records))
    print('FIELDS', ' '.join(table.field_names))
    for record in records:
        print('\t'.join(cell(value) for value in record.values()))
