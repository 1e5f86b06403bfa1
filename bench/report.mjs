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
const memory = read('memory.json');
const render = read('render.json');

const rows = [];
const fmt = (v, unit) => (v === undefined || v === null ? 'n/a' : `${Number(v).toPrecision(4)} ${unit}`);
const row = (what, ours, other, otherName, ratio, aim, met) =>
  rows.push([what, ours, other ? `${other} (${otherName})` : '', ratio, aim, met === undefined ? '' : met ? 'yes' : 'NO']);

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
  for (const [what, ms] of [['warm data folder', startup.game_ms], ['empty data folder', startup.cold_ms]]) {
    if (ms === undefined) continue;
    const ratio = ms / startup.bare_ms;
    row(`start to first frame, ${what} (median)`, fmt(ms, 'ms'), fmt(startup.bare_ms, 'ms'), 'bare SDL2 + GL window',
      `${ratio.toFixed(2)}x the bare window`, '<= 1.5x', ratio <= 1.5);
  }
} else {
  row('start to first frame', 'not built yet', '', 'bare window', '', '<= 1.5x');
}
if (memory) {
  const ratio = memory.game_kb / memory.bare_kb;
  row('peak resident memory', fmt(memory.game_kb / 1024, 'MB'), fmt(memory.bare_kb / 1024, 'MB'), 'bare SDL2 + GL window',
    `${ratio.toFixed(2)}x the bare window`, '<= 1.5x', ratio <= 1.5);
}
if (render) {
  const floor = render.floor_ms;
  const size = `${render.width}x${render.height}, ${render.samples}x MSAA`;
  const frames = [
    ['crafting frame (filling), High', render.crafting_ms, '<= 3x'],
    ['crafting frame (filling), Low', render.crafting_low_ms, ''],
    [`crafting frame with its preview window (${render.preview_particles} particles), drawn in pairs`,
      render.crafting_paired_ms, ''],
    ['crafting frame without the preview window, drawn in pairs', render.crafting_without_preview_ms, ''],
    [`launch frame (${render.launch_particles} particles), High`, render.launch_ms, '<= 3x'],
    ['launch frame, Low', render.launch_low_ms, ''],
    ['launch frame, High, drawn twice: with the glow', render.launch_glow_ms, ''],
    ['launch frame, High, drawn twice: without the glow', render.launch_no_glow_ms, ''],
    [`heaviest show of ${render.show_fireworks} fireworks (${render.show_particles} particles), High`, render.show_ms, ''],
    ['heaviest show, Low', render.show_low_ms, ''],
    [`sky of 20 fireworks (${render.sky_particles} particles): drawing`, render.sky_ms, ''],
    ['sky of 20 fireworks, Low', render.sky_low_ms, ''],
    ['sky of 20 fireworks, drawn twice: with the glow', render.sky_glow_ms, ''],
    ['sky of 20 fireworks, drawn twice: without the glow', render.sky_no_glow_ms, ''],
  ];
  for (const [what, ms, aim] of frames) {
    const ratio = ms && floor ? ms / floor : undefined;
    row(what, fmt(ms, 'ms'), fmt(floor, 'ms'), `fill floor ${size}, ${render.gl}`,
      ratio ? `${ratio.toFixed(2)}x the floor` : 'n/a', aim, aim && ratio ? ratio <= 3 : undefined);
  }
}
if (particles) {
  const update = counter(particles, 'burst', 'update_GBps');
  const copy = counter(particles, 'burst', 'copy_GBps');
  const copyMb = counter(particles, 'burst', 'copy_MB');
  const llcMb = counter(particles, 'burst', 'llc_MB');
  row('particle update vs copy bandwidth', fmt(update, 'GB/s'), fmt(copy, 'GB/s'),
    `memcpy of ${copyMb?.toFixed(0)} MB: memory (DRAM), 4x the ${llcMb?.toFixed(0)} MB last-level cache`,
    update && copy ? `${(update / copy).toFixed(2)} of copy` : 'n/a', '');
  const sky = counter(particles, 'sky', 'share_of_60Hz_frame');
  row(`sky of 20 fireworks (${counter(particles, 'sky', 'live_particles')} particles): tick`,
    fmt(counter(particles, 'sky', 'us_per_frame'), 'us'), '16667 us', '60 Hz frame',
    sky !== undefined ? `${(sky * 100).toFixed(1)}% of a frame` : 'n/a', '<= 10%', sky !== undefined ? sky <= 0.1 : undefined);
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
