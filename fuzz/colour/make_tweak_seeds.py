#!/usr/bin/env python3
"""Writes the seed inputs of the colour tweak fuzz target into
fuzz/corpus/color_tweak/: whole "YMtk" files and damaged ones (cut short,
string counts beyond the data, wrong magic). Run it again after changing a
seed here."""
import struct

from make_seeds import write


def u16(v): return struct.pack('<H', v & 0xFFFF)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)


def text(s, count=None):
    units = s.encode('utf-16-le')
    return u16(len(units) // 2 if count is None else count) + units


def tweak(kind=4, type_=2, points=(10, -20, 30, -40, 50) * 4, density=-5,
          strings=('Link.icc', 'A link', 'Coated', 'DUD 11x0'), magic=0x6B744D59):
    t = u32(magic) + u32(type_) + bytes(p & 0xFF for p in points) + bytes([density & 0xFF])
    t += b''.join(text(s) for s in strings)
    return t + (u16(kind) if kind is not None else b'')


def main():
    write('color_tweak', 'colour_tweak', tweak())
    write('color_tweak', 'grey_tweak_type1', tweak(kind=1, type_=1, strings=('', '', '', 'DUD 11x0')))
    write('color_tweak', 'no_kind_field', tweak(kind=None))
    write('color_tweak', 'empty_strings_37_bytes', tweak(kind=None, strings=('', '', '', '')))
    write('color_tweak', 'extreme_points_and_density', tweak(points=(127, -128) * 10, density=127))
    write('color_tweak', 'outside_the_bmp', tweak(strings=('\U0001F600.icc', 'd\u00e9', 'm', 'p')))
    write('color_tweak', 'type_7', tweak(type_=7))
    head = tweak(kind=None, strings=())
    write('color_tweak', 'damaged_negative_count', head + text('', count=0x8000) + text('a') * 3 + u16(4))
    write('color_tweak', 'damaged_count_past_the_end', head + text('abc', count=0x7FFF))
    write('color_tweak', 'damaged_cut_in_points', tweak()[:17])
    write('color_tweak', 'damaged_cut_in_string', tweak()[:40])
    write('color_tweak', 'damaged_magic', tweak(magic=0x6B744D58))
    write('color_tweak', 'damaged_three_bytes', b'YMt')


if __name__ == '__main__':
    main()
