#!/usr/bin/python3
"""Writes web/support/vietnamese_titles.json: short real Vietnamese texts, for tuning and
measuring how well the page tells the legacy Vietnamese encodings apart, from each other and
from Windows-1252, on text that nobody here wrote; and short Spanish, French and Portuguese
texts of the same programs, to measure that Windows-1252 titles stay Windows-1252.

The texts are the translations in the gettext catalogues (/usr/share/locale/LANG/LC_MESSAGES)
of the Debian packages named below, as installed: menu labels, names and short messages, as
song titles are short, with the keyboard accelerators (_Mở, &Open) and the placeholders (%s,
%1$d, {name}) taken out, of 1 to 8 words. The packages are split in two, and a text is in one
part only (a text that both hold is kept in the tuning part):

  tuning    the command-line programs' messages: the frequencies and constants of the scoring
            are counted and chosen on these alone. Besides the titles, the words of all their
            Vietnamese messages, long ones too, are counted (vi.tuningWords: each word that holds
            a letter that is not ASCII, small, and how often it is written), and their
            characters (vi.tuningCharacters);
  held-out  the desktop libraries' labels and names (GTK, GLib, keyboard layouts, file types,
            GStreamer...), which nothing is tuned on: the accuracy measured on them is that of
            text the scoring has never seen.

iso-codes is left out: web/support/real_titles.json takes its Vietnamese group from it, so that
group is a third set, of names, that nothing here was tuned on either.

Run with Debian's python3, the packages installed (it says which are missing):
  /usr/bin/python3 web/tools/make_vietnamese_titles.py
"""
import hashlib
import json
import os
import re
import struct
import subprocess
import sys

TUNING = ['git', 'binutils-common', 'libc-l10n', 'bash', 'coreutils', 'tar', 'make', 'wget', 'procps', 'dpkg', 'apt',
          'libapt-pkg6.0', 'findutils', 'diffutils', 'grep', 'sed', 'gettext', 'login', 'man-db', 'libgnutls30',
          'psmisc', 'adduser', 'xz-utils', 'libpam-runtime', 'wdiff']
HELD_OUT = ['libgtk-3-common', 'libgtk2.0-common', 'libglib2.0-data', 'xkb-data', 'shared-mime-info',
            'libgstreamer1.0-0', 'libgstreamer-plugins-base1.0-0', 'at-spi2-common', 'gsettings-desktop-schemas',
            'libexif12', 'libgdk-pixbuf2.0-common', 'libgphoto2-port12', 'xdg-user-dirs']
LATIN = ['es', 'fr', 'pt', 'pt_BR']
# The most texts kept of each part of each group, picked by a hash of the text so that they
# spread over every package: the file stays about 300 KB.
MOST = {'vi': {'tuning': 5000, 'heldOut': 2500}, 'latin': {'tuning': 1000, 'heldOut': 1000}}

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'vietnamese_titles.json')

PLACEHOLDER = re.compile(r"%(\d+\$)?[-+ #'0]*(\*|\d+)?(\.(\*|\d+))?(hh|h|ll|l|L|q|j|z|t|I64)?[diouxXeEfFgGaAcsSpmn%]"
                         r'|%\([a-z_]+\)[sd]|\{[A-Za-z0-9_]*\}|<[^>]*>|&[a-z]+;|\$\{?[A-Za-z_][A-Za-z0-9_]*\}?')
# What no title holds: what is left of markup, options, paths and code.
TECHNICAL = re.compile(r'[=|\\@`$#<>{}~^*]|--|_\w*_|/\w|\w/|\.\w|\w\(|\s-\w')


def package_version(package):
    try:
        return subprocess.run(['dpkg-query', '-W', '-f', '${Version}', package], check=True, capture_output=True,
                              text=True).stdout
    except subprocess.CalledProcessError:
        return None


def licence(package):
    """The licence of the package's files, where its copyright file is in Debian's machine-
    readable format; else None (the file says it in words)."""
    path = f'/usr/share/doc/{package}/copyright'
    with open(path, encoding='utf-8') as file:
        text = file.read()
    found = re.search(r'^Files: \*\s*$.*?^License: (\S+)', text, re.M | re.S) if text.startswith('Format:') else None
    return found.group(1) if found else None


def catalogues(package, language):
    listed = subprocess.run(['dpkg', '-L', package], check=True, capture_output=True, text=True).stdout.split('\n')
    folder = f'/usr/share/locale/{language}/LC_MESSAGES/'
    return sorted(path for path in listed if path.startswith(folder) and path.endswith('.mo'))


def messages(path):
    """The messages of a gettext catalogue (a .mo file): {msgid: msgstr}, decoded in the
    catalogue's own charset (some older ones are in ISO 8859-1); plural forms left out."""
    with open(path, 'rb') as file:
        data = file.read()
    order = '<' if data[:4] == b'\xde\x12\x04\x95' else '>'
    count, originals, translations = struct.unpack(order + '3I', data[8:20])
    pairs = []
    for at in range(count):
        length, offset = struct.unpack(order + '2I', data[originals + 8 * at:originals + 8 * at + 8])
        key = data[offset:offset + length]
        length, offset = struct.unpack(order + '2I', data[translations + 8 * at:translations + 8 * at + 8])
        pairs.append((key, data[offset:offset + length]))
    header = dict(pairs).get(b'', b'')
    found = re.search(rb'charset=([-\w]+)', header)
    charset = found.group(1).decode() if found else 'utf-8'
    return {key.split(b'\x04')[-1].decode(charset): value.decode(charset)
            for key, value in pairs if key and b'\x00' not in key and b'\x00' not in value}


def title(text):
    """A message as a title: accelerators and placeholders out, the punctuation that ends a
    message or a label (a colon, an ellipsis) off its ends; None where it is no title."""
    if '\n' in text or '\t' in text:
        return None
    if text.count('_') == 1:
        text = re.sub(r'_(?=\w)', '', text)
    text = re.sub(r'&(?=\w)', '', text) if text.count('&') == 1 else text
    text = PLACEHOLDER.sub(' ', text)
    text = re.sub(r'\(\s*\)|"\s*"|“\s*”|‘\s*’|\'\s*\'|«\s*»', ' ', text)
    text = re.sub(r'\s+', ' ', text).strip(' :;,.…-–—?!')
    text = re.sub(r'\s+([,.;:!?)])', r'\1', text)
    if TECHNICAL.search(text) or text.count('(') != text.count(')') or text.count('"') % 2:
        return None
    if not 1 <= len(text.split()) <= 8 or not 2 <= len(text) <= 60:
        return None
    if not any(character.isalpha() and ord(character) > 0x7f for character in text):
        return None
    return text


def texts(package, languages, writable):
    found = set()
    for language in languages:
        for path in catalogues(package, language):
            for english, translated in messages(path).items():
                if translated == english:
                    continue
                made = title(translated)
                if made and writable(made):
                    found.add(made)
    return found


def word_counts(packages):
    """The words of every Vietnamese message of `packages` that hold a letter that is not
    ASCII, small, counted; and every character that is not ASCII, small, counted."""
    words = {}
    characters = {}
    for package in packages:
        for path in catalogues(package, 'vi'):
            for english, translated in messages(path).items():
                if translated == english:
                    continue
                small = PLACEHOLDER.sub(' ', translated).lower()
                for word in re.findall(r'[^\W\d_]+', small):
                    if re.search(r'[^\x00-\x7f]', word):
                        words[word] = words.get(word, 0) + 1
                for character in small:
                    if character > '\x7f' and not character.isspace():
                        characters[character] = characters.get(character, 0) + 1
    return dict(sorted(words.items())), dict(sorted(characters.items()))


def cp1252(text):
    try:
        text.encode('cp1252')
        return True
    except UnicodeEncodeError:
        return False


def picked(found, most):
    return sorted(sorted(found, key=lambda text: hashlib.sha256(text.encode()).hexdigest())[:most])


def main():
    missing = [package for package in TUNING + HELD_OUT if package_version(package) is None]
    if missing:
        sys.exit(f'install first: apt-get install {" ".join(missing)}')
    groups = {'vi': (['vi'], lambda text: True), 'latin': (LATIN, cp1252)}
    corpus = {'sources': {}, 'parts': {'tuning': TUNING, 'heldOut': HELD_OUT}}
    for name, (languages, writable) in groups.items():
        parts = {}
        for part, packages in (('tuning', TUNING), ('heldOut', HELD_OUT)):
            found = set()
            for package in packages:
                found |= texts(package, languages, writable)
            parts[part] = found
        parts['heldOut'] -= parts['tuning']
        corpus[name] = {part: picked(found, MOST[name][part]) for part, found in parts.items()}
    corpus['vi']['tuningWords'], corpus['vi']['tuningCharacters'] = word_counts(TUNING)
    for package in TUNING + HELD_OUT:
        corpus['sources'][package] = {
            'version': package_version(package),
            'licence': licence(package) or f'see /usr/share/doc/{package}/copyright',
            'catalogues': sorted({os.path.basename(path) for language in ['vi'] + LATIN
                                  for path in catalogues(package, language)}),
        }
    with open(OUTPUT, 'w', encoding='utf-8') as file:
        json.dump(corpus, file, ensure_ascii=False, indent=0, sort_keys=True)
        file.write('\n')
    for name in groups:
        print(name, {part: len(texts) for part, texts in corpus[name].items()})
    print('bytes', os.path.getsize(OUTPUT))


if __name__ == '__main__':
    main()
