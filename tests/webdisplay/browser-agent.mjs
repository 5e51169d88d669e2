// Debian's chromium, headless, on the station's web display, driven by the
// tests and the benchmark: one JSON command a line on stdin, one JSON answer a
// line on stdout ({"ok":true,"result":...} or {"ok":false,"error":"..."}).
//
//   {"cmd":"open","url":"http://...","width":1280,"height":720}  opens a page (more than one: pages)
//   {"cmd":"eval","js":"...","page":0}           the value of an expression in the page
//   {"cmd":"waitFor","js":"...","timeout":5000}  until the expression is true
//   {"cmd":"touch","x":10,"y":10}                a touch (pointer press and release)
//   {"cmd":"screenshot","path":"..."}
//   {"cmd":"quit"}
//
// Needs playwright-core (npm) and /usr/bin/chromium; downloads no browser.

import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const profile = mkdtempSync(join(tmpdir(), 'station-chromium-'));
let context = null;
const pages = [];

async function browser(width, height) {
  if (!context) {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.STATION_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      viewport: { width, height },
      args: [
        '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        // a page in the background keeps its timers: the benchmark opens many
        '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows',
      ],
    });
  }
  return context;
}

async function run(command) {
  const page = pages[command.page || 0];
  switch (command.cmd) {
  case 'open': {
    const ctx = await browser(command.width || 1280, command.height || 720);
    const p = pages.length === 0 && ctx.pages().length ? ctx.pages()[0] : await ctx.newPage();
    await p.setViewportSize({ width: command.width || 1280, height: command.height || 720 });
    await p.goto(command.url);
    pages.push(p);
    return pages.length - 1;
  }
  case 'eval':
    return await page.evaluate(command.js);
  case 'waitFor': {
    // polled from here: the page's own policy forbids evaluating strings inside it
    const deadline = Date.now() + (command.timeout || 10000);
    for (;;) {
      if (await page.evaluate(command.js))
        return true;
      if (Date.now() > deadline)
        throw new Error(`timed out waiting for ${command.js}`);
      await new Promise((done) => setTimeout(done, 5));
    }
  }
  case 'touch':
    await page.mouse.click(command.x || 10, command.y || 10);
    return true;
  case 'screenshot':
    await page.screenshot({ path: command.path });
    return true;
  case 'quit':
    if (context)
      await context.close();
    rmSync(profile, { recursive: true, force: true });
    process.stdout.write(JSON.stringify({ ok: true, result: true }) + '\n');
    process.exit(0);
  default:
    throw new Error(`unknown command ${command.cmd}`);
  }
}

const lines = createInterface({ input: process.stdin });
let queue = Promise.resolve();
lines.on('line', (line) => {
  queue = queue.then(async () => {
    let answer;
    try {
      answer = { ok: true, result: await run(JSON.parse(line)) };
    } catch (error) {
      answer = { ok: false, error: String(error && error.message || error) };
    }
    process.stdout.write(JSON.stringify(answer === undefined ? null : answer) + '\n');
  });
});
lines.on('close', async () => {
  await queue;
  if (context)
    await context.close().catch(() => {});
  rmSync(profile, { recursive: true, force: true });
  process.exit(0);
});
