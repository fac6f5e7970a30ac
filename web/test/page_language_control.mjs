// The page's language control as a reader uses it: its button opens the list of languages, and
// a language's button takes that language, once. For the browser tests that switch languages.

// Chooses the page's language `code` (pageLanguages' code), and waits until the page is in it.
export async function choosePageLanguage(page, code) {
  await page.click('#page-language');
  await page.click(`#page-languages button[value="${code}"]`);
  await page.waitForFunction((wanted) => document.documentElement.lang === wanted, {}, code);
}

// The language the control says is chosen.
export const chosenPageLanguage = (page) => page.$eval('#page-languages button[aria-current]', (button) => button.value);

// The languages the control offers: [code, its own name, its lang], in order.
export const offeredPageLanguages = (page) => page.$$eval('#page-languages button', (buttons) =>
  buttons.map((button) => [button.value, button.textContent, button.lang]));
