// Serves a built web folder over HTTP: the files as they are, .wasm with its
// own type (browsers compile it while it downloads), nothing outside the folder.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
};

// Resolves with {server, url} once listening; port 0 picks a free one.
export function serve(folder, host = '127.0.0.1', port = 0) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        let name;
        try {
            name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        const file = path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
            const shown = host.includes(':') ? `[${host}]` : host;
            resolve({server, url: `http://${shown}:${server.address().port}/`});
        });
    });
}

// node app/web/serve.mjs FOLDER [HOST] [PORT]: serves until stopped.
if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, host, port] = process.argv.slice(2);
    const {url} = await serve(folder, host || '127.0.0.1', Number(port || 8080));
    console.log(`Fireworks Workshop is served at ${url} (Ctrl+C stops it)`);
}
