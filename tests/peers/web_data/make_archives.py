#!/usr/bin/env python3
# Writes the resource archives under res/ (run from this folder).
import zipfile

def make(name, entries, folders=()):
    with zipfile.ZipFile("res/" + name, "w", zipfile.ZIP_DEFLATED) as z:
        for f in folders:
            z.writestr(zipfile.ZipInfo(f), b"")
        for path, data in entries:
            z.writestr(zipfile.ZipInfo(path, (2020, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)

make("R5_sound_3_default.zip", [("sound/click.ogg", b"click v3\n")], ["sound/"])
make("R5_sound_4_default.zip", [("sound/click.ogg", b"click v4\n"), ("sound/win.ogg", b"win v4\n")], ["sound/"])
make("R5_head_1_default.zip", [("head/head_0.png", b"head 0\n")], ["head/"])
make("R5_active_2_default.zip", [("active/banner.png", b"banner\n")], ["active/"])
# entries in sub-folders with no folder entries of their own
make("R5_nested_1_default.zip", [("a/b/c/deep.txt", b"deep\n"), ("a/top.txt", b"top\n")])
# entries that point outside the folder
make("R5_slip_1_default.zip", [("ok.txt", b"fine\n"), ("../slip.txt", b"outside\n")])
make("R5_abs_1_default.zip", [("/tmp/qc_abs_slip.txt", b"absolute\n")])
# not an archive at all
with open("res/R5_corrupt_1_default.zip", "wb") as f:
    f.write(b"PK\x03\x04 this is not really an archive")
# 2 MiB of zeros in a few kilobytes
make("R5_big_1_default.zip", [("big.bin", b"\0" * (2 << 20))])
