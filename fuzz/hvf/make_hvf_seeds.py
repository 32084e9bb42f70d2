#!/usr/bin/env python3
"""Writes the seeds of the page-store fuzz targets into fuzz/corpus/:
tiff_reader (TIFF files of both byte orders and both header forms, and
damaged ones: IFD loops, chains and values beyond the file, offsets near
4 GB), packbits_decoder (coded rows: runs, literals, -128, cut short) and
hvf_reader (HVF page and separation files as the writer lays them out, with
and without settings and printer compression, and damaged ones). Run it
again after changing a seed here."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'colour'))
from make_seeds import write  # noqa: E402

BYTE, ASCII, SHORT, LONG, RATIONAL, SLONG, DOUBLE, WIDE = 1, 2, 3, 4, 5, 9, 12, 0x7FFF
SIZES = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SLONG: 4, DOUBLE: 8, WIDE: 2}


class Tiff:
    """A file laid out as the container writes one: values longer than four
    bytes and strips after the header, then the IFDs last first."""

    def __init__(self, big=False, variant=False):
        self.order = '>' if big else '<'
        self.mark = (b'mm' if big else b'ii') if variant else (b'MM' if big else b'II')
        self.magic = 66 if variant else 42
        self.data = b''
        self.ifds = []

    def pack(self, kind, values):
        if kind in (ASCII, BYTE):
            return bytes(values)
        code = {SHORT: 'H', WIDE: 'H', LONG: 'I', SLONG: 'i', RATIONAL: 'I', DOUBLE: 'd'}[kind]
        return struct.pack(self.order + code * len(values), *values)

    def append(self, raw):
        offset = 8 + len(self.data)
        self.data += raw
        return offset

    def ifd(self, entries):
        """entries: (tag, type, values); RATIONAL values are flat pairs."""
        laid = []
        for tag, kind, values in sorted(entries, key=lambda e: e[0]):
            raw = self.pack(kind, values)
            count = len(raw) // SIZES[kind]
            field = raw.ljust(4, b'\0') if len(raw) <= 4 else struct.pack(self.order + 'I', self.append(raw))
            laid.append((tag, kind, count, field))
        self.ifds.append(laid)
        return self

    def bytes(self, first_ifd=None):
        out, offsets, nxt = b'', [], 0
        position = 8 + len(self.data)
        blocks = []
        for laid in reversed(self.ifds):
            block = struct.pack(self.order + 'H', len(laid))
            for tag, kind, count, field in laid:
                block += struct.pack(self.order + 'HHI', tag, kind, count) + field
            block += struct.pack(self.order + 'I', nxt)
            offsets.insert(0, position)
            nxt = position
            position += len(block)
            blocks.append(block)
        first = offsets[0] if offsets else 0
        if first_ifd is not None:
            first = first_ifd
        header = self.mark + struct.pack(self.order + 'HI', self.magic, first)
        return header + self.data + b''.join(blocks)


def units(text, nul=True):
    return [ord(c) for c in text] + ([0] if nul else [])


def page_tags(width, lines, rows, dpi, cmyk=True, ink=None):
    tags = [(256, LONG, [width]), (257, LONG, [lines]), (262, SHORT, [5 if cmyk else 0]),
            (278, LONG, [rows]), (282, RATIONAL, [int(dpi * 10000 + 0.5), 10000]),
            (283, RATIONAL, [int(dpi * 10000 + 0.5), 10000]), (296, SHORT, [2])]
    if cmyk:
        tags += [(277, SHORT, [4]), (332, SHORT, [1])]
    if ink is not None:
        tags += [(332, SHORT, [2]), (333, WIDE, units(ink)), (334, SHORT, [1])]
    return tags


def hvf_page(big=False, extra=(), strips=None, width=3, lines=2, dpi=300.0, cmyk=True):
    t = Tiff(big=big, variant=True)
    tags = page_tags(width, lines, lines, dpi, cmyk) + list(extra)
    # Two lines of 3 CMYK pixels as PackBits rows, as the writer codes them.
    strip = bytes([0xFE, 0, 0xFE, 0, 0xFE, 0, 0xFE, 0, 0xFE, 7, 0, 1, 1, 2, 3, 0xFE, 0, 0, 9, 1, 9, 8])
    offset = t.append(strip)
    offsets, counts = strips if strips else ([offset], [len(strip)])
    tags += [(273, LONG, offsets), (279, LONG, counts)]
    return t.ifd(tags)


def separations(big=False):
    t = Tiff(big=big, variant=True)
    for index, ink in enumerate(['', '', '', 'Black', 'Gold']):
        tags = page_tags(4, 2, 2, 200.0, cmyk=False, ink=ink)
        if index >= 3:
            offset = t.append(bytes([0xFD, 5, 0xFD, 0]))
            tags += [(273, LONG, [offset]), (279, LONG, [4])]
        else:
            tags += [(273, LONG, [0]), (279, LONG, [0])]
        t.ifd(tags)
    return t


def tiff_seeds():
    target = 'tiff_reader'
    for big in (False, True):
        name = 'big' if big else 'little'
        for variant in (False, True):
            t = Tiff(big=big, variant=variant)
            t.ifd([(256, SHORT, [300]), (257, LONG, [70000]), (273, LONG, [100, 200]),
                   (282, RATIONAL, [3000000, 10000]), (305, ASCII, list(b'Varonyx\0')),
                   (333, WIDE, units('Ok', False)), (400, DOUBLE, [1.5]), (401, SLONG, [-5] * 5)])
            t.ifd([(256, LONG, [3])])
            write(target, '%s_%s' % ('variant' if variant else 'standard', name), t.bytes())
    loop = Tiff().ifd([(256, LONG, [1])]).bytes()
    write(target, 'damaged_ifd_to_itself', loop[:-4] + struct.pack('<I', 8))
    two = Tiff().ifd([(256, LONG, [1])]).ifd([(257, LONG, [1])]).bytes()
    # IFD 1 lies at 8 and ends with its next offset at 22; IFD 0 follows at 26.
    write(target, 'damaged_ifd_loop', two[:22] + struct.pack('<I', 26) + two[26:])
    write(target, 'damaged_ifd_past_end', b'II' + struct.pack('<HI', 42, 1000))
    write(target, 'damaged_count_beyond_file', b'II' + struct.pack('<HIH', 42, 8, 500) + b'\0' * 4)
    write(target, 'damaged_value_beyond_file',
          b'II' + struct.pack('<HIH', 42, 8, 1) + struct.pack('<HHII', 273, LONG, 4000, 20) + b'\0' * 4)
    write(target, 'damaged_offset_near_4gb',
          b'II' + struct.pack('<HIH', 42, 8, 1) + struct.pack('<HHII', 279, LONG, 2, 0xFFFFFFFC) + b'\0' * 4)
    write(target, 'damaged_unknown_type',
          b'II' + struct.pack('<HIH', 42, 8, 1) + struct.pack('<HHII', 256, 99, 0xFFFFFFFF, 8) + b'\0' * 4)
    write(target, 'header_cut_short', b'II\x2a\x00\x08')
    write(target, 'wrong_magic', b'II' + struct.pack('<HI', 43, 0))


def packbits_seeds():
    target = 'packbits_decoder'
    write(target, 'runs_and_literals', bytes([3, 0]) + bytes([0xFE, 7, 0, 1, 1, 2, 3, 0x81, 4]))
    write(target, 'minus_128', bytes([200, 0]) + bytes([0x80, 5, 0x80, 6]))
    write(target, 'literal_cut_short', bytes([10, 0]) + bytes([9, 1, 2, 3]))
    write(target, 'run_without_value', bytes([2, 0]) + bytes([0xFE]))
    write(target, 'wide_row', bytes([0xFF, 0x0F]) + bytes([0x81, 1] * 40))


def hvf_seeds():
    target = 'hvf_reader'
    for big in (False, True):
        name = 'big' if big else 'little'
        write(target, 'cmyk_page_' + name, hvf_page(big).bytes())
        write(target, 'separations_' + name, separations(big).bytes())
    settings = (32769, BYTE, list(struct.pack('<Ii', 0x04030201, 11)) + [0] * 40)
    texts = [(32768, SHORT, [2]), settings, (32770, WIDE, units('Short Run Color', False)),
             (32771, WIDE, units('Proof Press 1', False)), (32772, WIDE, units('Plain', False))]
    write(target, 'with_settings_and_texts', hvf_page(extra=texts).bytes())
    printer = [(32774, ASCII, list(b'Proof Press 1\0')), (32775, BYTE, [1, 2, 3, 4, 5, 6])]
    write(target, 'printer_compression', hvf_page(extra=printer).bytes())
    write(target, 'printer_compression_without_data', hvf_page(extra=printer[:1]).bytes())
    write(target, 'slug', hvf_page(extra=[(32773, SLONG, [1, 2, 3, 4, 5])]).bytes())
    write(target, 'damaged_strip_beyond_file', hvf_page(strips=([40], [100000])).bytes())
    write(target, 'damaged_strip_tables_differ', hvf_page(strips=([8, 10], [2])).bytes())
    write(target, 'grey_page_wide', hvf_page(width=0x7FFFFFF0, lines=1, cmyk=False).bytes())
    for unit in (1, 3, 9):
        t = hvf_page(extra=[])
        data = t.bytes()
        # The unit is the one SHORT 296 entry's value; patch it in place.
        at = data.find(struct.pack('<HHI', 296, SHORT, 1))
        write(target, 'resolution_unit_%d' % unit, data[:at + 8] + struct.pack('<H', unit) + data[at + 10:])
    zero = hvf_page(dpi=0.0).bytes()
    write(target, 'resolution_zero', zero)
    write(target, 'no_ifd', b'ii' + struct.pack('<HI', 66, 0))
    write(target, 'standard_header', hvf_page().bytes().replace(b'ii\x42\x00', b'II\x2a\x00', 1))


if __name__ == '__main__':
    tiff_seeds()
    packbits_seeds()
    hvf_seeds()
