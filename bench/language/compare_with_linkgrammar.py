#!/usr/bin/python3
"""Compares tag_words' open classes with link-grammar's on the words both tag.

    compare_with_linkgrammar.py build/bin/tag_words FILE...

Link-grammar (python3-link-grammar, English dictionary) parses each sentence; a
word it marks .n/.v/.a/.e (and their variants) is compared with the tagger's class.
A gerund (.g) counts as agreeing with a verb or a noun. Words the tagger never
spins are left out. Prints the agreement per link-grammar class and the confusions.
"""
import collections
import os
import re
import subprocess
import sys

LG = {"n": "noun", "n-u": "noun", "s": "noun", "p": "noun", "u": "noun", "ti": "noun", "v": "verb", "v-d": "verb",
      "w": "verb", "w-d": "verb", "q": "verb", "q-d": "verb", "g": "gerund", "a": "adjective", "a-c": "adjective",
      "a-s": "adjective", "e": "adverb", "ee": "adverb"}


def load_linkgrammar():
    import linkgrammar
    saved = [os.dup(1), os.dup(2)]  # loading the dictionary prints locale notes
    with open(os.devnull, "w") as null:
        os.dup2(null.fileno(), 1)
        os.dup2(null.fileno(), 2)
        try:
            dictionary = linkgrammar.Dictionary("en")
        finally:
            for fd, copy in zip((1, 2), saved):
                os.dup2(copy, fd)
                os.close(copy)
    options = linkgrammar.ParseOptions(min_null_count=0, max_null_count=250, max_parse_time=3, linkage_limit=1,
                                       spell_guess=0, verbosity=0)
    return linkgrammar, dictionary, options


def sentences(text):
    """(offset, sentence) for each sentence: cut after . ! ? and at line breaks."""
    for m in re.finditer(r"[^\n.!?]+[.!?]*", text):
        s = m.group(0)
        if len(s.split()) >= 3:
            yield m.start(), s


def reference(text, lg):
    linkgrammar, dictionary, options = lg
    clg = linkgrammar.clinkgrammar
    tags = {}
    for offset, sentence in sentences(text):
        s = linkgrammar.Sentence(sentence, dictionary, options)
        if clg.sentence_parse(s._obj, options._obj) < 0 or clg.sentence_num_valid_linkages(s._obj) == 0:
            continue
        linkage = linkgrammar.Linkage(0, s, options._obj)
        # character offsets are in bytes of the UTF-8 sentence
        raw = sentence.encode("utf-8")
        for i, w in enumerate(linkage.words()):
            if w.startswith("[") or "." not in w[1:]:
                continue
            cls = LG.get(w.rsplit(".", 1)[1])
            if cls:
                start = len(raw[: linkage.word_char_start(i)].decode("utf-8", "replace"))
                tags[offset + start] = cls
    return tags


def main():
    tag_words, files = sys.argv[1], sys.argv[2:]
    lg = load_linkgrammar()
    confusion = collections.Counter()
    for path in files:
        text = open(path, encoding="utf-8", errors="replace").read()
        ref = reference(text, lg)
        for line in subprocess.run([tag_words, path], capture_output=True, text=True, check=True).stdout.splitlines():
            start, word, cls, form, conf, never = line.split("\t")
            r = ref.get(int(start))
            if r and never == "0":
                if r == "gerund":
                    r = cls if cls in ("verb", "noun") else "verb"
                confusion[(r, cls)] += 1
    total = sum(confusion.values())
    print("words compared: %d, same class %.1f %%" % (total, 100.0 * sum(v for (a, b), v in confusion.items()
                                                                         if a == b) / max(total, 1)))
    for c in ("noun", "verb", "adjective", "adverb"):
        n = sum(v for (a, _), v in confusion.items() if a == c)
        others = sorted(((v, b) for (a, b), v in confusion.items() if a == c and b != c), reverse=True)[:4]
        if n:
            print("  %-10s %6d %6.1f %%  %s" % (c, n, 100.0 * confusion[(c, c)] / n,
                                             ", ".join("%s %d" % (b, v) for v, b in others)))


if __name__ == "__main__":
    main()
