import {serve} from '/work/main/app/web/serve.mjs';
import {engines} from '/work/main/tests/browser/engines.mjs';
const {server, url} = await serve('/tmp/wk/cs', '127.0.0.1', 0);
const browser = await engines.webkit();
for (let t = 0; t < 6; ++t) {
  const page = await browser.openPhone(360, 640, 1);
  await page.goto(url + 'index.html');
  let r = null;
  for (let i = 0; i < 100 && !r; ++i) { await page.wait(200); r = await page.evaluate(() => window.result || null); }
  console.log(t, r);
  await page.close();
}
await browser.close(); server.close();
