// The page's list of common words as a plain list, a word a line, for
// codebreaker sha512 --words: the committed file is folded, each line the
// bytes shared with the word before, a tab, and the rest.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function plainCommonWords() {
  const folded = fs.readFileSync(new URL('../../web/common_words.txt', import.meta.url));
  const words = [];
  let word = Buffer.alloc(0);
  for (const line of folded.toString('latin1').split('\n').filter(Boolean)) {
    const [shared, rest] = line.split('\t');
    word = Buffer.concat([word.subarray(0, Number(shared)), Buffer.from(rest, 'latin1')]);
    words.push(word);
  }
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'common-words-')), 'words.txt');
  fs.writeFileSync(file, Buffer.concat(words.flatMap((w) => [w, Buffer.from('\n')])));
  return file;
}
