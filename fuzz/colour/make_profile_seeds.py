#!/usr/bin/env python3
"""Writes the seed inputs of the profile catalogue's target into
fuzz/corpus/profile_entry/: whole profiles with a description tag or localized
descriptions, and damaged ones (tag table and tag beyond the data, wrong tag
type). Run it again after changing a seed here."""
from make_seeds import desc, header, mluc, u32, write


def profile(tags, count=None):
    """A profile of (signature, tag bytes, offset or None, size or None) rows."""
    table_size = 4 + 12 * len(tags)
    offset = 128 + table_size
    table = u32(len(tags) if count is None else count)
    data = b''
    for signature, body, at, size in tags:
        table += signature + u32(offset if at is None else at) + u32(len(body) if size is None else size)
        data += body
        offset += len(body)
    # The header with the size of the whole profile.
    return u32(128 + table_size + len(data)) + header()[4:] + table + data


def main():
    write('profile_entry', 'described', profile([(b'desc', desc(b'Bond 80 g\0'), None, None)]))
    write('profile_entry', 'two_tags', profile([(b'cprt', desc(b'(c)\0'), None, None),
                                                      (b'desc', desc(b'Paper\0'), None, None)]))
    write('profile_entry', 'no_description', profile([(b'cprt', desc(b'(c)\0'), None, None)]))
    write('profile_entry', 'damaged_tag_count_huge',
          profile([(b'desc', desc(), None, None)], count=0x10000000))
    write('profile_entry', 'damaged_tag_beyond_end', profile([(b'desc', desc(), 0x7FFFFFF0, None)]))
    write('profile_entry', 'damaged_tag_size_huge', profile([(b'desc', desc(), None, 0xFFFFFFFF)]))
    write('profile_entry', 'damaged_wrong_tag_type', profile([(b'desc', desc(kind=b'text'), None, None)]))
    write('profile_entry', 'damaged_header_only', header())
    write('profile_entry', 'localized', profile([(b'oslU', mluc([(b'0101', 'Bond', None, None), (b'deDE', 'Papier', None, None)]),
                                                  None, None), (b'desc', desc(b'Paper\0'), None, None)]))


if __name__ == '__main__':
    main()
