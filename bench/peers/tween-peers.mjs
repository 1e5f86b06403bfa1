// tween.js and GSAP on the workloads of bench/TweenBench.cpp, driven by hand
// at 1/60 s, each in its own fresh state:
//   move - 10,000 position tweens, 0.4 s, out-quad, repeating for ever from
//          their start;
//   seq  - 10,000 loops of a 0.4 s position tween with a 0.4 s rotation tween
//          beside it, a 0.2 s pause, then a callback (a tween.js chain, a GSAP
//          timeline).
// Like TweenBench: 30 warm-up frames, then runs of 600 frames; prints one JSON
// line per library and workload with nanoseconds per tween (or sequence) step.
import { Easing, Group, Tween } from '@tweenjs/tween.js';
import { gsap } from 'gsap';

const COUNT = 10000;
const WARM_UP_FRAMES = 30;
const FRAMES_PER_RUN = 600;
const RUNS = Number(process.env.FW_PEER_RUNS || 2);
const FRAME = 1 / 60;
const MOVE_SECONDS = 0.4;

// The same spread of starts and targets as TweenBench.
const startOf = (i) => ({ x: i % 100, y: Math.floor(i / 100), z: 0 });
const targetOf = (i) => {
  const s = startOf(i);
  return { x: s.x + 5, y: s.y + 3, z: s.z - 2 };
};
const rotationTargetOf = (i) => ({ x: 0, y: 90, z: i % 45 });

function measure(frame) {
  for (let i = 0; i < WARM_UP_FRAMES; ++i) frame();
  let nanoseconds = 0n;
  for (let run = 0; run < RUNS; ++run) {
    const begin = process.hrtime.bigint();
    for (let i = 0; i < FRAMES_PER_RUN; ++i) frame();
    nanoseconds += process.hrtime.bigint() - begin;
  }
  return Number(nanoseconds) / (RUNS * FRAMES_PER_RUN * COUNT);
}

function tweenJsMove() {
  const group = new Group();
  const objects = [];
  for (let i = 0; i < COUNT; ++i) {
    const position = startOf(i);
    objects.push(position);
    const tween = new Tween(position).to(targetOf(i), MOVE_SECONDS * 1000).easing(Easing.Quadratic.Out).repeat(Infinity);
    group.add(tween);
    tween.start(0);
  }
  let now = 0;
  const ns = measure(() => group.update((now += FRAME * 1000)));
  return { ns, check: objects[COUNT - 1].x };
}

function tweenJsSeq() {
  const group = new Group();
  let callbacks = 0;
  for (let i = 0; i < COUNT; ++i) {
    const move = new Tween(startOf(i)).to(targetOf(i), MOVE_SECONDS * 1000).easing(Easing.Quadratic.Out);
    const rotate = new Tween({ x: 0, y: 0, z: 0 }).to(rotationTargetOf(i), MOVE_SECONDS * 1000).easing(Easing.Quadratic.Out);
    const pause = new Tween({}).to({}, 200).onComplete(() => ++callbacks);
    move.chain(pause);
    pause.chain(move, rotate);
    group.add(move, rotate, pause);
    move.start(0);
    rotate.start(0);
  }
  let now = 0;
  const ns = measure(() => group.update((now += FRAME * 1000)));
  return { ns, check: callbacks };
}

// GSAP ticks only when told: its own ticker is taken off the root timeline and
// put to sleep. The root's clock only goes forward, across cases too, since new
// tweens start at the root's present time.
gsap.ticker.remove(gsap.updateRoot);
gsap.ticker.sleep();
let gsapNow = 0;
function gsapDriven(build) {
  gsap.globalTimeline.clear();
  gsap.updateRoot(gsapNow);
  const check = build();
  const ns = measure(() => gsap.updateRoot((gsapNow += FRAME)));
  gsap.globalTimeline.clear();
  return { ns, check: check() };
}

function gsapMove() {
  return gsapDriven(() => {
    const objects = [];
    for (let i = 0; i < COUNT; ++i) {
      const position = startOf(i);
      objects.push(position);
      gsap.to(position, { ...targetOf(i), duration: MOVE_SECONDS, ease: 'power1.out', repeat: -1 });
    }
    return () => objects[COUNT - 1].x;
  });
}

function gsapSeq() {
  return gsapDriven(() => {
    let callbacks = 0;
    for (let i = 0; i < COUNT; ++i) {
      gsap
        .timeline({ repeat: -1 })
        .to(startOf(i), { ...targetOf(i), duration: MOVE_SECONDS, ease: 'power1.out' }, 0)
        .to({ x: 0, y: 0, z: 0 }, { ...rotationTargetOf(i), duration: MOVE_SECONDS, ease: 'power1.out' }, 0)
        .call(() => ++callbacks, null, MOVE_SECONDS + 0.2);
    }
    return () => callbacks;
  });
}

const cases = [
  ['tween.js', 'move', tweenJsMove],
  ['tween.js', 'seq', tweenJsSeq],
  ['gsap', 'move', gsapMove],
  ['gsap', 'seq', gsapSeq],
];
const only = process.argv[2];
for (const [library, workload, run] of cases) {
  if (only && only !== workload) continue;
  const { ns, check } = run();
  // `check` shows the work was done (a position, or a count of callbacks that must be > 0 for seq).
  console.log(JSON.stringify({ library, workload, ns_per_step: Number(ns.toFixed(2)), check }));
}

// GSAP keeps a timer of its own alive; the figures are out, so leave now.
process.exit(0);
