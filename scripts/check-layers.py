#!/usr/bin/env python3
"""Fails when an include runs back up the layer order of RIPApp/Src/README.md.

Every quoted include that names a header under RIPApp/Src ("core/Prefs.h") is
checked against the layer of the file that includes it: a library may include
its own layer and those below it, never one above. A "*_private.h" header is
for its own folder alone. Plug-ins may include the contract, the plug-in kit
and their own folder; the relauncher only the platform layer.

  scripts/check-layers.py [source root]     exit 0 when every include holds
"""
import os
import re
import sys

# Lowest first. A folder not listed takes the layer of the nearest listed
# folder above it (rip/pap is part of rip).
LAYERS = [
    "platform",
    "colour/icc",
    "foundation",
    "core/contract",
    "core",
    "colour",
    "jobs",
    "jobinput",
    "hvf",
    "rip/raster",
    "rip/marks",
    "rip",
    "printers",
    "engine",
    # The printed forms need no window: the window side stands on them.
    "Win/forms",
    "Win/layer",
    "Win/platform",
    "Win/views",
    "Win/dialogs",
]

# What the folders outside RIPApp/Src may include of it: a list of allowed
# prefixes (the folder's own headers and those in the same folder are always
# allowed), or None for the top of the order, which may include anything.
PLUGIN_FACE = ["core/contract/", "foundation/IHvUnknown.h", "foundation/IHvArchive.h",
               "foundation/InterfacePtr.h",
               # The one escaping of PostScript strings, which the kit compiles in.
               "foundation/PostScriptString.h",
               # What to start, which the kit hands to the host's process start.
               "platform/ChildSpec.h",
               # Whole reads and writes and the atomic save, which the kit compiles in.
               "platform/FullIo.h", "platform/AtomicSave.h"]
OUTSIDE = {
    "plugins": PLUGIN_FACE,
    # The kit keeps a copy of the platform's text conversions, which hold no state.
    "plugins/kit": PLUGIN_FACE + ["platform/Unicode.h"],
    "programs/relauncher": ["platform/"],
    "programs": None,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The index in LAYERS of a path relative to RIPApp/Src, or None."""
    folder = os.path.dirname(rel)
    while folder:
        if folder in LAYERS:
            return LAYERS.index(folder)
        folder = os.path.dirname(folder)
    return None


def sources(top):
    for folder, _, names in os.walk(top):
        for name in sorted(names):
            if name.endswith((".h", ".hpp", ".cpp", ".inl")):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def check(root):
    src = os.path.join(root, "RIPApp", "Src")
    faults = []

    def header(inc):
        return os.path.isfile(os.path.join(src, inc))

    def private_fault(where, folder, inc):
        if inc.endswith("_private.h") and os.path.dirname(inc) != folder:
            faults.append(f"{where}: {inc} is private to {os.path.dirname(inc)}/")

    for path in sources(src):
        rel = os.path.relpath(path, src)
        own = layer_of(rel)
        if own is None:
            faults.append(f"RIPApp/Src/{rel}: its folder has no place in the layer order "
                          "(add it to scripts/check-layers.py and RIPApp/Src/README.md)")
            continue
        for number, inc in includes(path):
            if "/" not in inc or not header(inc):
                continue
            where = f"RIPApp/Src/{rel}:{number}"
            private_fault(where, os.path.dirname(rel), inc)
            theirs = layer_of(inc)
            if theirs is None:
                continue  # reported once for the header itself
            if theirs > own:
                faults.append(f"{where}: {LAYERS[own]} includes {inc}, "
                              f"which lies above it in {LAYERS[theirs]}")

    for outside in sorted(OUTSIDE, key=len, reverse=True):
        top = os.path.join(root, outside)
        if not os.path.isdir(top):
            continue
        for path in sources(top):
            rel = os.path.relpath(path, root)
            # The most specific entry rules each file.
            rule = next(o for o in sorted(OUTSIDE, key=len, reverse=True)
                        if rel.startswith(o + "/"))
            if rule != outside:
                continue
            allowed = OUTSIDE[rule]
            for number, inc in includes(path):
                if "/" not in inc or not header(inc):
                    continue
                where = f"{rel}:{number}"
                private_fault(where, None, inc)
                if allowed is not None and not any(inc.startswith(a) for a in allowed):
                    faults.append(f"{where}: {rule}/ may not include {inc}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) break the layer order of RIPApp/Src/README.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
