#!/usr/bin/env python3
"""Makes the benchmark inputs, the same bytes on every run and machine.

    scripts/bench_inputs.py OUTDIR [--scale full|tiny]

Writes into OUTDIR (each whole-text input also as its quarter and half, for
the growth figures):
  mail.txt, mail-h.txt, mail-q.txt   mail-like text: ASCII words with Big5 and
                                     Shift JIS runs, lines of about 70 bytes,
                                     some paragraphs of several KiB without LF
  mail-big5.txt (and -h, -q)         a mail whose CJK runs are all Big5 characters
  mail-utf8.txt (and -h, -q)         the same mail in UTF-8, as the editor
                                     reads it under Big5: each character as
                                     itself, bytes Big5 does not read kept
  random.bin, random-h.bin, -q.bin   random bytes
  random.uu, random-h.uu, -q.uu      those bytes UUENCODED, to decode
  rich.rtf, rich-h.rtf, rich-q.rtf   Rich Text with font and colour tables,
                                     hex escapes and nested groups
  cjk.txt                            lines of Chinese (Big5) mixed with ASCII
                                     words, for one screen paint
  cjk-utf8.txt                       the same in UTF-8
  manifest.json                      sizes and SHA-256 of every file
Full scale is 64 MiB of mail, 64 MiB of random bytes and 24 MiB of Rich Text;
tiny scale is 1/1024 of that, for the smoke tests.

Nothing here depends on Python's own random module: a splitmix64 generator
and SHAKE-256 make the bytes, so the files do not change between Python
versions. Files already made at the same scale by this very script are
kept.
"""
import argparse
import binascii
import hashlib
import json
import os
import sys

VERSION = 2
MIB = 1 << 20


class Rng:
    """splitmix64: small, fast enough, and fixed forever."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.next() % (hi - lo + 1)

    def pick(self, seq):
        return seq[self.next() % len(seq)]


WORDS = (
    "the of and to in is that for it as was with be by on not he this are or his "
    "from at which but have an they you were her she there one all we their has "
    "been if more when will would who so no mail message reply sent meeting "
    "tomorrow office report schedule please thanks regards attached draft review "
    "project budget quarter client order shipment invoice delivery Tokyo Taipei "
    "Osaka Kaohsiung Hong Kong Monday Friday printer network server release "
    "version font encoding character window editor translation contract price"
).split()

BIG5_TRAIL = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
SJIS_TRAIL = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def big5_run(rng, n):
    out = bytearray()
    for _ in range(n):
        out.append(rng.between(0xA4, 0xC5))  # common hanzi
        out.append(rng.pick(BIG5_TRAIL))
    return bytes(out)


def sjis_run(rng, n):
    out = bytearray()
    for _ in range(n):
        if rng.below(3) == 0:  # hiragana
            out += bytes((0x82, rng.between(0x9F, 0xF1)))
        else:  # kanji
            out.append(rng.between(0x89, 0x9F))
            out.append(rng.pick(SJIS_TRAIL))
    return bytes(out)


def words_until(rng, target, cjk_every=6, sjis=True):
    """A run of words and CJK runs about target bytes long, no line break;
    cjk_every 0: ASCII words only."""
    parts = []
    size = 0
    while size < target:
        r = rng.below(cjk_every) if cjk_every else 2  # 2: a word
        if r == 0:
            part = big5_run(rng, rng.between(2, 12))
        elif r == 1 and sjis and rng.below(2) == 0:
            part = sjis_run(rng, rng.between(2, 10))
        else:
            part = rng.pick(WORDS).encode()
            if rng.below(12) == 0:
                part += b","
            elif rng.below(16) == 0:
                part += b"."
        parts.append(part)
        size += len(part) + 1
    return b" ".join(parts)


def mail_pools(rng, small, sjis=True):
    lines = [words_until(rng, rng.between(58, 76), sjis=sjis) for _ in range(512 if small else 8192)]
    long_paras = [words_until(rng, rng.between(2048, 8192), sjis=sjis)
                  for _ in range(8 if small else 128)]
    return lines, long_paras


def big5_prefix(text, n):
    """The first n bytes of a text of ASCII and Big5 pairs, or one fewer so
    that no pair is cut."""
    i = 0
    while i < len(text):
        step = 2 if text[i] >= 0x80 else 1
        if i + step > n:
            break
        i += step
    return text[:i]


def mail_text(rng, size, sjis=True):
    """size bytes or a little more of mail: headers, quoted and plain
    paragraphs of ~70-byte lines, now and then one long paragraph; without
    sjis, its CJK runs are all Big5 characters."""
    lines, long_paras = mail_pools(rng, size < MIB, sjis)
    out = []
    total = 0
    n = 0
    while total < size:
        n += 1
        block = [
            b"From: sender%d@example.com" % rng.below(5000),
            b"To: team%d@example.com" % rng.below(300),
            b"Subject: " + (rng.pick(lines)[:40] if sjis else big5_prefix(rng.pick(lines), 40)),
            b"Date: Mon, %d Mar 1994 %02d:%02d:00 +0800" % (rng.between(1, 28), rng.below(24), rng.below(60)),
            b"",
        ]
        for _ in range(rng.between(2, 9)):
            kind = rng.below(20)
            if kind == 0:
                block.append(rng.pick(long_paras))
            elif kind < 4:
                block.extend(b"> " + rng.pick(lines) for _ in range(rng.between(1, 6)))
            elif kind == 4:
                block.extend(b"\t" + rng.pick(lines) for _ in range(rng.between(1, 3)))
            else:
                block.extend(rng.pick(lines) for _ in range(rng.between(2, 10)))
            block.append(b"")
        block.append(b"-- ")
        block.append(b"")
        chunk = b"\n".join(block) + b"\n"
        out.append(chunk)
        total += len(chunk)
    return b"".join(out)


def cjk_text(rng, line_count):
    """Screen lines of Chinese (Big5) mixed with ASCII words and Big5
    punctuation, each about as wide as a 1600-pixel window."""
    out = []
    for _ in range(line_count):
        parts = []
        size = 0
        while size < 150:
            r = rng.below(6)
            if r < 4:
                part = big5_run(rng, rng.between(4, 16))
                if rng.below(3) == 0:  # a full-width comma or full stop
                    part += rng.pick((b"\xa1\x41", b"\xa1\x43", b"\xa1\x42"))
            else:
                part = rng.pick(WORDS).encode()
            parts.append(part)
            size += len(part) + 1
        out.append(b" ".join(parts))
    return b"\n".join(out) + b"\n"


def uuencode(data, name):
    out = [b"begin 644 %s\n" % name.encode()]
    for i in range(0, len(data), 45):
        out.append(binascii.b2a_uu(data[i:i + 45], backtick=True))
    out.append(b"`\nend\n")
    return b"".join(out)


RTF_HEADER = (
    b"{\\rtf1\\ansi\\ansicpg950\\deff0\\deflang1028"
    b"{\\fonttbl{\\f0\\fnil\\fcharset136 \\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}"
    b"{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fswiss\\fcharset0 Arial;}"
    b"{\\f3\\fmodern\\fcharset128 MS Mincho;}{\\f4\\fnil\\fcharset134 SimSun;}}\n"
    b"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
    b"\\red0\\green0\\blue255;\\red128\\green128\\blue128;}\n"
    b"{\\stylesheet{\\s0\\f1\\fs24 Normal;}{\\s1\\f2\\fs32\\b heading 1;}}\n"
    b"{\\info{\\title Quarterly report}{\\author Office}"
    b"{\\creatim\\yr1994\\mo3\\dy7\\hr9\\min30}}\n"
    b"\\paperw11906\\paperh16838\\margl1800\\margr1800\n"
)


def rtf_hex(raw):
    return b"".join(b"\\'%02x" % c for c in raw)


def rtf_text(rng, size):
    """Rich Text of size bytes or a little more: tables, then paragraphs with
    formatting groups, CJK as hex escapes, symbols and hidden groups."""
    out = [RTF_HEADER]
    total = len(RTF_HEADER)
    while total < size:
        para = [b"\\pard\\plain\\s0\\f%d\\fs%d " % (rng.below(5), rng.pick((20, 22, 24)))]
        for _ in range(rng.between(4, 14)):
            r = rng.below(12)
            if r < 4:
                # Raw CJK bytes would put a Big5 trail byte '{', '}' or '\\' into
                # the markup: CJK comes as hex escapes only.
                para.append(words_until(rng, rng.between(20, 90), cjk_every=0))
            elif r < 6:
                para.append(b"{\\f0 " + rtf_hex(big5_run(rng, rng.between(3, 20))) + b"}")
            elif r == 6:
                para.append(b"{\\f3 " + rtf_hex(sjis_run(rng, rng.between(3, 12))) + b"}")
            elif r == 7:
                para.append(b"{\\b " + rng.pick(WORDS).encode() + b" {\\i\\cf2 "
                            + rng.pick(WORDS).encode() + b"}}")
            elif r == 8:
                para.append(b"\\cf%d %s\\cf1 " % (rng.between(2, 5), rng.pick(WORDS).encode()))
            elif r == 9:
                para.append(b"\\ldblquote %s\\rdblquote \\emdash \\tab " % rng.pick(WORDS).encode())
            elif r == 10:
                para.append(b"{\\*\\bkmkstart mark%d}{\\*\\bkmkend mark%d}" % (rng.below(999), rng.below(999)))
            else:
                para.append(b"{\\ul\\highlight%d %s}" % (rng.between(1, 5), rng.pick(WORDS).encode()))
            para.append(b" ")
        para.append(b"\\par\n")
        chunk = b"".join(para)
        out.append(chunk)
        total += len(chunk)
    out.append(b"}\n")
    return b"".join(out)


def prefix_at_line(data, size):
    """The first size bytes or fewer, ending after a LF."""
    if len(data) <= size:
        return data
    cut = data.rfind(b"\n", 0, size)
    return data[:cut + 1] if cut >= 0 else data[:size]


def rtf_prefix(data, size):
    """A prefix ending after a paragraph, closed as a document again."""
    if len(data) <= size:
        return data
    cut = data.rfind(b"\\par\n", 0, size - 3)
    return data[:cut + 5] + b"}\n"


def as_utf8(big5):
    """The Big5 text in UTF-8: every character as itself, a byte that is
    no Big5 character kept as it is (a stray byte under UTF-8)."""
    return big5.decode("big5hkscs", "surrogateescape").encode("utf-8", "surrogateescape")


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    ap.add_argument("--scale", choices=("full", "tiny"), default="full")
    args = ap.parse_args()
    div = 1 if args.scale == "full" else 1024
    text_size, rtf_size = 64 * MIB // div, 24 * MIB // div
    os.makedirs(args.outdir, exist_ok=True)
    manifest_path = os.path.join(args.outdir, "manifest.json")
    with open(__file__, "rb") as f:
        generator = hashlib.sha256(f.read()).hexdigest()
    want = {"version": VERSION, "scale": args.scale, "generator": generator}
    try:
        with open(manifest_path) as f:
            old = json.load(f)
        if {k: old.get(k) for k in want} == want and all(
                os.path.getsize(os.path.join(args.outdir, name)) == entry["bytes"]
                for name, entry in old["files"].items()):
            print("bench inputs: up to date in %s" % args.outdir)
            return 0
    except (OSError, ValueError, KeyError):
        pass

    files = {}

    def emit(name, data):
        write(os.path.join(args.outdir, name), data)
        files[name] = {"bytes": len(data), "sha256": hashlib.sha256(data).hexdigest()}

    mail = mail_text(Rng(0x5EED0001), text_size)
    mail = prefix_at_line(mail, text_size)
    emit("mail.txt", mail)
    emit("mail-h.txt", prefix_at_line(mail, text_size // 2))
    emit("mail-q.txt", prefix_at_line(mail, text_size // 4))
    # An ordinary mail, for the end-to-end start and keystroke.
    emit("mail-small.txt", prefix_at_line(mail, 8 * 1024 // div))
    utf8 = as_utf8(mail)
    emit("mail-utf8.txt", utf8)
    emit("mail-utf8-h.txt", prefix_at_line(utf8, len(utf8) // 2))
    emit("mail-utf8-q.txt", prefix_at_line(utf8, len(utf8) // 4))
    del mail, utf8

    # A mail that is all Big5, which iconv converts to its end.
    big5 = prefix_at_line(mail_text(Rng(0x5EED0004), text_size, sjis=False), text_size)
    emit("mail-big5.txt", big5)
    emit("mail-big5-h.txt", prefix_at_line(big5, text_size // 2))
    emit("mail-big5-q.txt", prefix_at_line(big5, text_size // 4))
    del big5

    rnd = hashlib.shake_256(b"vellora bench random bytes").digest(text_size)
    for suffix, size in (("", text_size), ("-h", text_size // 2), ("-q", text_size // 4)):
        emit("random%s.bin" % suffix, rnd[:size])
        emit("random%s.uu" % suffix, uuencode(rnd[:size], "random%s.bin" % suffix))
    del rnd

    rtf = rtf_text(Rng(0x5EED0002), rtf_size)
    rtf = rtf_prefix(rtf, rtf_size)
    emit("rich.rtf", rtf)
    emit("rich-h.rtf", rtf_prefix(rtf, rtf_size // 2))
    emit("rich-q.rtf", rtf_prefix(rtf, rtf_size // 4))
    del rtf

    cjk = cjk_text(Rng(0x5EED0003), 400 if div == 1 else 40)
    emit("cjk.txt", cjk)
    emit("cjk-utf8.txt", as_utf8(cjk))

    want["files"] = files
    write(manifest_path, json.dumps(want, indent=1, sort_keys=True).encode())
    print("bench inputs: made %d files in %s" % (len(files), args.outdir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
