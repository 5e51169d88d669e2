'use strict';

// The customer display in a browser: shows what the station's display window
// shows, as the station pushes it over the WebSocket, and says the numbers
// when the station allows it and someone has touched the page once.
//
// window.stationDisplay tells what the page did: each paint of a number
// (paints: number and the time it was painted, in ms since the epoch), each
// announcement played (played: its clips), the connection state. The page
// also sends each paint and each announcement back to the station.
(() => {
  const $ = (id) => document.getElementById(id);
  const report = {
    connected: false,
    sound: false,
    unlocked: false,
    number: '',
    article: '',
    paints: [],
    played: [],
    errors: [],
  };
  window.stationDisplay = report;

  let texts = {};
  let voice = [];
  let socket = null;
  let retryMs = 250;
  let heartbeatMs = 5000;
  let lastHeard = 0;
  // The station's clock: its offset from ours and its offset from UTC.
  let skewMs = 0;
  let utcOffsetS = 0;
  let audio = null;
  let playing = Promise.resolve();
  const clips = new Map();

  function notice(text) {
    const box = $('notice');
    box.textContent = text || '';
    box.hidden = !text;
  }

  function updateNotice() {
    if (!report.connected && texts.reconnecting)
      notice(texts.reconnecting);
    else if (report.sound && !report.unlocked)
      notice(texts.touchForSound);
    else
      notice('');
  }

  const pad = (n) => String(n).padStart(2, '0');

  function tick() {
    const t = new Date(Date.now() + skewMs + utcOffsetS * 1000);
    $('clock').textContent = `${pad(t.getUTCHours())}:${pad(t.getUTCMinutes())}:${pad(t.getUTCSeconds())}`;
  }

  function setClock(message) {
    if (typeof message.now === 'number') {
      skewMs = message.now - Date.now();
      utcOffsetS = message.utcOffset || 0;
      tick();
    }
  }

  // The number keeps its size unless it would not fit, as in the window.
  function fitNumber() {
    const area = $('number');
    const text = $('numberText');
    text.style.fontSize = '';
    const width = text.offsetWidth;
    const height = text.offsetHeight;
    if (!width || !height)
      return;
    const fit = Math.min(1, (area.clientWidth * 0.96) / width, area.clientHeight / height);
    if (fit < 1)
      text.style.fontSize = `${parseFloat(getComputedStyle(text).fontSize) * fit}px`;
  }

  function show(message) {
    report.number = message.number;
    report.article = message.article;
    $('numberText').textContent = message.number;
    $('articleText').textContent = message.article;
    fitNumber();
    const seq = message.seq;
    const number = message.number;
    // The frame is drawn after the animation callbacks; the task after it runs once it is on the screen.
    requestAnimationFrame(() => setTimeout(() => {
      const at = performance.timeOrigin + performance.now();
      report.paints.push({ number, at, seq });
      sendBack({ type: 'painted', number, at, seq });
    }, 0));
  }

  function sendBack(message) {
    if (socket && socket.readyState === WebSocket.OPEN)
      socket.send(JSON.stringify(message));
  }

  async function clip(name) {
    if (!clips.has(name)) {
      const loading = fetch(`voice/${encodeURIComponent(name)}.wav`)
        .then((answer) => {
          if (!answer.ok)
            throw new Error(`${name}: ${answer.status}`);
          return answer.arrayBuffer();
        })
        .then((bytes) => audio.decodeAudioData(bytes));
      clips.set(name, loading);
      loading.catch(() => clips.delete(name));
    }
    return clips.get(name);
  }

  // The clips back to back, with no gap, as the station plays them.
  async function say(names) {
    const buffers = await Promise.all(names.map(clip));
    let at = audio.currentTime + 0.05;
    let last = null;
    for (const buffer of buffers) {
      last = audio.createBufferSource();
      last.buffer = buffer;
      last.connect(audio.destination);
      last.start(at);
      at += buffer.duration;
    }
    if (last)
      await new Promise((done) => { last.onended = done; });
    report.played.push(names);
    sendBack({ type: 'played', clips: names });
  }

  function unlock() {
    if (!report.sound || report.unlocked)
      return;
    audio = audio || new AudioContext();
    audio.resume();
    report.unlocked = true;
    // Every clip now: the station serves nothing while it says a number itself.
    for (const name of voice)
      clip(name).catch((e) => report.errors.push(String(e)));
    updateNotice();
  }

  function received(event) {
    lastHeard = Date.now();
    let message;
    try {
      message = JSON.parse(event.data);
    } catch (e) {
      return;
    }
    setClock(message);
    if (message.type === 'hello') {
      texts = message.texts || {};
      document.title = texts.title || '';
      $('caption').textContent = message.caption || '';
      report.sound = !!message.sound;
      voice = message.voice || [];
      heartbeatMs = message.heartbeat || heartbeatMs;
      report.connected = true;
      updateNotice();
      show(message);
    } else if (message.type === 'show') {
      show(message);
    } else if (message.type === 'say') {
      // Each announcement after the one before, as at the station.
      if (report.sound && report.unlocked)
        playing = playing.then(() => say(message.clips)).catch((e) => report.errors.push(String(e)));
    }
  }

  function lost() {
    if (!socket)
      return;
    socket.onopen = socket.onmessage = socket.onclose = socket.onerror = null;
    try {
      socket.close();
    } catch (e) {
      // already closed
    }
    socket = null;
    report.connected = false;
    updateNotice();
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 4000);
  }

  function connect() {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    socket = new WebSocket(`${scheme}//${location.host}/socket`);
    lastHeard = Date.now();
    socket.onopen = () => { retryMs = 250; };
    socket.onmessage = received;
    socket.onclose = lost;
    socket.onerror = lost;
  }

  // A station gone without a word (a cable pulled out) sends no beat: knock again.
  setInterval(() => {
    tick();
    if (socket && Date.now() - lastHeard > 3 * heartbeatMs)
      lost();
  }, 1000);

  for (const kind of ['pointerdown', 'touchstart', 'keydown'])
    window.addEventListener(kind, unlock);
  window.addEventListener('resize', fitNumber);
  tick();
  connect();
})();
