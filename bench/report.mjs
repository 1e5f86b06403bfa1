// Reads the figures scripts/bench.sh gathered (one JSON file per source in the
// folder given) and prints one table: our figure, the peer's or the limit's,
// their ratio and the aim.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
const read = (name) => (existsSync(join(dir, name)) ? JSON.parse(readFileSync(join(dir, name), 'utf8')) : null);

// Google Benchmark's JSON: the counter of the named benchmark.
const counter = (report, name, key) => {
  const run = report?.benchmarks?.find((b) => b.name === name || b.name.startsWith(name + '/'));
  return run ? run[key] : undefined;
};
const tween = read('TweenBench.json');
const peers = read('peers.json') ?? [];
const peer = (library, workload) => peers.find((p) => p.library === library && p.workload === workload)?.ns_per_step;
const startup = read('startup.json');
const particles = read('ParticleBench.json');
const launch = read('LaunchBench.json');

const rows = [];
const fmt = (v, unit) => (v === undefined || v === null ? 'n/a' : `${Number(v).toPrecision(4)} ${unit}`);
const row = (what, ours, other, otherName, ratio, aim, met) =>
  rows.push([what, ours, `${other} (${otherName})`, ratio, aim, met === undefined ? '' : met ? 'yes' : 'NO']);

for (const workload of ['move', 'seq']) {
  const key = workload === 'move' ? 'ns_per_tween_step' : 'ns_per_sequence_step';
  const ours = counter(tween, `${workload}_step`, key);
  for (const library of ['tween.js', 'gsap']) {
    const theirs = peer(library, workload);
    const ratio = ours && theirs ? theirs / ours : undefined;
    row(`tween ${workload}: step vs ${library}`, fmt(ours, 'ns'), fmt(theirs, 'ns'), library,
      ratio ? `${ratio.toFixed(1)}x faster` : 'n/a', '>= 10x faster', ratio ? ratio >= 10 : undefined);
  }
}
{
  const ours = counter(tween, 'move_step', 'ns_per_tween_step');
  const floor = counter(tween, 'floor', 'ns_per_item_step');
  const ratio = ours && floor ? ours / floor : undefined;
  row('tween move: step vs flat-array floor', fmt(ours, 'ns'), fmt(floor, 'ns'), 'floor',
    ratio ? `${ratio.toFixed(2)}x the floor` : 'n/a', '<= 5x the floor', ratio ? ratio <= 5 : undefined);
}
if (startup) {
  const ratio = startup.game_ms / startup.bare_ms;
  row('start to first frame (median)', fmt(startup.game_ms, 'ms'), fmt(startup.bare_ms, 'ms'), 'bare SDL2 + GL window',
    `${ratio.toFixed(2)}x the bare window`, '<= 1.5x', ratio <= 1.5);
} else {
  row('start to first frame', 'not built yet', '', 'bare window', '', '<= 1.5x');
}
if (particles) {
  const update = counter(particles, 'burst', 'update_GBps');
  const copy = counter(particles, 'burst', 'copy_GBps');
  row('particle update vs copy bandwidth', fmt(update, 'GB/s'), fmt(copy, 'GB/s'), 'memcpy',
    update && copy ? `${(update / copy).toFixed(2)} of copy` : 'n/a', '');
} else {
  row('particle update vs copy bandwidth', 'not built yet', '', 'memcpy', '', '');
}
const failure = (report, name) =>
  report?.benchmarks?.find((b) => (b.name === name || b.name.startsWith(name + '/')) && b.error_occurred)?.error_message;
if (launch && failure(launch, 'HeaviestLaunch')) {
  row('heaviest launch tick', `failed: ${failure(launch, 'HeaviestLaunch')}`, '16667 us', '60 Hz frame', '', '');
} else if (launch) {
  const share = counter(launch, 'HeaviestLaunch', 'worst_share_of_60Hz');
  const mean = counter(launch, 'HeaviestLaunch', 'share_of_60Hz_frame');
  row('heaviest launch tick (worst frame)', fmt(counter(launch, 'HeaviestLaunch', 'worst_us'), 'us'), '16667 us',
    '60 Hz frame', share !== undefined ? `${(share * 100).toFixed(1)}% (mean ${(mean * 100).toFixed(1)}%)` : 'n/a', '');
} else {
  row('heaviest launch tick', 'not built yet', '', '60 Hz frame', '', '');
}
if (launch && failure(launch, 'HeaviestShow')) {
  row('heaviest show tick', `failed: ${failure(launch, 'HeaviestShow')}`, '16667 us', '60 Hz frame', '', '');
} else if (launch && counter(launch, 'HeaviestShow', 'worst_us') !== undefined) {
  const share = counter(launch, 'HeaviestShow', 'worst_share_of_60Hz');
  const mean = counter(launch, 'HeaviestShow', 'share_of_60Hz_frame');
  row('heaviest show tick (worst frame)', fmt(counter(launch, 'HeaviestShow', 'worst_us'), 'us'), '16667 us',
    '60 Hz frame', `${(share * 100).toFixed(1)}% (mean ${(mean * 100).toFixed(1)}%)`, '');
  row('heaviest show particles (peak, mean)',
    `${counter(launch, 'HeaviestShow', 'peak_particles')}, ${Math.round(counter(launch, 'HeaviestShow', 'mean_particles'))}`,
    '', '', '', '');
}

const header = ['measure', 'ours', 'peer or limit', 'ratio', 'aim', 'met'];
const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => String(r[i]).length)));
const line = (cells) => '| ' + cells.map((c, i) => String(c).padEnd(widths[i])).join(' | ') + ' |';
console.log(line(header));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const r of rows) console.log(line(r));
