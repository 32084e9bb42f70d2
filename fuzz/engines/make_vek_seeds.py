#!/usr/bin/env python3
"""Writes the seed inputs of the engine's cached-link target into
fuzz/corpus/vek_cached_link/: device links holding the key "k" in their
private 'vekK' tag, and ones the engine must not take (another key, no key,
another class, cut short). Run it again after changing a seed here."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'colour'))
from make_seeds import header, mft, profile, write  # noqa: E402


def link(key=b'k', device=b'link', space=b'CMYK', pcs=b'CMYK', inputs=4, outputs=4):
    tags = [(b'A2B0', mft(inputs, outputs, 3))]
    if key is not None:
        tags.append((b'vekK', key))
    return profile(header(device=device, space=space, pcs=pcs, version=0x04300000), tags)


def main():
    write('vek_cached_link', 'cmyk_link', link())
    write('vek_cached_link', 'rgb_to_cmyk', link(space=b'RGB ', inputs=3))
    write('vek_cached_link', 'grey_to_cmyk', link(space=b'GRAY', inputs=1))
    write('vek_cached_link', 'cmyk_to_lab', link(pcs=b'Lab ', outputs=3))
    write('vek_cached_link', 'damaged_other_key', link(key=b'kk'))
    write('vek_cached_link', 'damaged_no_key', link(key=None))
    write('vek_cached_link', 'damaged_printer_class', link(device=b'prtr', pcs=b'Lab ', outputs=3))
    write('vek_cached_link', 'damaged_cut_short', link()[:200])


if __name__ == '__main__':
    main()
