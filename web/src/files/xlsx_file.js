// The spreadsheet file of a listing (.xlsx, Office Open XML): one sheet with a header row, the
// song number as a number and the title as text. A title is an inline string, never a formula
// nor a value the spreadsheet reads on its own, so "0007", "7/11", "=1+1" and "TRUE" stay the
// text they are, with no guard to show. fflate makes the zip around the parts.
import {zipSync} from 'fflate';

import {isWideCharacter} from '../text/wide_characters.js';

// Characters that XML 1.0 cannot hold (C0 controls but tab and line feed, U+FFFE and U+FFFF:
// a title decoded from the catalogue's bytes can hold U+FFFF), the carriage return, which an
// XML reader would read as a line feed, and the underscore of a literal "_x" (a spreadsheet
// reads "_x", hex digits and an underscore as an escape, "_x0_" too): each is written as
// Office Open XML's escape _xHHHH_, which a spreadsheet reads back as the character. A lone
// surrogate, which no decoded title holds, becomes U+FFFD as in any UTF-8 text.
const escaped = /[\u0000-\u0008\u000b-\u001f\ufffe\uffff]|_(?=x)/g;
const markup = /[&<>"]/g;
const entities = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'};

// Text as the content of an XML element of a cell.
function cellText(text) {
  return text.replace(markup, (c) => entities[c])
    .replace(escaped, (c) => `_x${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}_`);
}

// The width of a column, in the widths of a digit, that shows `text` whole: a wide (East
// Asian) character takes two.
function textWidth(text) {
  let width = 0;
  for (const character of text) width += isWideCharacter(character.codePointAt(0)) ? 2 : 1;
  return width;
}
// The title column: as wide as the widest title, but no wider than a screen shows; longer
// titles are cut at the next cell, whole in the cell itself.
const narrowestTitleColumn = 20;
const widestTitleColumn = 80;

// One part of the package: the XML declaration, then its root element around `content`.
const xmlPart = (root, namespaces, content) =>
  `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<${root} ${namespaces}>${content}</${root}>`;
const spreadsheetNamespace = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"';
const relationshipsNamespace = 'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"';

const inlineString = (reference, text, style = '') =>
  `<c r="${reference}"${style} t="inlineStr"><is><t xml:space="preserve">${cellText(text)}</t></is></c>`;

function sheetXml({header, numbers, titles, songs}) {
  let widestTitle = textWidth(header[1]);
  let widestNumber = textWidth(header[0]);
  const rows = [`<row r="1">${inlineString('A1', header[0], ' s="1"')}${inlineString('B1', header[1], ' s="1"')}</row>`];
  let row = 1;
  for (const song of songs) {
    row += 1;
    const number = String(numbers[song]);
    widestNumber = Math.max(widestNumber, number.length);
    widestTitle = Math.max(widestTitle, textWidth(titles[song]));
    rows.push(`<row r="${row}"><c r="A${row}"><v>${number}</v></c>${inlineString(`B${row}`, titles[song])}</row>`);
  }
  const titleWidth = Math.min(widestTitleColumn, Math.max(narrowestTitleColumn, widestTitle + 2));
  return xmlPart('worksheet', spreadsheetNamespace, `<dimension ref="A1:B${row}"/>` +
    // The header row stays in view while the songs scroll.
    '<sheetViews><sheetView workbookViewId="0">' +
    '<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>' +
    '<selection pane="bottomLeft" activeCell="A2" sqref="A2"/>' +
    '</sheetView></sheetViews>' +
    '<sheetFormatPr defaultRowHeight="15"/>' +
    `<cols><col min="1" max="1" width="${widestNumber + 2}" customWidth="1"/>` +
    `<col min="2" max="2" width="${titleWidth}" customWidth="1"/></cols>` +
    `<sheetData>${rows.join('')}</sheetData>`);
}

// A sheet's name: at most 31 characters, none of : \ / ? * [ ], not starting or ending with an
// apostrophe.
function sheetName(name) {
  const plain = [...name.replace(/[:\\/?*[\]\u0000-\u001f]/g, ' ')].slice(0, 31).join('').replace(/^'+|'+$/g, '').trim();
  return plain === '' ? 'Sheet1' : plain;
}

const packageParts = (name) => ({
  '[Content_Types].xml': xmlPart('Types', 'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"',
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
    '<Default Extension="xml" ContentType="application/xml"/>' +
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
    '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'),
  '_rels/.rels': xmlPart('Relationships', relationshipsNamespace,
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'),
  'xl/workbook.xml': xmlPart('workbook', `${spreadsheetNamespace} xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"`,
    `<sheets><sheet name="${cellText(sheetName(name))}" sheetId="1" r:id="rId1"/></sheets>`),
  'xl/_rels/workbook.xml.rels': xmlPart('Relationships', relationshipsNamespace,
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>' +
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'),
  // Two cell styles: plain, and bold for the header.
  'xl/styles.xml': xmlPart('styleSheet', spreadsheetNamespace,
    '<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>' +
    '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>' +
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
    '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' +
    '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>' +
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'),
});

// A fixed date for every part, so that the same songs give the same file. The fastest level of
// compression: on 30926 titles it deflates in two thirds of the time of the default, to a file
// 3 % larger.
const partDate = new Date(2000, 0, 1);
const encoder = new TextEncoder();

// The .xlsx bytes of the songs `songs` (indexes into `numbers` and `titles`, in the order to
// write them) under the header row `header` ([number, title], in the page's language), on a
// sheet named `name`.
export function xlsxBytes({header, name, numbers, titles, songs}) {
  const parts = {...packageParts(name), 'xl/worksheets/sheet1.xml': sheetXml({header, numbers, titles, songs})};
  const files = Object.fromEntries(Object.entries(parts).map(([path, text]) => [path, encoder.encode(text)]));
  return zipSync(files, {level: 1, mtime: partDate});
}
