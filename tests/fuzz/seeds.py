#!/usr/bin/env python3
"""seeds.py -- writes the fuzz seed corpora from the behaviour cases' files.

usage: python3 tests/fuzz/seeds.py          (from the repository root; rewrites the seeds-*
                                             files of tests/fuzz/corpus/<target>/)

Every case becomes one script input (harness.h) of the target its first call belongs to: its
files, folders and numbered backups, then its calls (at most 8). Failure injection and the
expected results are left out: the targets check their own properties. The object list and
codec seeds, which no case holds yet, are built here from small lists.
"""
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
SEP = b"\n@@\n"

TARGETS = {
    "text": "AddTextToFile RemoveTextFromFile AddFileToFile CheckFileText DelFileList RenameFileList",
    "scenery": "SetSceneryCfg UnSetSceneryCfg SetSceneryCfgX",
    "config": "SetCfg SetFS2000Cfg SetFS2002Cfg SetCFS2Cfg SetCFS2Cheat",
    "sections": "SetSectionEntry RemoveSection SetXML",
    "aircraft": "BuildAircraftCfg UpdateAircraftCfg RenameExtension",
    "vis": "SetSceneryVis UnSetSceneryVis",
    "quickcombat": "AddQuickCombat RemoveQuickCombat",
    "routes": "CopyRoute RemoveRoute",
    "layout": "GSL_Gob2Lay GSL_Lay2Gob GSL_Lays2Gob GSL_Merge_Layouts GSL_Merge_Gobs @GSL_Merge_Gobs$qpct1t1",
    "mission": "GSL_Lay2Mis @GSL_Lay2Mis$qpct1t1 GSL_Extract_Mission GSL_Extract_Mission_Head",
    "gsl": "GSL_AddGob GSL_GetGob GSL_RemGob GSL_Extract_Layout GSL_Insert_Layout GSL_Merge GSL_Split "
           "GSL_Split_List @GSL_Split_List$qpct1 GSL_Extract_List AddGSL RemoveGSL",
    "environ": "GetVer ISCompareDate GetDocumentsFolderFS9 ClearFlightsFS9X ClearFlightsFS9 "
               "GetTimeWithOffset GetFutureTime",
}
TARGET_OF = {name: t for t, names in TARGETS.items() for name in names.split()}


def tokens(text):
    """The words and quoted texts of a directive line, unescaped (as the case runner reads them)."""
    out, i = [], 0
    while i < len(text):
        if text[i] in " \t":
            i += 1
            continue
        tok = bytearray()
        if text[i] == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                c = text[i]
                i += 1
                if c != "\\" or i >= len(text):
                    tok += c.encode("latin-1")
                    continue
                e = text[i]
                i += 1
                if e == "x":
                    tok.append(int(text[i:i + 2], 16))
                    i += 2
                else:
                    tok += {"r": b"\r", "n": b"\n", "t": b"\t", "0": b"\0", "\\": b"\\",
                            '"': b'"'}.get(e, b"\\" + e.encode("latin-1"))
            i += 1
        else:
            while i < len(text) and text[i] not in " \t":
                tok += text[i].encode("latin-1")
                i += 1
        out.append(bytes(tok))
    return out


def expand(b):
    return re.sub(rb"%X(\d+)%", lambda m: b"x" * int(m.group(1)), b)


def cases(path):
    """(title, [(word, tokens)]) for each case of a case file."""
    lines = open(path, encoding="latin-1").read().split("\n")
    joined = []
    for line in lines:
        if line.startswith((" ", "\t")) and joined:
            joined[-1] += line
        elif line.strip() and not line.startswith("#"):
            joined.append(line)
    current = None
    for line in joined:
        word, _, rest = line.partition(" ")
        if word == "case":
            if current:
                yield current
            current = (rest.strip(), [])
        elif current is not None:
            current[1].append((word, tokens(rest)))
    if current:
        yield current


def script(steps):
    records, calls, target = [], 0, None
    for word, t in steps:
        if word == "file" and t:
            records.append(b"file " + t[0] + b"\n" + expand(b"".join(t[1:])))
        elif word == "backups" and len(t) >= 3:
            for n in range(int(t[1]), int(t[2]) + 1):
                records.append(b"file " + t[0] + b".%03d\n" % n + expand(b"".join(t[3:])))
        elif word == "dir" and t:
            records.append(b"dir " + t[0])
        elif word == "call" and t and calls < 8:
            name = t[0].decode("latin-1").lstrip("_")
            target = target or TARGET_OF.get(name)
            records.append(b"call " + b"\t".join([t[0]] + [expand(a) for a in t[1:]]))
            calls += 1
    return target, SEP.join(records)


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def gob_list(blocks):
    """An object list of (name, block) pairs: header, directory, blocks at multiples of 32."""
    count = len(blocks)
    at = 24 + 32 * count
    entries, data = b"", b""
    for name, block in blocks:
        at = (at + 31) & ~31
        pad = at - (24 + 32 * count) - len(data)
        data += b"\0" * pad + block
        entries += le32(at) + le32(len(block)) + le32(len(block)) + name.ljust(20, b"\0")[:20]
        at += len(block)
    end = 24 + 32 * count + len(data)
    head = b"BSGIAB3\0" + le32(100) + le32(count) + le32(end) + le32(2560)
    return head + entries + data


def gob_seeds():
    gob = gob_list([(b"04a12e.gob", b"\x08hangar_a\xcd\xcd" + bytes(range(40)))])
    lst = gob_list([(b"0011aa.gob", b"block one" * 3), (b"77ff00.gob", b"\x01" * 70)])
    damaged = bytearray(lst)
    damaged[12:16] = le32(0x40000000)
    s = {
        "add-get-remove": [b"file GSL/cfs2.gsl\n" + lst, b"file new.gob\n" + gob,
                           b"call AddGob\tnew.gob\tGSL\\cfs2.gsl", b"call GetGobCount\tGSL\\cfs2.gsl",
                           b"call GetGob\t0011aa.gob\tGSL\\cfs2.gsl\tout.gob",
                           b"call RemGob\t77ff00.gob\tGSL\\cfs2.gsl"],
        "numbers-and-names": [b"file a.gsl\n" + lst, b"call GetGobNumber\t1\ta.gsl\tc:\\kelgob.tmp",
                              b"call GetGobNameNumber\t-1\ta.gsl", b"call GetGobNameNumber\t2\ta.gsl",
                              b"call GetGobNameGob\tc:\\kelgob.tmp", b"call GetGobName\t51.5\t-0.12",
                              b"call GetGobNumber\t-2147483648\ta.gsl\tb.gob"],
        "damaged-count": [b"file a.gsl\n" + bytes(damaged), b"file n.gob\n" + gob,
                          b"call AddGob\tn.gob\ta.gsl", b"call RemGob\t0011aa.gob\ta.gsl",
                          b"call GetGobNumber\t5\ta.gsl\tx.gob"],
        "short-list": [b"file a.gsl\n" + lst[:40], b"file n.gob\n" + gob[:70],
                       b"call AddGob\tn.gob\ta.gsl", b"call GetGob\t0011aa.gob\ta.gsl\tx.gob"],
        "empty-list": [b"file a.gsl\n" + gob_list([]), b"file n.gob\n" + gob,
                       b"call AddGob\tn.gob\ta.gsl", b"call AddGob\tn.gob\ta.gsl",
                       b"call GetGobName\tnan\tinf"],
    }
    return {k: SEP.join(v) for k, v in s.items()}, {"object-file": gob, "list": lst,
                                                       "coordinates": struct.pack("<9d", 51.5, -0.12, 270.0, -89.9, 179.9, -180.0, 1e300, -1e-300, 360.0)}


def pe_image(wide=False, version_name=1):
    """A small image with one ".rsrc" section: a version resource (product version 4.1.2.35)."""
    b = bytearray(0x200)

    def p16(at, v):
        b[at:at + 2] = struct.pack("<H", v & 0xFFFF)

    def p32(at, v):
        b[at:at + 4] = struct.pack("<I", v & 0xFFFFFFFF)
    b[0:2] = b"MZ"
    pe = 0x40
    p32(0x3C, pe)
    b[pe:pe + 2] = b"PE"
    opt_size = 240 if wide else 224
    p16(pe + 4, 0x8664 if wide else 0x14C)
    p16(pe + 6, 1)
    p16(pe + 20, opt_size)
    opt = pe + 24
    p16(opt, 0x20B if wide else 0x10B)
    dirs = 112 if wide else 96
    p32(opt + dirs - 4, 16)
    p32(opt + dirs + 16, 0x1000)
    p32(opt + dirs + 20, 0x100)
    sec = opt + opt_size
    b[sec:sec + 5] = b".rsrc"
    p32(sec + 8, 0x100)
    p32(sec + 12, 0x1000)
    p32(sec + 16, 0x100)
    p32(sec + 20, 0x200)
    r = 0x200
    b += bytearray(0x100)
    p16(r + 14, 1)
    p32(r + 16, 16)
    p32(r + 20, 0x80000018)
    p16(r + 0x18 + 14, 1)
    p32(r + 0x18 + 16, version_name)
    p32(r + 0x18 + 20, 0x80000030)
    p16(r + 0x30 + 14, 1)
    p32(r + 0x30 + 16, 0x409)
    p32(r + 0x30 + 20, 0x48)
    p32(r + 0x48, 0x1000 + 0x58)
    p32(r + 0x48 + 4, 92)
    v = r + 0x58
    p16(v, 92)
    p16(v + 2, 52)
    for i, c in enumerate(b"VS_VERSION_INFO\0"):
        p16(v + 6 + 2 * i, c)
    fixed = v + 40
    for k, val in enumerate([0xFEEF04BD, 0x10000, 0x00090009, 0x00090009, 0x00040001, 0x00020023]):
        p32(fixed + 4 * k, val)
    return bytes(b)


def environ_seeds():
    img = pe_image()
    return {
        "version-parts": [b"file x.dll\n" + img] + [b"call GetVer\tx.dll\t%d" % i for i in (0, 1, 2, 3, -1)],
        "wide-image": [b"file y.exe\n" + pe_image(wide=True, version_name=7), b"call GetVer\ty.exe\t2",
                       b"call GetVer\tmissing.dll\t1"],
        "documents-fs9": [b"file fs9/language.dll\n" + img,
                          b"file .config/user-dirs.dirs\n# written by hand\nXDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n",
                          b"file My Docs/Flight Simulator Files/UI Generated Flight.flt\n[Main]\n",
                          b"call GetDocumentsFolderFS9\tshfolder.dll\t%D%\\fs9\t",
                          b"call ClearFlightsFS9X\tshfolder.dll\t%D%\\fs9",
                          b"call ISCompareDate\t01/02/2003\t12/31/2002",
                          b"call GetFutureTime\t31\t12\t1999", b"call GetTimeWithOffset\t-2147483648"],
    }


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for target in list(TARGETS) + ["goblist", "codec", "environ"]:
        folder = os.path.join(CORPUS, target)
        if os.path.isdir(folder):
            for n in os.listdir(folder):
                if n.startswith("seed-"):
                    os.remove(os.path.join(folder, n))
    count = 0
    cases_dir = os.path.join(ROOT, "tests", "cases")
    for case_file in sorted(os.listdir(cases_dir)):
        if not case_file.endswith(".case"):
            continue
        for n, (title, steps) in enumerate(cases(os.path.join(cases_dir, case_file))):
            target, data = script(steps)
            if not target or len(data) > 16384:
                continue
            slug = re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")[:40]
            write(target, "seed-%s-%02d-%s" % (case_file[:-5], n, slug), data)
            count += 1
    lists, raw = gob_seeds()
    for k, v in lists.items():
        write("goblist", "seed-" + k, v)
        count += 1
    for k, v in raw.items():
        write("codec", "seed-" + k, v)
        count += 1
    gob = gob_list([(b"04a12e.gob", b"\x08hangar_a\xcd\xcd" + bytes(40))])
    main = gob_list([(b"0011aa.gob", b"block one" * 3), (b"77ff00.gob", b"\x01" * 70)])
    addon = gob_list([(b"04a12e.gob", b"\x02" * 33), (b"77ff00.gob", b"\x03" * 20)])
    gsl = {
        "merge-split": [b"file GSL/cfs2.gsl\n" + main, b"file add.gsl\n" + addon,
                        b"call _AddGSL\t%D%\tTAG\tadd.gsl", b"call _GSL_Merge\tadd.gsl\tGSL\\cfs2.gsl",
                        b"call _GSL_Split\tadd.gsl\tGSL\\cfs2.gsl", b"call _RemoveGSL\t%D%\tTAG\tadd.gsl"],
        "layouts-of-a-list": [b"file a.gsl\n" + main, b"file n.gob\n" + gob,
                              b"call _GSL_AddGob\tn.gob\ta.gsl",
                              b"call _GSL_Extract_Layout\t04a12e.gob\ta.gsl\tx.lay",
                              b"call _GSL_Insert_Layout\ta.gsl\tx.lay",
                              b"call _GSL_GetGob\t04a12e.gob\ta.gsl\tback.gob",
                              b"call _GSL_RemGob\t0011aa.gob\ta.gsl"],
        "name-lists": [b"file a.gsl\n" + main, b"file names.txt\n0011aa.gob\r\n77ff00.gob\r\n",
                       b"call _GSL_Extract_List\tnames.txt\ta.gsl\tout.gsl",
                       b"call @GSL_Split_List$qpct1\tnames.txt\ta.gsl"],
    }
    for k, v in gsl.items():
        write("gsl", "seed-" + k, SEP.join(v))
        count += 1
    mission = [b"file a.gsl\n" + main, b"file n.gob\n" + gob, b"call _GSL_AddGob\tn.gob\ta.gsl",
               b"call _GSL_Extract_Mission\t04a12e.gob\ta.gsl\tm.mis\tTitle",
               b"call _GSL_Extract_Mission_Head\t04a12e.gob\ta.gsl\th.mis\tTitle\tlayer"]
    write("mission", "seed-of-a-list", SEP.join(mission))
    count += 1
    for k, v in environ_seeds().items():
        write("environ", "seed-" + k, SEP.join(v))
        count += 1
    print("seeds.py: %d seeds written" % count, file=sys.stderr)


if __name__ == "__main__":
    main()
