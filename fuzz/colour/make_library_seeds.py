#!/usr/bin/env python3
"""Writes the seed inputs of the spot-colour library fuzz target into
fuzz/corpus/color_library/: library files (locked with affixes, empty, counts
beyond the data or negative, texts longer than their slots, no magic) and
exchange texts (complete, with empty fields, too few fields, long lines).
Run it again after changing a seed here."""
import struct

from make_seeds import write

UNSET = 0x7FFF


def s16(v): return struct.pack('>h', v)


def slot(text, width, length=None):
    data = text.encode('latin-1')
    n = len(data) if length is None else length
    return bytes([n]) + data + bytes(width - 1 - len(data))


def header(count, locked=1, prefix1='PANTONE ', suffix1=' C', texts=('Lib', 'PMS ', '', ' CV', 'Coated', 'Notice'),
           magic=b'\x67\xA3\x91\xE8', count_bytes=None):
    file_name, prefix2, prefix3, suffix2, description, notice = texts
    h = magic + bytes(4) + slot(file_name, 48) + slot(prefix1, 24) + slot(prefix2, 24) + slot(prefix3, 24)
    h += slot(suffix1, 16) + slot(suffix2, 16) + slot(description, 128) + slot(notice, 256)
    h += (count_bytes if count_bytes is not None else s16(count)) + s16(locked) + bytes(476)
    assert len(h) == 1024
    return h


def record(name, rgb=(239, 51, 64), lab=((5200, 6800, 4500), (UNSET,) * 3, (7100, 4200, 2500),
                                         (8300, 2100, 1200), (9500, -50, 250)), name_length=None):
    r = slot(name, 48, name_length) + bytes(rgb) + b'\0'
    for entry in lab:
        r += b''.join(s16(v) for v in entry) + bytes(2)
    return r + b'\x00\x01\x01\x00'


def main():
    two = record('Blue 072') + record('Red 032')
    write('color_library', 'locked_two_colours', header(2) + two)
    write('color_library', 'empty_library', header(0, locked=0, prefix1='', suffix1=''))
    write('color_library', 'count_beyond_the_data', header(5) + two + record('Z')[:40])
    write('color_library', 'negative_count', header(0, count_bytes=b'\x80\x00') + two)
    write('color_library', 'name_length_beyond_its_slot', header(1) + record('x' * 47, name_length=255))
    write('color_library', 'bright_values', header(1, locked=0, prefix1='', suffix1='') +
          record('Bright', lab=((10100, 15000, -14000),) + ((UNSET,) * 3,) * 4))
    write('color_library', 'no_magic', header(2, magic=b'\x67\xA3\x91\xE9') + two)
    write('color_library', 'header_cut_short', header(0)[:1023])
    text = (b'PANTONE Red 032 C\t1\tCMYK\t52.00\t68.00\t45.00\t\t\t\t71.00\t42.00\t25.00\t83.00\t21.00\t12.00'
            b'\t95.00\t-0.50\t2.50\r\n'
            b'PANTONE Blue 072 C\t1\tCMYK\t25.00\t18.00\t-60.00\t39.00\t9.00\t-47.00\t53.00\t4.00\t-31.00'
            b'\t76.00\t1.00\t-15.00\t100.00\t0.00\t0.00\r\n')
    write('color_library', 'text_two_colours', text)
    write('color_library', 'text_out_of_range', b'Spot\t1\tCMYK\t150\t-130\t12.345\t50\tz\t0\n')
    write('color_library', 'text_five_fields', b'Spot\t1\tCMYK\t50\t0\n')
    write('color_library', 'text_long_line', b'A\t1\tCMYK\t50\t0\t0' + b' ' * 1100 + b'\nB\t1\tCMYK\t1\t2\t3\n')
    write('color_library', 'text_first_byte_a0', b'\xa0\x01Name\t1\tCMYK\t50\t0\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t1\t2\t3\n')


if __name__ == '__main__':
    main()
