// Song titles made up for the encoding tests and the text benchmark: titles as a catalogue
// holds them, per language, with the extras real titles carry ("(Live)", full-width forms,
// half-width katakana, digits, brackets), made from a seed so that every run makes the same;
// and their bytes in any encoding the page offers.
import {vniLetters, windows1252Punctuation as vniPunctuation} from '../src/data/vietnamese_tables.js';
import {VietnameseDecoder, vietnameseEncodings} from '../src/text/vietnamese_encodings.js';

// A small, seeded generator of numbers in [0, 1) (mulberry32).
export function randomFrom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const words = (text) => text.split('|');

const simplified = words('月亮代表我的心|甜蜜蜜|小城故事|朋友|后来|童话|稻香|青花瓷|夜曲|晴天|七里香|演员|' +
  '说散就散|平凡之路|成都|南山南|光年之外|泡沫|告白气球|体面|凉凉|红豆|传奇|匆匆那年|小幸运|岁月神偷|十年|' +
  '爱情转移|富士山下|浮夸|吻别|情非得已|老男孩|海阔天空|真的爱你|光辉岁月|不再犹豫|千千阙歌|菊花台|东风破|' +
  '发如雪|简单爱|说好的幸福呢|遇见|勇气|宁夏|我只在乎你|但愿人长久|恰似你的温柔|掌声响起|鸿雁|山丘|' +
  '漂洋过海来看你|水星记|起风了|少年|孤勇者|错位时空|年少有为|可能|大鱼|消愁|像我这样的人|走马|理想三旬|' +
  '贝加尔湖畔|董小姐|斑马斑马|那些花儿|同桌的你|北京北京|我们不一样|追梦赤子心|倔强|突然好想你|温柔|知足|' +
  '离开地球表面|听妈妈的话|烟花易冷|爱你一万年|酒干倘卖无|爱拼才会赢|好汉歌|难忘今宵|新鸳鸯蝴蝶梦|铁血丹心|' +
  '万水千山总是情|上海滩|沧海一声笑|春天里|怒放的生命|那些年|我的歌声里|小苹果|最炫民族风|套马杆|荷塘月色|' +
  '自由飞翔|隐形的翅膀|江南|曹操|不能说的秘密|听海|后会无期|夜夜夜夜|征服|死了都要爱|红日|喜欢你|单车');
const simplifiedExtras = words(' (Live)|（伴奏）|（DJ版）| (Remix)|（女声版）| 2023|（电影《少年》主题曲）');
const traditional = words('月亮代表我的心|甜蜜蜜|小城故事|朋友|後來|童話|稻香|青花瓷|夜曲|晴天|七里香|演員|' +
  '說散就散|平凡之路|成都|南山南|光年之外|泡沫|告白氣球|體面|涼涼|紅豆|傳奇|匆匆那年|小幸運|歲月神偷|十年|' +
  '愛情轉移|富士山下|浮誇|吻別|情非得已|老男孩|海闊天空|真的愛你|光輝歲月|不再猶豫|千千闕歌|菊花台|東風破|' +
  '髮如雪|簡單愛|說好的幸福呢|遇見|勇氣|寧夏|我只在乎你|但願人長久|恰似你的溫柔|掌聲響起|鴻雁|山丘|' +
  '漂洋過海來看你|水星記|起風了|少年|孤勇者|錯位時空|年少有為|可能|大魚|消愁|像我這樣的人|那些花兒|' +
  '同桌的你|倔強|突然好想你|溫柔|知足|離開地球表面|聽媽媽的話|煙花易冷|愛你一萬年|舞女|酒干倘賣無|家後|' +
  '愛拼才會贏|雪中紅|望春風|雨夜花|月夜愁|補破網|港都夜雨|針線情|惜別的海岸|車站|浪子的心情|愛情的騙子我問你|' +
  '向前走|戀曲1990|鹿港小鎮|橄欖樹|外婆的澎湖灣|童年|被遺忘的時光|後來的我們|小情歌|擁抱|倔強|聽見下雨的聲音');
const traditionalExtras = words(' (Live)|（伴唱）|（國語）|（台語）| (Remix)|【KTV】| 2019');
const japanese = words('さくら|夜空ノムコウ|君と夏祭り|千本桜|残酷な天使のテーゼ|涙そうそう|世界に一つだけの花|' +
  '天体観測|小さな恋のうた|糸|雪の華|晴れたらいいね|翼をください|上を向いて歩こう|川の流れのように|' +
  '津軽海峡・冬景色|天城越え|ハナミズキ|負けないで|ありがとう|紅蓮華|夜に駆ける|白日|Lemon|' +
  '丸の内サディスティック|恋するフォーチュンクッキー|会いたくて 会いたくて|チェリー|ロビンソン|粉雪|奏|' +
  '栄光の架橋|愛をこめて花束を|ultra soul|春よ、来い|異邦人|木綿のハンカチーフ|北酒場|与作|少年時代|' +
  'secret base ～君がくれたもの～|硝子の少年|青春アミーゴ|マリーゴールド|打上花火|前前前世|ＬＯＶＥマシーン|' +
  '恋|ドライフラワー|怪物|アイドル|裸の心|香水|群青|シャルル|うっせぇわ|ｶﾗｵｹ天国|ｻｸﾗ ｻｸﾗ|ﾏﾂｹﾝｻﾝﾊﾞII|' +
  '神田川|なごり雪|赤いスイートピー|瑠璃色の地球|時の流れに身をまかせ|夢をあきらめないで|島唄|浪漫飛行|' +
  'さよならの向う側|ルージュの伝言|やさしさに包まれたなら|いとしのエリー|勝手にシンドバッド|真夏の果実|' +
  '桜坂|ひまわりの約束|炎|残響散歌|ミックスナッツ|きらり|花に亡霊|猫|水平線|Pretender|宿命|007のテーマ');
const japaneseExtras = words(' (Live)|（ＴＶサイズ）|【カラオケ】| ～ver.2～| feat. 初音ミク|（ﾒﾄﾞﾚｰ）| 2nd');
const korean = words('사랑해|보고 싶다|눈의 꽃|봄날|밤편지|좋은 날|너를 위해|그대에게|아리랑|희망가|' +
  '첫눈처럼 너에게 가겠다|벚꽃 엔딩|너의 의미|가시|응급실|사랑비|거짓말|잔소리|내 사랑 내 곁에|취중진담|' +
  '서른 즈음에|걱정 말아요 그대|여행|안녕|이별택시|소주 한 잔|시간을 달려서|빨간 맛|다시 만난 세계|' +
  '강남스타일|너랑 나|좋니|모든 날 모든 순간|어떻게 이별까지 사랑하겠어|널 사랑하지 않아|사건의 지평선|' +
  '주저하는 연인들을 위해|한숨|꽃길|천 년의 사랑|나는 나비|붉은 노을|밤양갱|첫사랑|바람의 노래|향수|' +
  '님은 먼 곳에|돌아와요 부산항에|동백 아가씨|칠갑산|광화문 연가|비처럼 음악처럼|너에게 난, 나에게 넌|' +
  '오래된 노래|미아|금요일에 만나요|너랑 나|좋은 사람|낭만 고양이|말리꽃|야생화|그날들|나만 몰랐던 이야기|' +
  '시든 꽃에 물을 주듯|신호등|라일락|에잇|Love wins all|퀸카|Hype Boy|사랑은 늘 도망가|우리들의 블루스');
const koreanExtras = words(' (Live)| (Feat. 아이유)| (Inst.)| [MR]| 2024| (드라마 OST)|（리메이크）');
const spanish = words('Canción del mariachi|Bésame mucho|La bamba|Cielito lindo|Despacito|Corazón espinado|' +
  'Vivir mi vida|Bailando|Te amo|Mañana|Corazón partido|Me olvidé de vivir|Amor eterno|El triste|Señorita|' +
  'Niña bonita|¿Dónde estás corazón?|¡Ay, Jalisco, no te rajes!|Quizás, quizás, quizás|Sabor a mí|' +
  'Contigo aprendí|Volver, volver|Cucurucucú paloma|Gracias a la vida|Piel canela|La vida es un carnaval|' +
  'Oye cómo va|Ojalá|Mi corazón encantado|Limón y sal|Canción de amor|Así fue|Amor de mis amores|' +
  'El último adiós|Qué bonito|Tú|Acompáñame|Hawái|Pegao|Ella|Fantasía|La gozadera|Adiós amor|' +
  'Cómo te voy a olvidar|Héroe|Bonita|Pensando en ti|Labios compartidos|Obsesión|Propuesta indecente|' +
  'Suavemente|La camisa negra|Ojos así|Rayando el sol|Cuando nadie ve|Tiburón|Mentiroso|El sol no regresa');
const spanishExtras = words(' (Live)| (En Vivo)| - Remix| (Versión Acústica)| 2020| (feat. Maná)| [Karaoke]');
const vietnamese = words('Diễm Xưa|Hà Nội mùa thu|Nối vòng tay lớn|Tình ca|Mưa hồng|Biển nhớ|' +
  'Còn tuổi nào cho em|Cát bụi|Chiếc lá cuối cùng|Em ơi Hà Nội phố|Đêm đông|Giọt nắng bên thềm|' +
  'Người tình mùa đông|Hạ trắng|Lạc trôi|Nơi này có anh|Hãy trao cho anh|Đừng làm trái tim anh đau|' +
  'Chạy ngay đi|Sóng gió|Bạc phận|Đom đóm|Một nhà|Mẹ yêu con|Quê hương|Tình yêu màu nắng|Đường xưa lối cũ|' +
  'Chuyện tình Lan và Điệp|Thành phố buồn|Sầu tím thiệp hồng|Ướt mi|Bông hồng cài áo|Ru con|Dòng sông lơ đãng|' +
  'Mùa xuân đầu tiên|Xuân này con không về|Thương nhau ngày mưa|Phố cũ|Như ngày hôm qua|Em của ngày hôm qua');
const vietnameseExtras = words(' (Live)| (Remix)| (Beat)| - Tone Nữ| 2022| (Acoustic)| [Karaoke]');
const english = words('Moon River|My Heart Will Go On|Yesterday|Hey Jude|Let It Be|Bohemian Rhapsody|' +
  'Imagine|Hotel California|Take On Me|Don\'t Stop Believin\'|I Will Always Love You|Sweet Caroline|' +
  'Livin\' on a Prayer|Wonderwall|Shallow|Perfect|Someone Like You|Rolling in the Deep|Dancing Queen|Africa|' +
  'Billie Jean|Country Roads|Fly Me to the Moon|My Way|Yesterday Once More|Love Me Tender|500 Miles|' +
  'Summer of \'69|Under Pressure|Yellow|Creep|Hallelujah|Stand by Me|Let It Go|Shape of You|Bad Guy|Hello');
const englishExtras = words(' (Live)| [Remastered 2011]| - Acoustic| (Radio Edit)| 2.0| (feat. Sia)| #1');

// The languages, each with its titles and the extras a title may carry; `encodings`: those a
// catalogue of the language is written in, whose detection the table test insists on.
export const languages = [
  {name: 'Chinese (simplified)', titles: simplified, extras: simplifiedExtras, brackets: '《》', encodings: ['utf-8', 'gb18030']},
  {name: 'Chinese (traditional)', titles: traditional, extras: traditionalExtras, brackets: '「」', encodings: ['utf-8', 'big5']},
  {name: 'Japanese', titles: japanese, extras: japaneseExtras, brackets: '「」', encodings: ['utf-8', 'shift_jis', 'euc-jp']},
  {name: 'Korean', titles: korean, extras: koreanExtras, brackets: '【】', encodings: ['utf-8', 'euc-kr']},
  {name: 'Spanish', titles: spanish, extras: spanishExtras, encodings: ['utf-8', 'windows-1252']},
  {name: 'Vietnamese', titles: vietnamese, extras: vietnameseExtras, encodings: ['utf-8', 'windows-1258', 'tcvn', 'viscii', 'vni']},
  {name: 'English', titles: english, extras: englishExtras, encodings: ['utf-8', 'shift_jis', 'euc-jp',
    'big5', 'gb18030', 'euc-kr', 'windows-1252', 'windows-1258', 'tcvn', 'viscii', 'vni']},
];

// One title of `language`: mostly a title as it is, sometimes two joined, with an extra, or
// with a number before it, as catalogues have them.
export function makeTitle(language, random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  let title = pick(language.titles);
  const roll = random();
  if (roll < 0.15) title += pick(language.extras);
  else if (roll < 0.2) title = `${title} / ${pick(language.titles)}`;
  else if (roll < 0.25) title = `${1 + Math.floor(random() * 99)}. ${title}`;
  else if (roll < 0.28 && language.brackets) title = `${language.brackets[0]}${title}${language.brackets[1]}`;
  return title;
}

// Encoders for the legacy encodings, which TextEncoder cannot write: every character that
// TextDecoder makes from one byte sequence, mapped back to the first such sequence (shortest
// first).
const encoders = new Map();

function sequences(encoding) {
  const found = [];
  const single = (from, to) => { for (let b = from; b <= to; b += 1) found.push([b]); };
  const pairs = (leads, trails) => {
    for (let lead = leads[0]; lead <= leads[1]; lead += 1) {
      for (let trail = trails[0]; trail <= trails[1]; trail += 1) found.push([lead, trail]);
    }
  };
  if (encoding === 'windows-1252') single(0, 0xff);
  else single(0, 0x7f);
  if (encoding === 'shift_jis') { single(0xa1, 0xdf); pairs([0x81, 0xfc], [0x40, 0xfc]); }
  if (encoding === 'euc-jp') { pairs([0x8e, 0x8e], [0xa1, 0xdf]); pairs([0xa1, 0xfe], [0xa1, 0xfe]); }
  // Big5 as the Encoding Standard writes it: no lead byte below 0xA1 (Hong Kong's additions),
  // which browsers read but neither they nor node write.
  if (encoding === 'big5') pairs([0xa1, 0xfe], [0x40, 0xfe]);
  if (encoding === 'euc-kr') pairs([0x81, 0xfe], [0x41, 0xfe]);
  if (encoding === 'gb18030') {
    pairs([0x81, 0xfe], [0x40, 0xfe]);
    for (let a = 0x81; a <= 0x84; a += 1) {
      for (let b = 0x30; b <= 0x39; b += 1) {
        for (let c = 0x81; c <= 0xfe; c += 1) {
          for (let d = 0x30; d <= 0x39; d += 1) found.push([a, b, c, d]);
        }
      }
    }
  }
  return found;
}

// What the Encoding Standard, and so every browser, decodes Windows-1252's bytes 0x80 to 0x9F
// as; node's decoder gives C1 controls instead, so node could not write these characters.
const windows1252Punctuation = '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';

function encoderOf(encoding) {
  if (!encoders.has(encoding)) {
    const decoder = new TextDecoder(encoding, {fatal: true});
    const map = new Map();
    for (const bytes of sequences(encoding)) {
      let text;
      try {
        text = decoder.decode(Uint8Array.from(bytes));
      } catch {
        continue;
      }
      if ([...text].length === 1 && !map.has(text)) map.set(text, bytes);
    }
    if (encoding === 'windows-1252') {
      for (const [at, character] of [...windows1252Punctuation].entries()) map.set(character, [0x80 + at]);
    }
    encoders.set(encoding, map);
  }
  return encoders.get(encoding);
}

const toneMarks = new Set(['\u0300', '\u0301', '\u0303', '\u0309', '\u0323']);

// Each character of a table of one character a byte, mapped to its byte (the first, when two
// bytes make the same character).
function inverse(text) {
  const bytes = new Map();
  for (let byte = 0; byte < text.length; byte += 1) if (!bytes.has(text[byte])) bytes.set(text[byte], [byte]);
  return bytes;
}

// Every byte as the page's decoder of `label` reads it alone.
const alone = (label) => {
  const decoder = new VietnameseDecoder(label);
  return Array.from({length: 256}, (_, byte) => decoder.decode(Uint8Array.of(byte))).join('');
};

// The bytes of each character that the Vietnamese encoding `label` can write: a character its
// table holds as it is, else (see encodeVietnamese) a letter it holds and the tone mark.
function vietnameseEncoderOf(label) {
  let map;
  if (label === 'vni') {
    map = inverse(`${Array.from({length: 128}, (_, byte) => String.fromCharCode(byte)).join('')}${vniPunctuation}`);
    for (let byte = 0xa0; byte < 0x100; byte += 1) map.set(String.fromCharCode(byte), [byte]);
    const used = new Set();
    const letters = vniLetters.split(' ').map(([letter, ...bytes]) => [letter, bytes.map((byte) => byte.charCodeAt(0))]);
    for (const [, bytes] of letters) for (const byte of bytes) if (byte >= 0x80) used.add(byte);
    // A byte that VNI gives to its letters writes no Latin-1 character.
    for (const [character, bytes] of map) if (used.has(bytes[0])) map.delete(character);
    for (const [letter, bytes] of letters) map.set(letter, bytes);
  } else {
    const table = alone(label);
    map = inverse(table);
    // Bytes that decode as C1 controls stand for no character (Windows-1258's undefined ones).
    for (let byte = 0x80; byte < 0xa0; byte += 1) if (table.charCodeAt(byte) === byte) map.delete(table[byte]);
  }
  return map;
}

const vietnameseLabels = new Set(vietnameseEncodings.map(({label}) => label));

// The bytes of `text` in `label`, one of the Vietnamese encodings, or null when it cannot
// write all of it: a character its table holds as it is, else a letter it holds followed by
// the tone mark (Windows-1258 and TCVN write a tone so where the letter with it has no byte of
// its own, as Windows' and glibc's converters do).
export function encodeVietnamese(text, label) {
  if (!encoders.has(label)) encoders.set(label, vietnameseEncoderOf(label));
  const map = encoders.get(label);
  const bytes = [];
  for (const character of text.normalize('NFC')) {
    let sequence = map.get(character);
    if (!sequence && label !== 'vni') {
      const parts = [...character.normalize('NFD')];
      const tone = parts.find((part) => toneMarks.has(part));
      const base = tone && parts.filter((part) => part !== tone).join('').normalize('NFC');
      if (base && map.has(base) && map.has(tone)) sequence = [...map.get(base), ...map.get(tone)];
    }
    if (!sequence) return null;
    bytes.push(...sequence);
  }
  return Uint8Array.from(bytes);
}

// The bytes of `text` in `encoding`, or null when the encoding cannot write all of it.
export function encode(text, encoding) {
  if (encoding === 'utf-8') return new TextEncoder().encode(text);
  if (vietnameseLabels.has(encoding)) return encodeVietnamese(text, encoding);
  const map = encoderOf(encoding);
  const bytes = [];
  for (const character of text) {
    const sequence = map.get(character);
    if (!sequence) return null;
    bytes.push(...sequence);
  }
  return Uint8Array.from(bytes);
}

// A letter's worth of titles of `language` that `encoding` can write, `count` of them, with
// their bytes; null when the encoding cannot write most of the language's titles.
export function makeLetter(language, encoding, count, random) {
  const titles = [];
  const bytes = [];
  for (let tries = 0; titles.length < count; tries += 1) {
    if (tries > 4 * count + 40) return null;
    const title = makeTitle(language, random);
    const encoded = encode(title, encoding);
    if (!encoded) continue;
    titles.push(title);
    bytes.push(encoded);
  }
  return {titles, bytes};
}

// Catalogue-like bytes holding `titleBytes` one after the other, and the songs as the core
// gives them: each title's offset and size (numbers from 1).
export function lay(titleBytes) {
  const size = titleBytes.reduce((sum, title) => sum + title.length + 4, 0);
  const catalogue = new Uint8Array(size);
  const count = titleBytes.length;
  const songs = {numbers: new Uint32Array(count), titleOffsets: new Uint32Array(count),
    titleSizes: new Uint32Array(count)};
  let at = 0;
  for (const [song, title] of titleBytes.entries()) {
    at += 4; // where a record's length, code and index stand
    catalogue.set(title, at);
    songs.numbers[song] = song + 1;
    songs.titleOffsets[song] = at;
    songs.titleSizes[song] = title.length;
    at += title.length;
  }
  return {catalogue, songs};
}
