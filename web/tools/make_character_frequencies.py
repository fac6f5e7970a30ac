#!/usr/bin/python3
"""Writes web/src/character_frequencies.js: how often each character is written, in bits
(-log2 of its share of the script's characters), for the page's judging of title encodings.

  hanzi    Unicode's Unihan database: kHanyuPinlu, the counts of the Xiandai Hanyu Pinlu
           Cidian (a corpus of 1.8 million characters of modern Chinese), which lists a
           simplified and a traditional form under the same count, so one list serves both
           scripts; and kFrequency, five classes by frequency (see hanzi_bits).
  kanji    Unihan's kJoyoKanji (the 2,136 kanji of the Joyo list) and kJinmeiyoKanji (the 863
           more allowed in names): lists, not counts.
  japanese the kana and kanji of the Japanese gettext catalogues of the programs installed
           (/usr/share/locale/ja), counted; half-width katakana by the counts of the katakana
           they stand for, among katakana alone (a text written in them is written in nothing
           else).
  hangul   the Hangul syllables of the Korean gettext catalogues (/usr/share/locale/ko),
           counted.
Of the gettext catalogues, iso-codes' own are left out: the test corpus comes from those.

Debian's unicode-data package holds the Unihan files. Run: /usr/bin/python3 web/tools/make_character_frequencies.py
"""
import bz2
import collections
import gettext
import glob
import math
import os
import re
import unicodedata

UNIHAN = '/usr/share/unicode'
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'character_frequencies.js')
# Characters rarer than this many bits are left to the encodings' own levels.
RAREST = 17


def unihan(file_name, key):
    values = {}
    with bz2.open(os.path.join(UNIHAN, file_name), 'rt', encoding='utf-8') as file:
        for line in file:
            fields = line.rstrip('\n').split('\t')
            if len(fields) == 3 and fields[1] == key:
                values[chr(int(fields[0][2:], 16))] = fields[2]
    return values


def by_cost(counts):
    """The characters of `counts`, grouped by their cost in whole bits: {bits: characters}."""
    total = sum(counts.values())
    return by_bits({character: -math.log2(count / total) for character, count in counts.items()})


def by_bits(costs):
    tiers = collections.defaultdict(list)
    for character, cost in sorted(costs.items(), key=lambda item: (item[1], item[0])):
        if round(cost) <= RAREST:
            tiers[round(cost)].append(character)
    return {bits: ''.join(characters) for bits, characters in sorted(tiers.items())}


def hanzi_counts():
    readings = unihan('Unihan_Readings.txt.bz2', 'kHanyuPinlu')
    return {character: sum(int(count) for count in re.findall(r'\((\d+)\)', value))
            for character, value in readings.items()}


def hanzi_bits():
    """Each hanzi's cost: the cheaper of its count's and its kFrequency class's. kFrequency
    (Unihan: five classes, from the most frequent, measured on Usenet postings in Big5 and
    GB2312) holds many characters of names that the counts, taken from prose, hold as rare. A
    class costs as its characters' share of the counts, spread evenly over them."""
    counts = hanzi_counts()
    total = sum(counts.values())
    bits = {character: -math.log2(count / total) for character, count in counts.items()}
    classes = collections.defaultdict(list)
    for character, value in unihan('Unihan_DictionaryLikeData.txt.bz2', 'kFrequency').items():
        classes[value].append(character)
    counted = sum(counts.get(character, 0) for members in classes.values() for character in members)
    for members in classes.values():
        share = sum(counts.get(character, 0) for character in members) / counted
        class_bits = math.log2(len(members) / share)
        for character in members:
            bits[character] = min(bits.get(character, math.inf), class_bits)
    # A traditional character is written as often as its simplified form, and the other way
    # round (Unihan's kSimplifiedVariant and kTraditionalVariant), where the lists above hold
    # only one of the two.
    for key in ('kSimplifiedVariant', 'kTraditionalVariant'):
        for character, variants in unihan('Unihan_Variants.txt.bz2', key).items():
            for variant in variants.split():
                other = chr(int(variant[2:], 16))
                if other != character and other in bits:
                    bits[character] = min(bits.get(character, math.inf), bits[other])
    return bits


def catalogue_counts(locale, wanted):
    """The characters of the program messages of `locale` for which `wanted` holds, counted."""
    counts = collections.Counter()
    for path in sorted(glob.glob(f'/usr/share/locale/{locale}/LC_MESSAGES/*.mo')):
        if os.path.basename(path).startswith('iso_'):
            continue
        with open(path, 'rb') as file:
            catalogue = gettext.GNUTranslations(file)
        for text in catalogue._catalog.values():
            if isinstance(text, str):
                counts.update(character for character in text if wanted(character))
    return counts


def is_japanese(character):
    return '\u3041' <= character <= '\u30ff' or '\u4e00' <= character <= '\u9fff'


def half_width_counts(japanese):
    """Half-width katakana, counted as the katakana they write: a voiced one as its base and
    the sound mark."""
    half_width = {unicodedata.normalize('NFKC', chr(code)): chr(code) for code in range(0xff66, 0xff9e)}
    marks = {'\u3099': '\uff9e', '\u309a': '\uff9f'}
    counts = collections.Counter()
    for character, count in japanese.items():
        if not '\u30a1' <= character <= '\u30fc':
            continue
        decomposed = unicodedata.normalize('NFD', character)
        for part in (decomposed[0], *(marks.get(mark) for mark in decomposed[1:])):
            if part in half_width:
                counts[half_width[part]] += count
            elif part in marks.values():
                counts[part] += count
    return counts


def js_tiers(tiers):
    lines = [f'  {bits}: \'{characters}\',' for bits, characters in tiers.items()]
    return '{\n' + '\n'.join(lines) + '\n}'


def main():
    hanzi = by_bits(hanzi_bits())
    japanese_counts = catalogue_counts('ja', is_japanese)
    japanese = by_cost(japanese_counts)
    half_width = by_cost(half_width_counts(japanese_counts))
    hangul = by_cost(catalogue_counts('ko', lambda character: '\uac00' <= character <= '\ud7a3'))
    joyo = ''.join(sorted(unihan('Unihan_OtherMappings.txt.bz2', 'kJoyoKanji')))
    jinmeiyo = ''.join(sorted(unihan('Unihan_OtherMappings.txt.bz2', 'kJinmeiyoKanji')))
    with open(OUTPUT, 'w', encoding='utf-8') as file:
        file.write(f'''// How often characters are written, made by web/tools/make_character_frequencies.py (which
// says where each list comes from): each list maps a cost in bits, -log2 of a character's
// share of its script's text, to the characters of that cost.

// Hanzi of modern Chinese, simplified and traditional forms alike, by their counts in a corpus.
export const hanziBits = {js_tiers(hanzi)};

// Kana and kanji, by their counts in Japanese program messages.
export const japaneseBits = {js_tiers(japanese)};

// Half-width katakana, by the counts of the katakana they write, among katakana.
export const halfWidthBits = {js_tiers(half_width)};

// Hangul syllables, by their counts in Korean program messages.
export const hangulBits = {js_tiers(hangul)};

// The kanji of everyday Japanese (the Joyo list) and those allowed in names besides them.
export const joyoKanji = '{joyo}';
export const jinmeiyoKanji = '{jinmeiyo}';
''')
    for name, tiers in (('hanzi', hanzi), ('japanese', japanese), ('half-width', half_width), ('hangul', hangul)):
        print(name, {bits: len(characters) for bits, characters in tiers.items()})
    print('joyo', len(joyo), 'jinmeiyo', len(jinmeiyo), 'bytes', os.path.getsize(OUTPUT))


if __name__ == '__main__':
    main()
