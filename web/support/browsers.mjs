// Debian's Chromium and Firefox ESR, headless and cut off from everything, for the browser tests
// and the page benchmark. Never downloads a browser: puppeteer-core only drives those installed
// (Chromium through the DevTools protocol, Firefox through WebDriver BiDi).
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export const engines = ['chromium', 'firefox'];

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
export const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';

// Firefox reaches out for updates, telemetry, blocklists and captive portals unless told not to;
// these prefs come on top of puppeteer's own, which already turn most of that off. A proxy that
// goes nowhere catches anything else that would leave the machine (file:// never uses it).
const firefoxPrefs = {
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'extensions.blocklist.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.http.speculative-parallel-limit': 0,
  'network.prefetch-next': false,
  'network.proxy.type': 1,
  'network.proxy.http': '127.0.0.1',
  'network.proxy.http_port': 9,
  'network.proxy.ssl': '127.0.0.1',
  'network.proxy.ssl_port': 9,
  'network.proxy.no_proxies_on': '',
  'network.proxy.allow_hijacking_localhost': true,
  'toolkit.telemetry.enabled': false,
  'datareporting.healthreport.uploadEnabled': false,
};

// The colour scheme a page sees as the system's (prefers-color-scheme), in each engine's terms;
// puppeteer's emulateMediaFeatures reaches Chromium only.
const chromiumSchemes = {dark: 0, light: 1};
const firefoxSchemes = {dark: 0, light: 1};

function launchOptions(engine, profile, colorScheme, env, languages) {
  if (colorScheme !== undefined && !(colorScheme in chromiumSchemes)) throw new Error(`no such colour scheme: ${colorScheme}`);
  if (engine === 'chromium') {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (colorScheme) args.push(`--blink-settings=preferredColorScheme=${chromiumSchemes[colorScheme]}`);
    // What navigator.languages says (headless Chromium takes it from here, not from --lang).
    if (languages) args.push(`--accept-lang=${languages.join(',')}`);
    // The sandbox cannot start as root; anyone else keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return {browser: 'chrome', executablePath: chromiumPath, headless: true, args, userDataDir: profile, env};
  }
  if (engine === 'firefox') {
    const scheme = colorScheme ? {'layout.css.prefers-color-scheme.content-override': firefoxSchemes[colorScheme]} : {};
    const preferred = languages ? {'intl.accept_languages': languages.join(', ')} : {};
    return {browser: 'firefox', executablePath: firefoxPath, headless: true, userDataDir: profile, env,
      extraPrefsFirefox: {...firefoxPrefs, ...scheme, ...preferred}};
  }
  throw new Error(`no such engine: ${engine}`);
}

// Starts `engine` (one of `engines`) with a profile folder of its own, removed by close();
// `colorScheme` ('dark' or 'light') is the scheme its pages are told the system prefers; `env`,
// the browser's environment (this process's when it is not given); `languages`, the languages
// its user prefers, first the most (BCP 47 tags, such as ['ja', 'en']).
export async function launchBrowser(engine, {colorScheme, env, languages} = {}) {
  const profile = mkdtempSync(join(tmpdir(), `songlist-${engine}-`));
  let browser;
  try {
    browser = await puppeteer.launch(launchOptions(engine, profile, colorScheme, env, languages));
  } catch (error) {
    rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  return {
    browser,
    engine,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

