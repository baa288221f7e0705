#!/usr/bin/python3
"""Compares tag_words' classes with the Apertium English tagger's on text files.

    compare_with_apertium.py build/bin/tag_words FILE...

Apertium (apertium-eng-spa's analyser and tagger) serves as a reference, not as the
truth: both taggers err. Only single-word units that Apertium knows are compared;
multi-word units ("thanks to"), contractions and unknown words are left out.
Prints the agreement per Apertium class, the confusions, and the agreement among
the words the tagger is confident of (confidence >= --confident).
"""
import argparse
import collections
import re
import subprocess

APERTIUM = "/usr/share/apertium/apertium-eng-spa"
CLASS = {"n": "noun", "np": "proper_noun", "vblex": "verb", "adj": "adjective", "adv": "adverb",
         "preadv": "adverb", "det": "determiner", "prn": "pronoun", "rel": "pronoun", "pr": "preposition",
         "cnjcoo": "conjunction", "cnjsub": "conjunction", "cnjadv": "conjunction", "vbser": "auxiliary_verb",
         "vbhaver": "auxiliary_verb", "vbdo": "auxiliary_verb", "vaux": "auxiliary_verb",
         "vbmod": "auxiliary_verb", "num": "number", "ij": "interjection"}
OPEN = ["noun", "proper_noun", "verb", "adjective", "adverb"]
UNIT = re.compile(r"\^(.*?)\$")
WORD = re.compile(r"[A-Za-z0-9]+")


def apertium_units(text):
    cmd = ("apertium-destxt | lt-proc -w {0}/eng-spa.automorf.bin | "
           "apertium-tagger -g -p {0}/eng-spa.prob").format(APERTIUM)
    out = subprocess.run(cmd, shell=True, input=text, capture_output=True, text=True, check=True).stdout
    for m in UNIT.finditer(out):
        surface, _, analysis = m.group(1).partition("/")
        yield surface, analysis


def reference_tags(text):
    """start offset -> (class, form) for the single-word units Apertium knows."""
    tags = {}
    cursor = 0
    for surface, analysis in apertium_units(text):
        words = WORD.findall(surface)
        if not words:
            continue  # the analyser adds full stops of its own
        at = text.find(surface, cursor, cursor + 400)
        if at < 0:
            continue
        cursor = at + len(surface)
        if len(words) != 1 or analysis.startswith("*") or "+" in analysis or "#" in analysis:
            continue
        tagsOf = re.findall(r"<([^>]+)>", analysis)
        if not tagsOf or tagsOf[0] not in CLASS:
            continue
        cls = CLASS[tagsOf[0]]
        form = "base"
        if cls == "noun" and "pl" in tagsOf:
            form = "plural"
        elif cls == "verb":
            form = next((f for t, f in (("pp", "pp"), ("past", "past"), ("ger", "ger"), ("pprs", "ger"))
                         if t in tagsOf), "3sg" if "p3" in tagsOf and "sg" in tagsOf else "base")
        elif cls == "adjective":
            form = "comp" if "comp" in tagsOf else "sup" if "sup" in tagsOf else "base"
        start = at + surface.find(words[0])
        tags[start] = (cls, form)
    return tags


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tag_words")
    parser.add_argument("files", nargs="+")
    parser.add_argument("--confident", type=int, default=80)
    parser.add_argument("--show", type=int, default=0, help="print this many disagreements")
    args = parser.parse_args()
    confusion = collections.Counter()
    forms = collections.Counter()
    confident = collections.Counter()
    spinnable = collections.Counter()  # words that may spin, by (apertium, ours)
    examples = []
    for path in args.files:
        text = open(path, encoding="utf-8", errors="replace").read()
        ref = reference_tags(text)
        ours = subprocess.run([args.tag_words, path], capture_output=True, text=True, check=True).stdout
        for line in ours.splitlines():
            start, word, cls, form, conf, never = line.split("\t")
            r = ref.get(int(start))
            if not r:
                continue
            confusion[(r[0], cls)] += 1
            if never == "0" and r[0] in OPEN[:1] + OPEN[2:]:
                spinnable[(r[0], cls)] += 1
            if r[0] in OPEN:
                confident[(int(conf) >= args.confident, r[0] == cls)] += 1
            if r[0] == cls and cls in ("noun", "verb", "adjective"):
                forms[(cls, r[1] == form or (r[1] in ("past", "pp") and form in ("past", "pp") and cls == "verb"
                                              and False))] += 1
            if r[0] != cls and (r[0] in OPEN[:1] + OPEN[2:] or cls in OPEN[:1] + OPEN[2:]):
                examples.append("%s: %s ours=%s apertium=%s" % (path.rsplit("/", 1)[-1], word, cls, r[0]))
    total = sum(confusion.values())
    agree = sum(v for (a, b), v in confusion.items() if a == b)
    print("words compared: %d, same class: %.1f %%" % (total, 100.0 * agree / max(total, 1)))
    print("%-16s %7s %8s  most frequent other classes (ours)" % ("apertium class", "n", "agree %"))
    classes = sorted({a for a, _ in confusion}, key=lambda c: -sum(v for (a, _), v in confusion.items() if a == c))
    for c in classes:
        n = sum(v for (a, _), v in confusion.items() if a == c)
        same = confusion[(c, c)]
        others = sorted(((v, b) for (a, b), v in confusion.items() if a == c and b != c), reverse=True)[:4]
        print("%-16s %7d %8.1f  %s" % (c, n, 100.0 * same / n, ", ".join("%s %d" % (b, v) for v, b in others)))
    content = [(a, b) for (a, b) in confusion if a in ("noun", "verb", "adjective", "adverb")]
    cn = sum(confusion[k] for k in content)
    cs = sum(confusion[(a, a)] for a in ("noun", "verb", "adjective", "adverb"))
    print("content words (apertium noun/verb/adjective/adverb): %d, same class %.1f %%" % (cn, 100.0 * cs / max(cn, 1)))
    sn = sum(spinnable.values())
    print("spinnable words apertium calls noun/verb/adjective/adverb: %d, same class %.1f %%" % (
        sn, 100.0 * sum(v for (a, b), v in spinnable.items() if a == b) / max(sn, 1)))
    for c in ("noun", "verb", "adjective", "adverb"):
        n = sum(v for (a, _), v in spinnable.items() if a == c)
        others = sorted(((v, b) for (a, b), v in spinnable.items() if a == c and b != c), reverse=True)[:4]
        if n:
            print("  %-10s %6d %6.1f %%  %s" % (c, n, 100.0 * spinnable[(c, c)] / n,
                                             ", ".join("%s %d" % (b, v) for v, b in others)))
    hi = confident[(True, True)] + confident[(True, False)]
    print("open-class words with confidence >= %d: %.1f %% of them, agreeing %.1f %%; below: agreeing %.1f %%" % (
        args.confident, 100.0 * hi / max(sum(confident.values()), 1), 100.0 * confident[(True, True)] / max(hi, 1),
        100.0 * confident[(False, True)] / max(confident[(False, True)] + confident[(False, False)], 1)))
    for c in ("noun", "verb", "adjective"):
        n = forms[(c, True)] + forms[(c, False)]
        if n:
            print("form agrees (%s, same class): %.1f %% of %d" % (c, 100.0 * forms[(c, True)] / n, n))
    for e in examples[: args.show]:
        print(e)


if __name__ == "__main__":
    main()
