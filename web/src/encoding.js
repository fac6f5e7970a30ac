// The encoding of a letter's titles: which one reads as text, judged on a bounded sample of
// the titles; and the titles decoded with it, as the page shows them.
import {showControls} from './titles.js';

// The encodings offered (WHATWG labels and the names shown), in the order that breaks a tie
// between equally good readings: a UTF-8 reading first, then Japanese before Chinese (text of
// kana alone reads the same in EUC-JP and GB18030).
export const encodings = [
  {label: 'utf-8', name: 'UTF-8'},
  {label: 'shift_jis', name: 'Shift_JIS'},
  {label: 'euc-jp', name: 'EUC-JP'},
  {label: 'big5', name: 'Big5'},
  {label: 'gb18030', name: 'GB18030'},
  {label: 'euc-kr', name: 'EUC-KR'},
  {label: 'windows-1252', name: 'Windows-1252'},
];

// Common characters of the scripts the legacy encodings are for: the words of song titles and
// of everyday text. Text in the right encoding is mostly made of them; bytes read in a wrong
// one give characters of the same blocks, but mostly rare ones.
const commonHanzi =
  '的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学' +
  '对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面' +
  '公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部' +
  '正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关' +
  '并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安' +
  '表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共' +
  '风战干接它许八特觉望直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六功指思非流每青管' +
  '夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父强步完革深区即求品' +
  '士转量空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱党倒未持取设始版双历越史商千片容研' +
  '像找友孩站广改议形委早房音火际则首单据导影失拿网香似斯专石若兵弟谁校读志飞观争究包组造落视济' +
  '喜离虽坐集编宝谈府拉黑且随格尽剑讲布杀微怕母调局根曾准团段终乐切级克精哪官示冷域星夜梦雨泪云' +
  '雪春秋冬歌唱舞恋忆寂寞孤独温柔幸福丽吻伤痛哭泣醉酒梅兰菊竹桃杨柳鸟蝶亮阳晴彩虹洋岛湖河' +
  '故乡妈爸哥姐妹朋伴侣念待承诺誓缘份逢追寻希勇敢浪漫甜蜜忘' +
  '這國個說們為來時會對裡後麼發過學還當經頭見現樣將與實點動長兩從開無問聽機給幾業間東車書電話門' +
  '愛夢淚風雲戀憶獨溫樂麗讓認論義術結隊帶條變聯權該傳紅達辦運強際單據導網專誰讀飛觀爭組視濟離' +
  '雖編寶談劍講殺調團終級黨錢臉寫識極黃聲氣員處總師歲萬華報馬張難數應親關幹戰計錯買賣覺記許設試' +
  '語請議陽陰雙雞顏題飯驚體髮鬥魚鳥齊龍兒內創別劇務勝區協圍園圖場壞夠婦媽孫寧層島幫廣歸錄復態憂' +
  '懷戲擔擇擊擺敗斷於曉曆樹橋歡歷漢滿灣煙熱燈燒營爺牆獲獻環產畫盡監盤眾確禮種稱穩窮' +
  '競筆節範簡類紀約純紙緊細絕絡統絲綠維線練縣縱織繞繼續聖聞聰職腦腳臨興舉藝葉著蘇蘭號衛衝補製' +
  '複規覽訂討訓訪訴詞詩詳誇誠誤課諸謝證譜譯護豐貓負財貴費資賞賢質購贈趕跡蹤躍軍輕輝輪輸轉農' +
  '邊遠適選遺鄉鄰醫釋鈴銀鋼鏡鐘鐵閃閉閒閱闊陣陸陳隨險隱雜靈靜頂順須預願顧顯飄餘館騎驗鬧' +
  '鬼魂鮮鳴麥憐緣諾遙傷癡癒暖蝴滾燦爛擁嗎嘛喔啊呀吧哦嗯哈囉' +
  '気歩桜涙僕君彼様奇永束祈族姉娘旅駅船港町村店茶瞳唇髪胸肩背腕足顔曲' +
  '舟波岸浜砂緑紫嵐霧露猫犬虎円秒番号嫌悲淋哀苦恐怖優綺素敵甘辛覚続超' +
  '渡乗降咲散燃眠醒寝帰読抱踊祭森松黒赤夏歳響扉窓壁屋街角坂丘峠滝灯炎' +
  '闇魔剣戦姫宇宙座昨宵朝昼晩週末季雫粉吹囃唄';
const commonHangul =
  '이다는에가의을고하지서기사리로한도를어자나일대시아들정전인수보그해거주부제우내만면게상것장라했' +
  '성개적생여요실오공소신국경구무동때중문있화원저미없말스비조세연날모마관방물야위니든으금음결안식' +
  '않러까치단본된트업속되명당드발회할래분진계선후교체학현데반심강통차운영김산재건남밖받민두불복법' +
  '용표님외작처점번랑너눈꿈별밤늘바람슴녕싶줘억추간루침빛길봄름겨울꽃달햇살첫입맞춤행손잡' +
  '함께히떠좋싫예뻐워잊림약노널네엔얼굴얘왜줄걸죠겠던될텐럼같은혼' +
  '둘셋' +
  '새벽녀년청춘백설렘편왕' +
  '빠쁘뿐삐씨쓰씩유애와락란련렬령례록론뢰료룡류륙률르른릉희' +
  '갈감갑갖객갱검겁격견곡곤골곳과광괜괴군궁권귀규균극근글' +
  '급긴깊깨꺼꼬꼭꾸끄끝끼낙난납낭냉넘넣념논놀농높놓누뉴느' +
  '능담답댁더덕독돈돌돼뒤득듯등디따딸땅떡또뚜뛰뜨뜻' +
  '랫량렇레려력롭린립막많맘맛망매맥머먹먼멀메며목' +
  '몸못뭐믿밀박밝배버벌범벗베변병봉북붉빌빨빵' +
  '삶삼색석섬송숙순숨술숲쉬슬습승십싸써악' +
  '앉알앞액양언엄었역열염옥온올옷완욕움웃월' +
  '육윤응익읽잃임잔잘잠쟁절젊족존졸좀종죄죽준' +
  '즈즐증직질집짓짜째쪽찌착찬참창찾채책천철초촌총최축출충취측층친칠카커컴케' +
  '코콘크큰키타탈탐태택터테토투특틀티파판팔패퍼페평폐포푸품풍프피필합항핵향' +
  '허험혈협형혜호혹홍확환활황획효훈휘휴흐흑흔흘흰힘';

// How much a character read from a title's bytes says for the reading: each class's weight.
const weights = {neutral: 0, common: 1, kana: 1, rareIdeograph: -0.2, rareHangul: -0.2,
  halfwidthKana: 0.1, cjkSign: 0.2, accented: 1, unlikely: -0.5, wrong: -1, replacement: -2};
const classNames = Object.keys(weights);
const classWeight = Float64Array.from(classNames, (name) => weights[name]);
const classOf = classNames.reduce((classes, name, index) => ({...classes, [name]: index}), {});

// The class of every BMP character, built once.
const classes = new Uint8Array(0x10000);
const mark = (from, to, kind) => classes.fill(classOf[kind], from, to + 1);
mark(0x0080, 0x009f, 'wrong'); // C1 controls: bytes that Windows-1252 leaves undefined
mark(0x00a1, 0x00bf, 'unlikely'); // Latin-1 signs: most are rare in titles
for (const sign of '¡¿«»©®°·ª') mark(sign.charCodeAt(0), sign.charCodeAt(0), 'neutral');
mark(0x00c0, 0x024f, 'accented');
mark(0x00d7, 0x00d7, 'unlikely');
mark(0x00f7, 0x00f7, 'unlikely');
mark(0x1e00, 0x1eff, 'accented');
mark(0x0370, 0x04ff, 'unlikely'); // Greek and Cyrillic: rows of every East Asian set
mark(0x2500, 0x257f, 'unlikely'); // box drawing, ditto
mark(0x1100, 0x11ff, 'wrong'); // Hangul jamo, alone: not how Korean is written
mark(0x3130, 0x318f, 'wrong');
mark(0x3041, 0x30ff, 'kana');
mark(0x31f0, 0x31ff, 'kana');
mark(0x3400, 0x4dbf, 'wrong'); // rare ideographs
mark(0x4e00, 0x9fff, 'rareIdeograph');
mark(0xac00, 0xd7a3, 'rareHangul');
mark(0xe000, 0xf8ff, 'wrong'); // private use
mark(0xf900, 0xfaff, 'wrong'); // compatibility ideographs
mark(0x3000, 0x303f, 'cjkSign'); // ideographic space, brackets and marks
mark(0xff01, 0xff5e, 'cjkSign'); // full-width forms
mark(0xff61, 0xff9f, 'halfwidthKana');
mark(0xfffd, 0xfffd, 'replacement');
for (const common of commonHanzi + commonHangul) mark(common.charCodeAt(0), common.charCodeAt(0), 'common');

// Throws on any byte sequence that is not UTF-8: it tells UTF-8 titles from others.
const strictUtf8 = new TextDecoder('utf-8', {fatal: true});
const isAsciiLetter = (code) => (code | 0x20) >= 0x61 && (code | 0x20) <= 0x7a;

// The bytes a character (not ASCII) takes in `encoding`, near enough for weighing a reading
// per byte: a single byte in Windows-1252 and as Shift_JIS half-width katakana, two bytes for
// most of East Asian sets, four for what GB18030 holds past its two-byte table.
function byteSize(encoding, code) {
  if (encoding === 'windows-1252') return 1;
  if (code >= 0xff61 && code <= 0xff9f) return encoding === 'shift_jis' ? 1 : 2;
  return code > 0xffff ? 4 : 2;
}

// How well `text` (a sample's reading in `encoding`) reads as text, per byte of the sample
// that is not ASCII: from -2 (nothing but errors) to about 1 (common characters only).
function readingScore(text, encoding, nonAsciiBytes) {
  let score = 0;
  for (let at = 0; at < text.length; at += 1) {
    let code = text.charCodeAt(at);
    if (code < 0x80) continue;
    let weight;
    if (code >= 0xd800 && code <= 0xdbff) {
      code = text.codePointAt(at);
      at += 1;
      // Emoji and symbols pass; the supplementary ideographs are rare ones.
      weight = code >= 0x20000 ? weights.wrong : weights.neutral;
    } else {
      const kind = classes[code];
      weight = classWeight[kind];
      // A letter with a diacritic stands next to letters without one, as in "Canción"; runs
      // of them are how East Asian bytes read in Windows-1252.
      if (kind === classOf.accented && !isAsciiLetter(text.charCodeAt(at - 1)) &&
          !isAsciiLetter(text.charCodeAt(at + 1))) weight = weights.unlikely;
    }
    score += weight * byteSize(encoding, code);
  }
  return score / nonAsciiBytes;
}

// Bounds on the sample: enough titles to tell the encodings apart, few enough bytes that
// judging them costs well under a millisecond whatever the letter's size.
const sampleTitles = 2048;
const sampleBytes = 8192;

// The titles of `songs` (indexes) joined, each followed by a line feed.
function joined(catalogue, songs, picked) {
  let size = 0;
  for (const song of picked) size += songs.titleSizes[song] + 1;
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const song of picked) {
    bytes.set(titleBytes(catalogue, songs, song), at);
    at += songs.titleSizes[song];
    bytes[at] = 0x0a;
    at += 1;
  }
  return bytes;
}

const titleBytes = (catalogue, {titleOffsets, titleSizes}, song) =>
  catalogue.subarray(titleOffsets[song], titleOffsets[song] + titleSizes[song]);

function highBytes(title) {
  let high = 0;
  for (let at = 0; at < title.length; at += 1) high += title[at] >> 7;
  return high;
}

// The titles spread over the letter (one every `step`, a step that visits about the titles
// and bytes the bounds allow) that hold a byte that is not ASCII (no other title tells an
// encoding), joined; and how many bytes are not ASCII.
function sample(catalogue, songs) {
  const count = songs.titleOffsets.length;
  let bytesInAll = 0;
  for (let song = 0; song < count; song += 1) bytesInAll += songs.titleSizes[song];
  const step = Math.max(1, Math.floor(count / sampleTitles), Math.floor(bytesInAll / sampleBytes));
  const picked = [];
  let size = 0;
  let nonAscii = 0;
  for (let song = 0; song < count && size < sampleBytes; song += step) {
    const high = highBytes(titleBytes(catalogue, songs, song));
    if (high === 0) continue;
    picked.push(song);
    size += songs.titleSizes[song] + 1;
    nonAscii += high;
  }
  return {bytes: joined(catalogue, songs, picked), nonAscii};
}

// Whether any byte of `catalogue` from `from` to `to` is not ASCII: four bytes at a time, as
// every title of a letter is looked at.
// `bytes` and `words` view the whole of the catalogue's buffer.
function anyHighByte({bytes, words}, start, end) {
  const firstWord = (start + 3) >>> 2;
  const lastWord = end >>> 2;
  let or = 0;
  if (firstWord >= lastWord) {
    for (let at = start; at < end; at += 1) or |= bytes[at];
    return (or & 0x80) !== 0;
  }
  for (let word = firstWord; word < lastWord; word += 1) or |= words[word];
  for (let at = start; at < firstWord * 4; at += 1) or |= bytes[at];
  for (let at = lastWord * 4; at < end; at += 1) or |= bytes[at];
  return (or & 0x80808080) !== 0;
}

// The titles that UTF-8 cannot read, in file order, among the first of those that hold a byte
// that is not ASCII (as many titles and bytes as the sample's bounds allow); those visited;
// and how many of the failing titles' bytes are not ASCII.
function utf8Failures(catalogue, songs) {
  const visited = [];
  const failing = [];
  let size = 0;
  let nonAscii = 0;
  const buffer = {bytes: new Uint8Array(catalogue.buffer),
    words: new Uint32Array(catalogue.buffer, 0, catalogue.buffer.byteLength >>> 2)};
  for (let song = 0; song < songs.titleOffsets.length && visited.length < sampleTitles && size < sampleBytes; song += 1) {
    const start = catalogue.byteOffset + songs.titleOffsets[song];
    if (!anyHighByte(buffer, start, start + songs.titleSizes[song])) continue;
    const title = titleBytes(catalogue, songs, song);
    const high = highBytes(title);
    if (high === 0) continue;
    visited.push(song);
    size += title.length + 1;
    try {
      strictUtf8.decode(title);
    } catch {
      failing.push(song);
      nonAscii += high;
    }
  }
  return {visited, failing, nonAscii};
}

// The legacy encoding whose reading of `bytes` reads most as text.
function bestLegacy(bytes, nonAscii) {
  let best = null;
  let bestScore = -Infinity;
  for (const {label} of encodings.slice(1)) {
    const score = readingScore(new TextDecoder(label).decode(bytes), label, nonAscii);
    if (score > bestScore) {
      best = label;
      bestScore = score;
    }
  }
  return best;
}

// The label of the encoding whose reading of a sample of the titles (`songs`: offsets and
// sizes into `catalogue`) reads most as text. UTF-8 when the sample is valid UTF-8 (bytes of
// other encodings almost never are), or holds only ASCII, unless titles outside it that UTF-8
// cannot read (a few among many ASCII ones) are read by another encoding, which fails on
// fewer of the titles that tell.
export function detectEncoding(catalogue, songs) {
  const {bytes, nonAscii} = sample(catalogue, songs);
  try {
    if (nonAscii > 0) strictUtf8.decode(bytes);
  } catch {
    return bestLegacy(bytes, nonAscii);
  }
  const {visited, failing, nonAscii: failingNonAscii} = utf8Failures(catalogue, songs);
  if (failing.length === 0) return 'utf-8';
  const other = bestLegacy(joined(catalogue, songs, failing), failingNonAscii);
  const decoder = new TextDecoder(other, {fatal: true});
  let otherFails = 0;
  for (const song of visited) {
    try {
      decoder.decode(titleBytes(catalogue, songs, song));
    } catch {
      otherFails += 1;
    }
  }
  return otherFails < failing.length ? other : 'utf-8';
}

// Every song's title decoded from `catalogue` with `choice`, an encoding's label or `auto`
// (the encoding that detectEncoding finds); `songs`: the titles' offsets and sizes. Returns
// the label used and the titles as shown: a byte that does not decode as U+FFFD, and every
// control, format character and separator made visible.
export function decodeTitles(catalogue, songs, choice) {
  const encoding = choice === 'auto' ? detectEncoding(catalogue, songs) : choice;
  // A title's leading byte order mark is one of its bytes too: kept, not dropped.
  const decoder = new TextDecoder(encoding, {ignoreBOM: true});
  const titles = Array.from(songs.titleOffsets, (_, song) => showControls(decoder.decode(titleBytes(catalogue, songs, song))));
  return {encoding, titles};
}
