// The three ways to a catalogue: the file input, a file dropped anywhere on the page, and the
// demo button. Each hands `open` the catalogue's name, its size in bytes, and a function that
// reads its bytes (or fails with the browser's reason); a folder dropped goes to `openFolder`
// with its name.

// `limit`: no byte of a file past it changes the listing, so no more is read, and a huge file
// costs no more than the largest catalogue.
export function watchCatalogueChoice({fileInput, demoButton, demo, limit, open, openFolder}) {
  const readFile = (file) => async () => new Uint8Array(await file.slice(0, limit).arrayBuffer());

  fileInput.addEventListener('change', () => {
    const file = fileInput.files[0];
    if (!file) return;
    // The input is emptied at once, so that choosing the same file again (changed on disk)
    // reads it again; the page names the catalogue it shows instead.
    fileInput.value = '';
    open(file.name, file.size, readFile(file));
  });
  demoButton.addEventListener('click', () => {
    const bytes = demo.bytes();
    open(demo.name, bytes.length, async () => bytes);
  });

  addEventListener('dragover', (event) => {
    if (![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  // A drop opens the first file dropped.
  addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    const file = event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    // The browser says which is a folder only for a drop.
    const isDirectory = event.dataTransfer.items[0]?.webkitGetAsEntry?.()?.isDirectory === true;
    if (isDirectory) openFolder(file.name);
    else open(file.name, file.size, readFile(file));
  });
}
