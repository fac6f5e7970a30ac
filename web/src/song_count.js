// A number of songs as the page and the songbook write it.
export const songsText = (count) => `${count} ${count === 1 ? 'song' : 'songs'}`;
