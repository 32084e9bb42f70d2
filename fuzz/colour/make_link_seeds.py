#!/usr/bin/env python3
"""Writes the seed inputs of the device-link fuzz target into
fuzz/corpus/device_link/: device links and baseline linearisations with their
private tags, and damaged ones (cut short, wrong classes and spaces, media tags
whose length runs past their data). Run it again after changing a seed here."""
import struct

from make_seeds import desc, header, mft, mluc, profile, pseq, u16, u32, write


def ui16(values): return b'ui16' + u32(0) + b''.join(u16(v) for v in values)
def ui08(values): return b'ui08' + u32(0) + bytes(values)
def dtim(*values): return b'dtim' + u32(0) + b''.join(u16(v) for v in values)
def text(t): return b'text' + u32(0) + t + b'\0'


def media(state, text_bytes, length=None):
    n = len(text_bytes) if length is None else length
    return ui08(u16(state) + u16(n) + text_bytes + (b'\0' if len(text_bytes) % 2 else b''))


def identity_corners(channels):
    nodes = []
    for node in range(2 ** channels):
        # The first input varies slowest.
        bits = [(node >> (channels - 1 - k)) & 1 for k in range(channels)]
        nodes += [65535 if b else 0 for b in bits]
    return nodes


def linearisation(space=b'CMYK', pcs=None, channels=4, g=2, n=256, extra=()):
    pcs = pcs or space
    nodes = identity_corners(channels) if g == 2 else None
    tags = [(b'A2B0', mft(channels, channels, g, n=n, m=n, nodes=nodes))]
    tags += list(extra)
    return profile(header(device=b'link', space=space, pcs=pcs), tags)


CALIBRATION = [
    (b'calt', dtim(2023, 7, 15, 12, 30, 5)),
    (b'oslA', ui16([2, 62000, 33000, 32000, 0, 65535, 30000, 31000, 32000, 65535, 0, 40000, 35000, 30000])),
    (b'oslD', ui16([1, 1, 2, 3, 4, 100, 200, 300])),
    (b'oslE', media(3, b'Gloss')),
]


def link(device=b'link', pcs=b'CMYK', outputs=4, extra=()):
    tags = [(b'desc', desc(b'Proof link\0')), (b'A2B0', mft(4, outputs, 3)), (b'gamt', mft(3, 1, 2)),
            (b'pseq', pseq([(b'VRNX', b'PRF1')])), (b'oslL', mluc([(b'enUS', 'Warm proof', None, None)])),
            (b'cprt', text(b'Copyright the print shop'))]
    return profile(header(device=device, space=b'CMYK', pcs=pcs), tags + list(extra))


def main():
    write('device_link', 'link_every_part', link())
    write('device_link', 'link_printer_class', link(device=b'prtr', pcs=b'Lab ', outputs=3))
    write('device_link', 'damaged_link_cut_short', link()[:300])
    write('device_link', 'linearisation_cmyk', linearisation(extra=CALIBRATION))
    write('device_link', 'linearisation_rgb', linearisation(space=b'RGB ', channels=3, extra=CALIBRATION[3:]))
    write('device_link', 'linearisation_bare', linearisation())
    write('device_link', 'linearisation_media_length_past_data',
          linearisation(extra=[(b'oslE', ui08(u16(9) + u16(10) + b'Matt 1'))]))
    write('device_link', 'linearisation_media_three_bytes', linearisation(extra=[(b'oslE', ui08([0, 7, 0]))]))
    write('device_link', 'damaged_linearisation_17_points', linearisation(g=17, extra=CALIBRATION))
    write('device_link', 'damaged_linearisation_pcs_lab', linearisation(pcs=b'Lab ', extra=CALIBRATION))
    write('device_link', 'damaged_patch_count_beyond_data', linearisation(extra=[(b'oslA', ui16([60000, 1, 2]))]))
    write('device_link', 'damaged_patch_count_zero', linearisation(extra=[(b'oslD', ui16([0, 5, 5]))]))


if __name__ == '__main__':
    main()
