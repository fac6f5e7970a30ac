// The monospace fonts the layout is tried with. Which font a machine's `monospace` is depends on
// what is installed (Debian's Noto Sans Mono, which LibreOffice pulls in, takes it over from
// DejaVu Sans Mono), and their metrics differ: Noto's line boxes are taller than DejaVu's at the
// same size. So the layout test runs once per font, each made `monospace` by a fontconfig file of
// its own that a browser is started with.
import {spawnSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

// Debian's two common monospace fonts: fonts-dejavu-core and fonts-noto-mono.
export const monospaceFamilies = ['DejaVu Sans Mono', 'Noto Sans Mono'];

// Whether fontconfig has `family` installed.
export function isInstalled(family) {
  const listed = spawnSync('fc-list', [family, 'family'], {encoding: 'utf8'});
  if (listed.error || listed.status !== 0) return false;
  return listed.stdout.split('\n').some((line) => line.split(',').includes(family));
}

const escapeXml = (text) => text.replace(/[<>&"]/g, (c) => `&#${c.charCodeAt(0)};`);

// The environment of a browser whose `monospace` (and `ui-monospace`, which falls back to it) is
// `family`, by a fontconfig file in `folder` that reads the system's configuration first.
export function monospaceEnvironment(family, folder) {
  const path = join(folder, `fonts-${family.replace(/\W+/g, '-')}.conf`);
  writeFileSync(path, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>monospace</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>${escapeXml(family)}</string></edit>
  </match>
</fontconfig>
`);
  return {...process.env, FONTCONFIG_FILE: path};
}
