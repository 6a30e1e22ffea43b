// The two browsers the page is tested in, headless, as the page's tests
// and benchmark start them: Debian's chromium (over the DevTools protocol)
// and Debian's firefox-esr (over WebDriver BiDi), each with a profile of its
// own and without the background traffic that a closed network refuses.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const BROWSERS = ['chromium', 'firefox'];

// `dark` starts Firefox in dark colours, which it cannot be switched to
// over BiDi once started.
export function launchBrowser(name = 'chromium', { dark = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `classic-crypto-${name}-`));
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {
        'network.proxy.type': 0,
        'app.update.enabled': false,
        'browser.safebrowsing.malware.enabled': false,
        'browser.safebrowsing.phishing.enabled': false,
        'datareporting.policy.dataSubmissionEnabled': false,
        'toolkit.telemetry.enabled': false,
        'extensions.update.enabled': false,
        // A page opened from disk may read the files beside it.
        'security.fileuri.strict_origin_policy': false,
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
      },
    });
  }
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}
