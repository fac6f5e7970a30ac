// Chinese characters in their Simplified and Traditional forms (Unihan's variants): a search in
// one form finds titles written in the other, and characters that only one form writes tell a
// letter's form.
import {inBothForms, simplified, traditional} from '../data/han_forms.js';

// The table is all in the Basic Multilingual Plane: a character is one code unit.
const toSimplified = new Map(Array.from(traditional, (character, at) => [character, simplified[at]]));

// The character as Simplified Chinese writes it (後 as 后, 乾 as 干); any other as it is.
export const simplifiedForm = (character) => toSimplified.get(character) ?? character;

// The form of each BMP character that only one form of Chinese writes, looked up for every
// character of a letter's titles.
export const onlyTraditional = 1;
export const onlySimplified = 2;
const forms = new Uint8Array(0x10000);
for (const character of simplified) forms[character.charCodeAt(0)] = onlySimplified;
for (const character of traditional) forms[character.charCodeAt(0)] = onlyTraditional;
for (const character of inBothForms) forms[character.charCodeAt(0)] = 0;

// `onlyTraditional` for 後, `onlySimplified` for 们; 0 for any other UTF-16 code unit (后, 台,
// 干, which both forms write, and anything that is not in the table).
export const chineseForm = (code) => forms[code];
