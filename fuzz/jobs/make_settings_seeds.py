#!/usr/bin/env python3
"""Writes the seed inputs of the job settings reader into
fuzz/corpus/settings_reader/: records of every layout (versions 1 to 12) and
damaged ones. Run it again after changing a seed here."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'colour'))
from make_seeds import write  # noqa: E402


def b(v): return b'\xff' if v else b'\x00'
def i32(v): return struct.pack('<i', v)
def f64(v): return struct.pack('<d', v)
def s(text):
    units = text.encode('utf-16-le')
    return struct.pack('<I', len(units) // 2) + units


def record(version, password='secret'):
    """A record of the given layout, the byte-order word first."""
    r = struct.pack('<I', 0x04030201) + i32(version) + f64(600) + f64(600)
    r += s('Tray1') if version >= 4 else b(False)
    r += i32(2) + s('A4') + i32(1) + i32(3) + b(True)
    if version >= 2:
        r += s(password)
    r += f64(1.0) + b(False) + i32(3) + b(True) + s('Press') + s('') + s('Bond')
    r += i32(1) + i32(1) + b(False) + b(False) + s('Scale') + b(False) + b(False) + b(False) + b(False)
    if version <= 2:
        return r + b(False) + b(False)
    r += i32(3) + b(False) + s('') + s('Short Run Color') + s('Paper') + i32(0) + s('') + s('Link')
    r += s('sRGB') + b(True)
    if version >= 5:
        r += i32(0) + i32(7) + b(True) + i32(3) + i32(2)
    r += i32(1) + b(False) + b(True)
    r += i32(2) if version >= 9 else b(False)
    r += b(False) + b(True) + b(False) + b(False)
    if version >= 5:
        r += b(False)
    r += b(False) + s('SRT') + s('') + s('Short Run') + s('Paper 80 g') + s('') + s('Link to Paper')
    if version >= 6:
        r += b(True)
    r += s('Grey') + s('K Scale')
    if version >= 6:
        r += s('T-1') + s('tracked')
    if version >= 7:
        r += b(True)
    if version >= 10:
        r += b(True) + b(False) + s('/archives/')
    if version >= 8:
        r += b(False)
    return r


for v in range(1, 13):
    # The local form seals its password; a seed of this machine cannot be
    # sealed ahead, so version 11 and above carry an empty one and a damaged one.
    write('settings_reader', f'version_{v:02d}', record(v, '' if v >= 11 else 'secret'))
write('settings_reader', 'damaged_version_11_unsealed_password', record(11, 'not sealed'))
write('settings_reader', 'damaged_version_0', struct.pack('<I', 0x04030201) + i32(0))
write('settings_reader', 'damaged_negative_version', struct.pack('<I', 0x04030201) + i32(-7) + bytes(16))
write('settings_reader', 'damaged_other_byte_order', struct.pack('>I', 0x04030201) + record(10)[4:])
write('settings_reader', 'damaged_cut_short', record(10)[:100])
huge = bytearray(record(10))
huge[4 + 4 + 16:4 + 4 + 16 + 4] = b'\xff\xff\xff\x7f'
write('settings_reader', 'damaged_huge_string_length', bytes(huge))
