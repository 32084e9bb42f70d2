#!/usr/bin/env python3
"""Writes the seed inputs of the file identification target into
fuzz/corpus/file_identification/: the first bytes of files dropped as print
jobs, printable, foreign and damaged. Run it again after changing a seed here."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'colour'))
from make_seeds import write  # noqa: E402


headers = {
    'postscript': b'%!PS-Adobe-3.0\n',
    'pdf': b'%PDF-1.4\n',
    'tiff_intel': b'II*\x00\x08\x00\x00\x00',
    'gif89a': b'GIF89a\x01\x00\x01\x00',
    'gif_with_zero': b'GIF\x0089a',
    'png': b'\x89PNG\r\n\x1a\n',
    'quark_motorola': b'\x00\x00MMXPR3',
    'quark_mixed': b'\x00\x00IMXPR3',
    'freehand': b'AGD3\x00\x00',
    'pcx': b'\x0a',
    'bmp_two_bytes': b'BM',
    'jpeg_one_byte': b'\xff',
    'archive_open': b'\x89Zel\r\n\x1a\n' + struct.pack('<I', 0x04030201) + bytes(8),
    'damaged_archive_offset_past_end': b'\x89Zel\r\n\x1a\n' + struct.pack('<I', 0x04030201) + b'\xff' * 8,
    'damaged_archive_cut_short': b'\x89Zel\r\n\x1a\n\x04\x03',
    'empty': b'',
}
for name, data in headers.items():
    write('file_identification', name, data)
