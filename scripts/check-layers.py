#!/usr/bin/env python3
"""Fails when an include runs back up the layer order of RIPApp/Src/README.md.

Every quoted include that names a header under RIPApp/Src ("core/Prefs.h") is
checked against the layer of the file that includes it: a library may include
its own layer and those below it, never one above. A "*_private.h" header is
for its own folder alone. The folders beside RIPApp/Src may include only what
OUTSIDE gives them: plug-ins the contract and the plug-in kit, the engines,
the relauncher, the installer and the build tools the layers they link. A
folder of sources that has no rule fails too, so no new one is left out.

  scripts/check-layers.py [source root]     exit 0 when every include holds
"""
import os
import re
import sys

# Lowest first. A folder not listed takes the layer of the nearest listed
# folder above it (rip/pap is part of rip).
LAYERS = [
    "platform",
    # The colour engine's C interface, which the engine and the server's
    # colour-engine link both include; it includes nothing.
    "colour/engine",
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
               "platform/FullIo.h", "platform/AtomicSave.h",
               # The page store's run-length decoding, which the kit compiles in.
               "hvf/PackBits.h"]
OUTSIDE = {
    "plugins": PLUGIN_FACE,
    # The kit keeps a copy of the platform's text conversions, which hold no state.
    "plugins/kit": PLUGIN_FACE + ["platform/Unicode.h"],
    "programs/relauncher": ["platform/"],
    "programs": None,
    # The colour engine and the memory manager: their interfaces and the platform.
    "engines": ["platform/", "colour/engine/"],
    # The patch installer shares nothing with the server but the platform and,
    # for its window, the window layer.
    "installer": ["platform/"],
    "installer/window": ["platform/", "Win/layer/"],
    # Build tools run on the build machine over the platform; the profile
    # maker reads the press models and the text catalogue.
    "tools": ["platform/"],
    "tools/profile_maker": ["platform/", "foundation/", "core/"],
}

# Folders beside RIPApp/Src whose sources may include anything of it: the
# tests, the benchmarks and the fuzz targets reach into every layer.
FREE = ["tests", "bench", "fuzz"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The index in LAYERS of a path relative to RIPApp/Src, or None."""
    folder = os.path.dirname(rel)
    while folder:
        if folder in LAYERS:
            return LAYERS.index(folder)
        folder = os.path.dirname(folder)
    return None


def is_source(name):
    return name.endswith((".h", ".hpp", ".cpp", ".inl"))


def sources(top):
    for folder, _, names in os.walk(top):
        for name in sorted(names):
            if is_source(name):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def unruled_folders(root):
    """The top folders beside RIPApp/Src that hold sources and have no rule."""
    ruled = {o.split("/")[0] for o in OUTSIDE} | set(FREE) | {"RIPApp"}
    for name in sorted(os.listdir(root)):
        top = os.path.join(root, name)
        # Build trees hold generated sources of their own.
        if name in ruled or name.startswith((".", "build")) or not os.path.isdir(top):
            continue
        if next(sources(top), None) is not None:
            yield name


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

    for name in unruled_folders(root):
        faults.append(f"{name}/: its sources have no rule in the layer check "
                      "(add it to OUTSIDE or FREE in scripts/check-layers.py)")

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
