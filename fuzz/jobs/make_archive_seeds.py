#!/usr/bin/env python3
"""Writes the container seeds of the job archive reader into
fuzz/corpus/job_archive_reader/: small archives of both byte orders and
damaged ones (a directory cycle, lengths and counts beyond the file, names
that climb out of a folder). The seeds holding a real job record (exported_job_*,
job_with_*) were written once by an export and by hand through the container,
and are kept as they are. Run it again after changing a seed here."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'colour'))
from make_seeds import write  # noqa: E402

TARGET = 'job_archive_reader'
SIGNATURE = b'\x89Zel\r\n\x1a\n'
U16, U32, U64, BYTE = 3, 4, 0x8000, 1


class Archive:
    """Bytes in one byte order, from the layout tables of the format."""

    def __init__(self, big=False):
        self.order = '>' if big else '<'
        self.data = b''

    def n16(self, v): return struct.pack(self.order + 'H', v)
    def n32(self, v): return struct.pack(self.order + 'I', v)
    def n64(self, v): return struct.pack(self.order + 'Q', v)
    def units(self, text): return b''.join(self.n16(ord(c)) for c in text) + self.n16(0)

    def header(self, first):
        self.data += SIGNATURE + self.n32(0x01020304) + self.n64(first)
        return self

    def raw(self, b):
        self.data += b
        return self

    def directory(self, entries, next_offset):
        """entries: (tag, type, count, inline bytes or an int offset)."""
        self.data += self.n16(len(entries))
        for tag, kind, count, value in entries:
            field = self.n64(value) if isinstance(value, int) else value.ljust(8, b'\0')
            self.data += self.n16(tag) + self.n16(kind) + self.n32(count) + field
        self.data += self.n64(next_offset)
        return self


def file_archive(big, name, stored=b'hello', encoding=1, length=None, stored_length=None):
    """A job directory and one file directory; the name in the data area."""
    a = Archive(big)
    units = a.units(name)
    data_at = 20 + len(units)
    file_at = data_at + len(stored)
    name_field = units if len(units) <= 8 else 20
    file_dir = [(0xA005, U32, 1, a.n32(2)), (0xA006, U16, len(name) + 1, name_field),
                (0xA007, U32, 1, a.n32(encoding)),
                (0xA008, U32, 1, a.n32(len(stored) if stored_length is None else stored_length)),
                (0xA009, U32, 1, a.n32(len(stored) if length is None else length)),
                (0xA00A, U64, 1, a.n64(data_at))]
    job_at = file_at + 2 + 16 * len(file_dir) + 8
    a.header(job_at).raw(units if len(units) > 8 else b'').raw(stored)
    a.directory(file_dir, 0)
    a.directory([(0xA001, U32, 1, a.n32(1)), (0xA003, U32, 1, a.n32(0)), (0xA004, U32, 1, a.n32(1))], file_at)
    return a.data


def main():
    for big in (False, True):
        order = 'big' if big else 'little'
        write(TARGET, 'good_%s_endian' % order, file_archive(big, 'page.hvf'))
        write(TARGET, 'good_%s_endian_short_name' % order, file_archive(big, 'p1'))
        write(TARGET, 'damaged_%s_climbing_name' % order, file_archive(big, '../../etc/passwd'))
    write(TARGET, 'damaged_backslash_name', file_archive(False, '..\\..\\x.hvf'))
    write(TARGET, 'damaged_dot_dot_name', file_archive(False, '..'))
    write(TARGET, 'damaged_stored_length_beyond_file', file_archive(False, 'page.hvf', stored_length=1 << 30))
    write(TARGET, 'damaged_unknown_encoding', file_archive(False, 'page.hvf', encoding=7))

    a = Archive()
    write(TARGET, 'empty_archive', a.header(20).directory([], 0).data)
    a = Archive()
    write(TARGET, 'damaged_directory_cycle', a.header(20).directory([], 30).directory([], 20).data)
    a = Archive()
    write(TARGET, 'damaged_directory_to_itself', a.header(20).directory([], 20).data)
    a = Archive()
    write(TARGET, 'damaged_count_beyond_file', a.header(20).raw(a.n16(0xFFFF)).data)
    a = Archive()
    write(TARGET, 'damaged_value_beyond_file',
          a.header(20).directory([(0xA002, BYTE, 1 << 20, 20)], 0).data)
    a = Archive()
    write(TARGET, 'damaged_directory_past_end', a.header(1 << 40).data)
    a = Archive()
    write(TARGET, 'being_written', a.header(0).data)


if __name__ == '__main__':
    main()
