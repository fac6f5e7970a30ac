#!/usr/bin/python3
"""Writes web/support/real_titles.json: short real texts per script, for measuring how well the
page tells title encodings apart on text that nobody here wrote.

Every text comes from a Debian package, read offline:
  iso-codes     country, subdivision, language, currency and script names (its gettext catalogues)
  python3-babel CLDR's names of territories, languages, scripts, currencies, cities and months
  fortunes-zh   the titles of the Tang and Song poems (tang300, song100)
  manpages-ja, manpages-zh
                the one-line summary of each manual page (its NAME section)
None of it is a gettext catalogue of a program: those are what the page's character lists are
counted from (count_message_characters.py), so the two never share a text.

The half-width group is the katakana-only Japanese names written in half-width katakana, as
bank and karaoke systems that keep one byte a character write them.

Run with Debian's python3 (babel is a Debian package): /usr/bin/python3 web/test/make_real_titles.py
"""
import gettext
import glob
import gzip
import hashlib
import json
import os
import re
import unicodedata

from babel import Locale

LOCALE_DIR = '/usr/share/locale'
ISO_DOMAINS = ['iso_3166-1', 'iso_3166-2', 'iso_639-3', 'iso_4217', 'iso_15924']
# The most texts kept of one group, so that the file stays small; picked by a hash of the
# text, which spreads them over every source.
MOST = 600


def iso_names(locale):
    """The names that iso-codes translates into `locale` (those left in English are skipped)."""
    names = []
    for domain in ISO_DOMAINS:
        path = os.path.join(LOCALE_DIR, locale, 'LC_MESSAGES', domain + '.mo')
        if not os.path.exists(path):
            continue
        with open(path, 'rb') as file:
            catalogue = gettext.GNUTranslations(file)
        names += [text for english, text in catalogue._catalog.items()
                  if isinstance(english, str) and english and text != english]
    return names


def english_iso_names():
    path = os.path.join(LOCALE_DIR, 'fr', 'LC_MESSAGES', 'iso_3166-1.mo')
    with open(path, 'rb') as file:
        catalogue = gettext.GNUTranslations(file)
    return [english for english in catalogue._catalog if isinstance(english, str) and english]


def cldr_names(identifier):
    locale = Locale.parse(identifier)
    names = list(locale.territories.values()) + list(locale.languages.values())
    names += list(locale.scripts.values()) + list(locale.currencies.values())
    names += [zone['city'] for zone in locale.time_zones.values() if 'city' in zone]
    for context in ('format', 'stand-alone'):
        names += list(locale.months[context]['wide'].values()) + list(locale.days[context]['wide'].values())
    return names


def poem_titles():
    titles = []
    for book in ('tang300', 'song100'):
        with open(f'/usr/share/games/fortunes/{book}', encoding='utf-8') as file:
            for line in file:
                found = re.search('《(.+?)》', line)
                if found:
                    titles.append(found.group(1))
    return titles


GROFF_ESCAPE = re.compile(r'\\f[A-Z1-9]|\\f\(..|\\[,/&]|\\\(..|\\')


def manual_summaries(language):
    summaries = []
    for path in sorted(glob.glob(f'/usr/share/man/{language}/man*/*.gz')):
        try:
            with gzip.open(path, 'rt', encoding='utf-8') as file:
                lines = file.read().splitlines()
        except (UnicodeDecodeError, OSError):
            continue
        for at, line in enumerate(lines):
            if line.startswith('.SH') and at + 1 < len(lines):
                name_line = GROFF_ESCAPE.sub('', lines[at + 1])
                if '\\-' in name_line or ' - ' in name_line:
                    summaries.append(re.split(r'\\-| - ', name_line, maxsplit=1)[1].strip())
                break
    return summaries


def is_katakana(character):
    return '\u30a1' <= character <= '\u30fa' or character in '\u30fc\u30fb'


# Full-width katakana to half-width: the inverse of NFKC on U+FF61 to U+FF9F, voiced
# syllables written as their base and a separate sound mark, as half-width text does.
HALF_WIDTH = {}
for code in range(0xff61, 0xffa0):
    HALF_WIDTH[unicodedata.normalize('NFKC', chr(code))] = chr(code)
for code in range(0x30a1, 0x30fb):
    decomposed = unicodedata.normalize('NFD', chr(code))
    if chr(code) not in HALF_WIDTH and len(decomposed) == 2 and decomposed[0] in HALF_WIDTH:
        mark = {'\u3099': '\uff9e', '\u309a': '\uff9f'}[decomposed[1]]
        HALF_WIDTH[chr(code)] = HALF_WIDTH[decomposed[0]] + mark


def half_width(text):
    if not all(is_katakana(character) or character == ' ' for character in text):
        return None
    if not all(character in HALF_WIDTH or character == ' ' for character in text):
        return None
    return ''.join(HALF_WIDTH.get(character, character) for character in text)


def scripts(text):
    found = set()
    for character in text:
        code = ord(character)
        if 0x3040 <= code <= 0x30ff:
            found.add('kana')
        elif 0x4e00 <= code <= 0x9fff:
            found.add('han')
        elif 0xac00 <= code <= 0xd7a3:
            found.add('hangul')
        elif 0xc0 <= code <= 0x24f:
            found.add('latin')
    return found


def kept(texts, wanted):
    """The distinct texts of 2 to 40 characters that hold a character of one of the `wanted`
    scripts, at most MOST of them."""
    unique = {text.strip() for text in texts}
    chosen = [text for text in unique if 2 <= len(text) <= 40 and '\n' not in text and scripts(text) & wanted]
    chosen.sort(key=lambda text: hashlib.sha256(text.encode()).hexdigest())
    return sorted(chosen[:MOST])


def main():
    japanese = iso_names('ja') + cldr_names('ja') + manual_summaries('ja')
    groups = {
        'zh-Hans': kept(iso_names('zh_CN') + cldr_names('zh') + poem_titles() + manual_summaries('zh_CN'), {'han'}),
        'zh-Hant': kept(iso_names('zh_TW') + cldr_names('zh_Hant') + cldr_names('zh_Hant_HK') +
                        manual_summaries('zh_TW'), {'han'}),
        'ja': kept(japanese, {'kana', 'han'}),
        'ko': kept(iso_names('ko') + cldr_names('ko'), {'hangul'}),
        'latin': kept(iso_names('es') + iso_names('fr') + iso_names('pt') + iso_names('pt_BR') +
                      cldr_names('es') + cldr_names('fr') + cldr_names('pt'), {'latin'}),
        'vi': kept(iso_names('vi') + cldr_names('vi'), {'latin'}),
        'en': sorted({name for name in english_iso_names() if name.isascii() and 2 <= len(name) <= 40}),
    }
    # Half-width katakana are not in the scripts above: every text of the group is made of them.
    groups['ja-halfwidth'] = sorted(sorted({text for text in map(half_width, japanese) if text and len(text) >= 2},
                                           key=lambda text: hashlib.sha256(text.encode()).hexdigest())[:MOST])
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'real_titles.json')
    with open(path, 'w', encoding='utf-8') as file:
        json.dump(groups, file, ensure_ascii=False, indent=0, sort_keys=True)
        file.write('\n')
    for name, texts in groups.items():
        print(f'{name}: {len(texts)}')


if __name__ == '__main__':
    main()
