#!/usr/bin/env python3
"""Writes the seed files of the version-block fuzzer: a small ELF file with a
version note and a model note, and damaged forms of it."""
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "corpus", "version_block")


def note(kind, desc):
    return struct.pack("<III", 8, len(desc), kind) + b"Varonyx\0" + desc + b"\0" * (-len(desc) % 4)


def elf(notes, shoff_delta=0, shnum=2, shentsize=64, sh_size=None):
    header = bytearray(64)
    header[0:7] = b"\x7fELF\x02\x01\x01"
    sections_at = 64 + len(notes)
    struct.pack_into("<Q", header, 0x28, sections_at + shoff_delta)
    struct.pack_into("<HH", header, 0x3A, shentsize, shnum)
    null_section = bytes(64)
    note_section = bytearray(64)
    struct.pack_into("<I", note_section, 4, 7)
    struct.pack_into("<QQ", note_section, 0x18, 64, len(notes) if sh_size is None else sh_size)
    return bytes(header) + notes + null_section + bytes(note_section)


good_notes = note(1, struct.pack("<II", 0x00030001, 0x0000000C)) + note(2, b"DUD11x0\0")
seeds = {
    "version_3_1_0_12_dud": elf(good_notes),
    "damaged_section_table_beyond_file": elf(good_notes, shoff_delta=1 << 40),
    "damaged_section_count": elf(good_notes, shnum=0xFFFF),
    "damaged_note_size_wraps": elf(good_notes, sh_size=(1 << 64) - 1),
    "damaged_name_size": elf(struct.pack("<III", 0xFFFFFFFF, 8, 1) + good_notes[12:]),
    "damaged_desc_size": elf(struct.pack("<III", 8, 0xFFFFFFFD, 1) + good_notes[12:]),
    "damaged_cut_short": elf(good_notes)[:200],
}
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
