#!/usr/bin/env python3
"""Writes the seed inputs of the ICC fuzz targets into fuzz/corpus/<target>/:
well-formed tags and headers, and damaged ones (cut short, counts and offsets
beyond the data, wrong types). Run it again after changing a seed here."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'corpus')


def u16(v): return struct.pack('>H', v & 0xFFFF)
def u32(v): return struct.pack('>I', v & 0xFFFFFFFF)
def s32(v): return struct.pack('>i', v)
def pad4(b): return b + bytes(-len(b) % 4)


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def header(device=b'prtr', space=b'CMYK', pcs=b'Lab ', version=0x02100000, cmm=b'QZRT',
           signature=b'acsp', year=2023, intent=1, id_byte=0, maker=b'ABCD'):
    h = u32(132) + cmm + u32(version) + device + space + pcs
    h += b''.join(u16(v) for v in (year, 5, 17, 9, 30, 15))
    h += signature + b'MSFT' + u32(0) + maker + u32(0) + u32(0) + u32(0) + u32(intent)
    h += u32(0xF6D6) + u32(0x10000) + u32(0xD32D) + b'EFGH' + bytes([id_byte]) * 16 + bytes(28)
    assert len(h) == 128
    return h


def desc(ascii=b'Proof\0', language=0x656E5553, units=(), script_count=0, kind=b'desc'):
    d = kind + u32(0) + u32(len(ascii)) + ascii + u32(language) + u32(len(units))
    d += b''.join(u16(u) for u in units) + u16(0) + bytes([script_count]) + bytes(range(1, 68))
    return d


def mluc(records, record_size=12, count=None):
    body = b'mluc' + u32(0) + u32(len(records) if count is None else count) + u32(record_size)
    offset = 16 + record_size * len(records)
    texts = b''
    for codes, text, length, at in records:
        raw = text.encode('utf-16-be')
        body += codes + u32(len(raw) if length is None else length) + u32(offset if at is None else at)
        body += bytes(record_size - 12)
        texts += raw
        offset += len(raw)
    return body + texts


def pseq(records, count=None, padded=False):
    body = b'pseq' + u32(0) + u32(len(records) if count is None else count)
    for maker, model in records:
        body += maker + model + u32(0) + u32(1) + b'ijet'
        for d in (desc(maker + b'\0'), desc(model + b'\0')):
            body += pad4(d) if padded else d
    return body


def curv(values, count=None):
    return pad4(b'curv' + u32(0) + u32(len(values) if count is None else count) +
                b''.join(u16(v) for v in values))


def para(kind, parameters):
    return pad4(b'para' + u32(0) + u16(kind) + u16(0) + b''.join(s32(round(p * 65536)) for p in parameters))


def grid(inputs, outputs, g, f):
    """Nodes in the ICC order, first input slowest; f(output, coordinates 0..1)."""
    out = []
    for node in range(g ** inputs):
        x, rest = [0.0] * inputs, node
        for k in range(inputs - 1, -1, -1):
            x[k] = (rest % g) / (g - 1)
            rest //= g
        out += [max(0, min(65535, round(f(o, x)))) for o in range(outputs)]
    return out


def rising(n, gamma=1.0):
    return [round((i / (n - 1)) ** gamma * 65535) for i in range(n)]


def smooth(o, x):
    return 65535 * (0.5 + 0.45 * __import__('math').sin(0.3 * o + sum((-1) ** k * 1.1 * v for k, v in enumerate(x))))


IDENTITY_MATRIX = (65536, 0, 0, 0, 65536, 0, 0, 0, 65536)


def mft(inputs, outputs, g, n=256, m=256, eight_bit=False, matrix=IDENTITY_MATRIX, nodes=None, tables=None):
    """An 'mft2' (or 'mft1', every value a byte) tag."""
    def values(vs):
        return bytes(v >> 8 for v in vs) if eight_bit else b''.join(u16(v) for v in vs)
    t = (b'mft1' if eight_bit else b'mft2') + u32(0) + bytes([inputs, outputs, g, 0])
    t += b''.join(s32(v) for v in matrix)
    if eight_bit:
        n = m = 256
    else:
        t += u16(n) + u16(m)
    ins, outs = tables or ([rising(n, 0.7)] * inputs, [rising(m, 1.3)] * outputs)
    t += b''.join(values(x) for x in ins)
    t += values(nodes if nodes is not None else grid(inputs, outputs, g, smooth))
    t += b''.join(values(x) for x in outs)
    return t


def lut_ab(kind, inputs, outputs, b=None, matrix=None, m=None, clut=None, a=None):
    """'mAB ' or 'mBA ': elements laid out B, matrix, M, CLUT, A, each at a
    multiple of 4; clut is (grid counts, precision, values)."""
    body, offsets = b'', []
    for element in (b, matrix, m, clut, a):
        if element is None:
            offsets.append(0)
            continue
        if element is matrix:
            data = b''.join(s32(v) for v in matrix)
        elif element is clut:
            counts, precision, values = clut
            data = bytes(counts) + bytes(16 - len(counts)) + bytes([precision, 0, 0, 0])
            data += bytes(values) if precision == 1 else b''.join(u16(v) for v in values)
        else:
            data = b''.join(element)
        offsets.append(32 + len(body))
        body = pad4(body + data)
    return kind + u32(0) + bytes([inputs, outputs]) + u16(0) + b''.join(u32(o) for o in offsets) + body


def profile(head, tags, count=None):
    """A profile file: header (size put in), tag table and padded data; a tag
    given as (signature, data, offset, size) keeps the offset and size given."""
    start = 132 + 12 * len(tags)
    table, data = b'', b''
    for tag in tags:
        signature, body = tag[0], tag[1]
        offset = tag[2] if len(tag) > 2 else start + len(data)
        size = tag[3] if len(tag) > 3 else len(body)
        table += signature + u32(offset) + u32(size)
        if len(tag) <= 2:
            data = pad4(data + body)
    whole = head[4:128] + u32(len(tags) if count is None else count) + table + data
    return u32(len(whole) + 4) + whole


def main():
    write('icc_header', 'printer_v2', header())
    write('icc_header', 'v4_with_id', header(version=0x04300000, id_byte=0x5A))
    write('icc_header', 'link_cmyk_pcs', header(device=b'link', pcs=b'CMYK'))
    write('icc_header', 'counted_year_own_maker', header(year=104, maker=b'osl '))
    write('icc_header', 'unknown_space_bad_intent', header(space=b'zzzz', intent=7))
    write('icc_header', 'damaged_cut_short', header()[:100])
    write('icc_header', 'damaged_file_signature', header(signature=b'acsq'))
    write('icc_header', 'damaged_device_class', header(device=b'xxxx'))
    write('icc_header', 'damaged_pcs_for_printer', header(pcs=b'CMYK'))
    write('icc_header', 'damaged_empty', b'')

    write('icc_desc', 'ascii_only', desc(b'Baseline Linearization\0', 0))
    write('icc_desc', 'unicode_and_script', desc(b'Proof\0', units=(0x50, 0xD83D, 0xDDA8, 0), script_count=80))
    write('icc_desc', 'unicode_unterminated', desc(units=(0x41, 0x42, 0x43), script_count=5))
    write('icc_desc', 'damaged_ascii_without_nul', desc(b'ab'))
    write('icc_desc', 'damaged_ascii_count_huge', b'desc' + u32(0) + u32(0x7FFFFFFF) + b'abc')
    write('icc_desc', 'damaged_unicode_count_huge', b'desc' + u32(0) + u32(0) + u32(0) + u32(0xFFFFFFFF) + u16(65))
    write('icc_desc', 'damaged_cut_in_script', desc()[:-10])
    write('icc_desc', 'damaged_wrong_type', desc(kind=b'text'))

    write('icc_mluc', 'three_languages', mluc([(b'enUS', 'Gloss', None, None), (b'0101', 'Group', None, None),
                                             (b'frFR', 'Brillant \u00e9', None, None)]))
    write('icc_mluc', 'empty_text_at_end', mluc([(b'itIT', '', None, None)]))
    write('icc_mluc', 'damaged_record_size_16', mluc([(b'enUS', 'Gloss', None, None)], record_size=16))
    write('icc_mluc', 'damaged_offset_outside', mluc([(b'enUS', 'Gloss', None, 4000)]))
    write('icc_mluc', 'damaged_length_outside', mluc([(b'enUS', 'Gloss', 400, None)]))
    write('icc_mluc', 'damaged_odd_length', mluc([(b'enUS', 'Gloss', 9, None)]))
    write('icc_mluc', 'damaged_count_huge', mluc([(b'enUS', 'Gloss', None, None)], count=0x40000001))

    write('icc_pseq', 'two_records', pseq([(b'VRNX', b'PRF1'), (b'ABCD', b'EFGH')]))
    write('icc_pseq', 'two_records_padded', pseq([(b'VRNX', b'PRF12'), (b'ABCD', b'EFGH')], padded=True))
    write('icc_pseq', 'no_records', pseq([]))
    write('icc_pseq', 'damaged_count_huge', pseq([(b'VRNX', b'PRF1')], count=0xFFFFFFFF))
    write('icc_pseq', 'damaged_cut_short', pseq([(b'VRNX', b'PRF1')])[:60])
    bad = bytearray(pseq([(b'VRNX', b'PRF1'), (b'ABCD', b'EFGH')]))
    bad[32] = ord('X')
    write('icc_pseq', 'damaged_description_type', bytes(bad))

    # The first byte of a curve seed is the smoothing option.
    ramp = [k * 600 for k in range(100)]
    ramp[50] += 3000
    write('icc_curve', 'curv_identity', b'\0' + curv([]))
    write('icc_curve', 'curv_gamma_unpadded', b'\0' + (b'curv' + u32(0) + u32(1) + u16(0x0233)))
    write('icc_curve', 'curv_gamma_smallest', b'\0' + curv([1]))
    write('icc_curve', 'curv_table_smoothed', b'\1' + curv(ramp))
    write('icc_curve', 'curv_flat_table', b'\1' + curv([0] * 60 + [65535] * 60))
    write('icc_curve', 'para_type0', b'\0' + para(0, [2.2]))
    write('icc_curve', 'para_type1', b'\0' + para(1, [2.4, 1.1, -0.1]))
    write('icc_curve', 'para_type2', b'\0' + para(2, [2.2, 0.9, 0.05, 0.02]))
    write('icc_curve', 'para_type3', b'\0' + para(3, [2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045]))
    write('icc_curve', 'para_type4', b'\0' + para(4, [2.6, 0.95, 0.05, 0.5, 0.1, 0.01, 0.02]))
    write('icc_curve', 'damaged_curv_4097_entries', b'\0' + curv([7] * 4097))
    write('icc_curve', 'damaged_curv_count_huge', b'\0' + curv([1, 2, 3], count=0x80000003))
    write('icc_curve', 'damaged_para_a_zero', b'\0' + para(1, [2.2, 0, 0.1]))
    write('icc_curve', 'damaged_para_type5', b'\0' + para(5, [1, 1]))
    write('icc_curve', 'damaged_para_cut_short', b'\0' + para(4, [2.6, 0.95])[:18])
    write('icc_curve', 'para_gamma_zero_has_no_inverse', b'\0' + para(0, [0]))
    write('icc_curve', 'damaged_other_type', b'\0' + b'sf32' + bytes(12))

    # The first byte of a 16-bit LUT seed chooses the spaces (bits 0-2: RGB
    # to CMYK, CMYK to CMYK, Lab to CMYK, CMYK to Lab, RGB to RGB, Lab to
    # GRAY, 2CLR to Lab, GRAY to XYZ) and the smoothing option (bit 3).
    cut = mft(3, 4, 5)
    write('icc_lut16', 'rgb_to_cmyk', b'\0' + mft(3, 4, 5, 37, 300))
    write('icc_lut16', 'cmyk_to_cmyk_smoothed', b'\x09' + mft(4, 4, 3, 256, 1024))
    write('icc_lut16', 'lab_to_cmyk_identity_input', b'\2' + mft(3, 4, 5, tables=([rising(256)] * 3, [rising(256, 1.2)] * 4)))
    write('icc_lut16', 'cmyk_to_lab_full_range_output',
          b'\3' + mft(4, 3, 2, nodes=grid(4, 3, 2, lambda o, x: 65535 * x[0]), tables=([rising(256)] * 4, [rising(256)] * 3)))
    write('icc_lut16', 'mft1_rgb', b'\4' + mft(3, 3, 3, eight_bit=True))
    write('icc_lut16', 'entries_2_and_4096', b'\4' + mft(3, 3, 2, 2, 4096))
    write('icc_lut16', 'damaged_entries_4097', b'\4' + mft(3, 3, 2, 4097, 2))
    write('icc_lut16', 'damaged_cut_in_grid', b'\0' + cut[:len(cut) // 2])
    write('icc_lut16', 'damaged_grid_huge', b'\0' + cut[:8] + bytes([16, 4, 255, 0]) + cut[12:200])
    write('icc_lut16', 'damaged_no_inputs', b'\0' + cut[:8] + bytes([0]) + cut[9:])
    write('icc_lut16', 'damaged_type_mab', b'\0' + b'mAB ' + cut[4:])

    # The first byte of a LUT seed chooses the spaces (bits 0-2: RGB to CMYK,
    # CMYK to CMYK, Lab to CMYK, CMYK to Lab, RGB to XYZ, Lab to GRAY, RGB to
    # RGB, GRAY to Lab), the BtoA class (bit 3) and smoothing (bit 4).
    ident = curv([])
    bent = [curv(rising(64, 1.4)), para(0, [2.2]), para(3, [2.4, 0.95, 0.05, 0.08, 0.04]), curv(rising(300, 0.8))]
    abc = lut_ab(b'mAB ', 3, 4, b=bent, clut=([9, 9, 9], 2, grid(3, 4, 9, smooth)), a=bent[:3])
    write('icc_lut_ab', 'mab_a_clut_b', b'\0' + abc)
    write('icc_lut_ab', 'mab_eight_bit_grid_smoothed', b'\x10' + lut_ab(b'mAB ', 3, 4, b=[ident] * 4,
          clut=([2, 3, 4], 1, [i * 37 % 256 for i in range(2 * 3 * 4 * 4)]), a=[ident] * 3))
    write('icc_lut_ab', 'mab_b_matrix_m', b'\4' + lut_ab(b'mAB ', 3, 3, b=[ident] * 3,
          matrix=(52000, 9000, 4535, 13000, 50000, 2535, 0, 8000, 57535, 65536, 0, 0), m=[curv(rising(33, 2.2))] * 3))
    write('icc_lut_ab', 'mab_all_five', b'\3' + lut_ab(b'mAB ', 4, 3, b=[ident] * 3,
          matrix=IDENTITY_MATRIX + (0, 0, 0), m=[ident] * 3, clut=([5] * 4, 2, grid(4, 3, 5, smooth)), a=[ident] * 4))
    write('icc_lut_ab', 'mba_lab_to_cmyk', b'\x0a' + lut_ab(b'mBA ', 3, 4, b=[ident] * 3,
          clut=([17, 17, 17], 2, grid(3, 4, 17, smooth)), a=[curv(rising(256, 1.1))] * 4))
    write('icc_lut_ab', 'mba_b_alone_rgb', b'\x0e' + lut_ab(b'mBA ', 3, 3, b=[ident, curv(rising(20, 2)), ident]))
    write('icc_lut_ab', 'mft2_lab_to_cmyk_btoa', b'\x0a' + mft(3, 4, 5, 4000, 256))
    write('icc_lut_ab', 'mft2_rgb_to_xyz_identity_matrix', b'\4' + mft(3, 3, 3))
    write('icc_lut_ab', 'damaged_mft2_xyz_matrix', b'\4' + mft(3, 3, 3, matrix=(65536, 1) + IDENTITY_MATRIX[2:]))
    write('icc_lut_ab', 'damaged_precision_3', b'\0' + lut_ab(b'mAB ', 3, 4, b=[ident] * 4,
          clut=([2, 2, 2], 3, grid(3, 4, 2, smooth)), a=[ident] * 3))
    write('icc_lut_ab', 'damaged_grid_huge', b'\0' + lut_ab(b'mAB ', 3, 4, b=[ident] * 4,
          clut=([255, 255, 255], 2, grid(3, 4, 2, smooth)), a=[ident] * 3))
    write('icc_lut_ab', 'damaged_offset_beyond', b'\0' + abc[:28] + u32(0xFFFFFF00) + abc[32:])
    write('icc_lut_ab', 'damaged_curve_type', b'\0' + lut_ab(b'mAB ', 3, 4, b=[ident] * 4,
          clut=([2, 2, 2], 2, grid(3, 4, 2, smooth)), a=[ident, b'sf32' + bytes(12), ident]))
    write('icc_lut_ab', 'damaged_channels_differ', b'\1' + abc)
    write('icc_lut_ab', 'damaged_wrong_direction', b'\x08' + abc)
    write('icc_lut_ab', 'damaged_cut_short', b'\0' + abc[:len(abc) // 2])

    printer = header(version=0x02100000)
    link = header(device=b'link', pcs=b'CMYK', version=0x04300000)
    lut_v2 = [(b'desc', desc(b'Proof stock\0')), (b'A2B0', mft(4, 3, 5)), (b'B2A0', mft(3, 4, 9)),
              (b'gamt', mft(3, 1, 5)), (b'cprt', b'text' + u32(0) + b'Free\0')]
    write('icc_profile', 'printer_v2', profile(printer, lut_v2))
    write('icc_profile', 'link_v4_mab', profile(link, [(b'desc', desc()), (b'A2B0', lut_ab(b'mAB ', 4, 4,
          b=[ident] * 4, clut=([9] * 4, 2, grid(4, 4, 9, smooth)), a=[ident] * 4))]))
    shared = profile(printer, [(b'A2B0', mft(4, 3, 3)), (b'A2B1', b'', 168, len(mft(4, 3, 3))), (b'dtim', bytes(20))])
    write('icc_profile', 'shared_offsets', shared)
    gap = profile(printer, [(b'cprt', b'', 200, 12), (b'wtpt', b'', 176, 20)])
    write('icc_profile', 'gap_between_tags', gap + bytes(212 - len(gap)))
    write('icc_profile', 'no_tags', profile(printer, []))
    whole = profile(printer, lut_v2)
    write('icc_profile', 'damaged_table_past_end', whole[:128] + u32(0x100000) + whole[132:])
    write('icc_profile', 'damaged_count_huge', whole[:128] + u32(0xFFFFFFFF) + whole[132:])
    write('icc_profile', 'damaged_tag_outside', profile(printer, [(b'desc', b'', 9000, 40), (b'cprt', b'', 140, 8),
                                                                  (b'A2B0', mft(4, 3, 2))]))
    write('icc_profile', 'damaged_cut_in_tags', whole[:len(whole) - 300])
    write('icc_profile', 'damaged_header', header(signature=b'xxxx') + u32(0))


if __name__ == '__main__':
    main()
