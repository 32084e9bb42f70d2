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


if __name__ == '__main__':
    main()
