#!/usr/bin/env python3
"""Makes a full and an SSD wear report with vekcli-sim on a scenario, opens
every HTML member of the archives in headless Chromium and checks what a user
sees on the laid-out page once its scripts ran:

- KDXReport.htm: every device of the XML member has a table whose caption is
  laid out with a height, shows the device's name literally and is the element
  on screen after the page scrolled to the device; the summary links every
  controller; no element came from a value.
- WearsightWearGaugeReport.htm: every SSD of the script is listed with the
  status and wear the text member gives, and the overall status follows them.

usage: BrowserReportPages.py VEKCLI_SIM SCENARIO
       BrowserReportPages.py --wear-folder DIR   (the wear page checks on the
       members already in DIR)
Exits 0 when every check passed; prints each failure."""

import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

FAILURES = []


def fail(text):
    FAILURES.append(text)
    print('FAIL: ' + text)


def browser_path():
    for name in ('chromium', 'chromium-browser'):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """Headless Chromium driven over the DevTools protocol on a pipe."""

    def __init__(self, path, work):
        commands_r, self.commands_w = os.pipe()
        self.replies_r, replies_w = os.pipe()
        # The browser reads commands on descriptor 3 and answers on 4; the
        # pipe ends are first moved above them so that no dup2 is a no-op.
        commands_r = self.lifted(commands_r)
        replies_w = self.lifted(replies_w)

        def plumb():
            os.dup2(commands_r, 3)
            os.dup2(replies_w, 4)

        args = [path, '--headless', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
                '--no-default-browser-check', '--allow-file-access-from-files', '--window-size=1280,900',
                '--user-data-dir=' + os.path.join(work, 'profile'), 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        self.log = open(os.path.join(work, 'browser.log'), 'wb')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        preexec_fn=plumb, close_fds=False)
        os.close(commands_r)
        os.close(replies_w)
        self.buffer = b''
        self.next_id = 0
        self.events = []
        targets = self.call('Target.getTargets')['targetInfos']
        page = [t for t in targets if t['type'] == 'page'][0]
        self.session = self.call('Target.attachToTarget', targetId=page['targetId'], flatten=True)['sessionId']
        self.call('Page.enable', session=True)
        self.call('Runtime.enable', session=True)

    @staticmethod
    def lifted(fd):
        high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(fd)
        return high

    def message(self, deadline):
        while b'\0' not in self.buffer:
            if time.time() > deadline:
                raise RuntimeError('the browser did not answer in time')
            chunk = os.read(self.replies_r, 65536)
            if not chunk:
                raise RuntimeError('the browser closed its pipe')
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(text)

    def call(self, method, session=False, **params):
        self.next_id += 1
        request = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            request['sessionId'] = self.session
        os.write(self.commands_w, json.dumps(request).encode() + b'\0')
        deadline = time.time() + 60
        while True:
            reply = self.message(deadline)
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply['result']
            self.events.append(reply)

    def wait_for(self, method, deadline):
        while True:
            for i, event in enumerate(self.events):
                if event.get('method') == method:
                    del self.events[:i + 1]
                    return event
            self.events.append(self.message(deadline))

    def open(self, path):
        self.events = []
        self.call('Page.navigate', session=True, url='file://' + path)
        self.wait_for('Page.loadEventFired', time.time() + 60)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', session=True, expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('script failed: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def script_errors(self):
        return [e['params']['exceptionDetails'].get('text', '') + ' ' +
                str(e['params']['exceptionDetails'].get('exception', {}).get('description', ''))
                for e in self.events if e.get('method') == 'Runtime.exceptionThrown']

    def close(self):
        try:
            self.call('Browser.close')
        except RuntimeError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands_w)
        os.close(self.replies_r)
        self.log.close()


def make_archive(sim, scenario, work, name, words):
    env = dict(os.environ)
    env.pop('VEKCLI_SIM_STATE', None)
    env.update({'VEKCLI_SIM_SCENARIO': scenario, 'VEKCLI_SIM_LOCKS': work})
    archive = os.path.join(work, name + '.zip')
    run = subprocess.run([sim, 'ctrl', 'all'] + words + ['file=' + archive], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if run.returncode != 0 or not os.path.exists(archive):
        raise RuntimeError('vekcli-sim %s: exit %d: %s' % (' '.join(words), run.returncode, run.stdout.decode()))
    folder = os.path.join(work, name)
    with zipfile.ZipFile(archive) as z:
        z.extractall(folder)
    return folder


def normal(text):
    return ' '.join(text.replace('\xa0', ' ').split())


# The laid-out report: per device table its caption, the caption's height and
# whether the caption is what a user sees at its place once the page scrolled
# to the device as the summary's link does.
KDX_LAYOUT = r'''(() => {
  const container = document.getElementById('KDX_CONTAINER_AREA');
  const out = {container: container ? container.getBoundingClientRect().height : -1, devices: [], links: [],
               bold: [], tags: []};
  for (const table of document.querySelectorAll('table.dataTable')) {
    if (table.id === 'KDXReportTop') continue;
    const caption = table.querySelector(':scope > caption');
    const device = {id: table.id, caption: caption ? caption.innerText : null, height: 0, seen: false};
    if (caption) {
      ScrollToKDXReportDevice(table.id);
      const box = caption.getBoundingClientRect();
      device.height = box.height;
      const hit = document.elementFromPoint(box.left + Math.min(box.width / 2, 40), box.top + box.height / 2);
      device.seen = !!hit && caption.contains(hit);
    }
    // The section links of the device bring the first caption row of each
    // section id on screen.
    device.sections = [];
    const linked = new Set();
    for (const row of table.querySelectorAll(':scope > tbody > tr.captionRow[id]')) {
      if (linked.has(row.id)) continue;
      linked.add(row.id);
      ScrollToKDXReportDeviceSection(table.id, row.id);
      const box = row.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + 20, box.top + box.height / 2);
      if (!hit || !row.contains(hit)) device.sections.push(row.id);
    }
    out.devices.push(device);
  }
  const top = document.getElementById('KDXReportTop');
  if (top)
    for (const a of top.querySelectorAll('a[onclick^="ScrollToKDXReportDevice"]:not([title])')) out.links.push(a.innerText);
  for (const b of document.querySelectorAll('b')) out.bold.push(b.innerText);
  const made = new Set();
  for (const e of document.body.querySelectorAll('*')) made.add(e.tagName.toLowerCase());
  out.tags = Array.from(made);
  out.text = document.body.innerText;
  // The colours the style sheet gives the rows the report writes.
  const colour = (selector) => {
    const e = document.querySelector(selector);
    return e ? getComputedStyle(e).backgroundColor : null;
  };
  out.styles = {plain: colour('table.dataTable tr:not([class]) > td'), alternate: colour('tr.altRowColor > td'),
                caption: colour('tr.captionRow > th'), heading: colour('table.dataTable > caption')};
  return out;
})()'''

KDX_TAGS = {'div', 'table', 'tbody', 'caption', 'tr', 'td', 'th', 'a', 'br', 'span', 'script', 'b'}


def check_kdx_page(browser, folder):
    page = os.path.join(folder, 'KDXReport.htm')
    browser.open(page)
    layout = browser.evaluate(KDX_LAYOUT)
    for error in browser.script_errors():
        fail('KDXReport.htm: script error: ' + error)
    if layout['container'] <= 0:
        fail('KDXReport.htm: the report container is %s px high' % layout['container'])
    root = ElementTree.parse(os.path.join(folder, 'KDXReport.xml')).getroot()
    devices = [(d.get('id'), d.get('marketingName')) for d in root.iter('Device')]
    shown = {d['id']: d for d in layout['devices']}
    if not devices:
        fail('KDXReport.xml holds no device')
    for ident, name in devices:
        d = shown.get(ident)
        if d is None:
            fail('KDXReport.htm: no table for device %r' % ident)
            continue
        if d['height'] <= 0:
            fail('KDXReport.htm: caption of %r has no height' % name)
        if not d['seen']:
            fail('KDXReport.htm: caption of %r is not on screen after scrolling to it' % name)
        if d['sections']:
            fail('KDXReport.htm: sections %r of %r are not on screen after their links' % (d['sections'], name))
        if not normal(d['caption'] or '').endswith(normal(name)):
            fail('KDXReport.htm: caption %r does not show %r' % (d['caption'], name))
    controllers = [normal(c.get('marketingName')) for c in root if c.tag == 'Device']
    if [normal(a) for a in layout['links']] != controllers:
        fail('KDXReport.htm: summary links %r, controllers %r' % (layout['links'], controllers))
    for text in layout['bold']:
        if not re.match(r'^(Critical|Warning|Informational): ', text.replace('\xa0', ' ')):
            fail('KDXReport.htm: a <b> element made from a value: %r' % text)
    extra = set(layout['tags']) - KDX_TAGS
    if extra:
        fail('KDXReport.htm: elements made from values: %r' % sorted(extra))
    page_text = normal(layout['text'])
    for p in root.iter('MetaProperty'):
        if p.get('id', '').endswith('Serial Number') and normal(p.get('value', '')) not in page_text:
            fail('KDXReport.htm: %s %r is not shown' % (p.get('id'), p.get('value')))
    styles = layout['styles']
    transparent = (None, 'rgba(0, 0, 0, 0)')
    if styles['alternate'] in transparent or styles['alternate'] == styles['plain']:
        fail('KDXReport.htm: alternate rows are not set apart: %r' % styles)
    if styles['caption'] in transparent or styles['heading'] in transparent:
        fail('KDXReport.htm: section and device captions have no style: %r' % styles)
    return len(devices)


def wear_script(folder):
    text = open(os.path.join(folder, 'WearsightWearGaugeReport.js'), encoding='utf-8').read()
    return json.loads(text[text.index('=') + 1:])['SSDWearGaugeReport']


def gauges(report):
    """(controller name, drive) for every device of the script that has a wear gauge."""
    found = []

    def walk(device, controller):
        if 'SSDWearGauge' in device:
            found.append((controller, device))
        for child in device.get('DeviceList', []):
            walk(child, controller)

    for controller in report.get('DeviceList', []):
        walk(controller, controller.get('marketingName', ''))
    return found


def text_gauges(folder):
    """Title -> {member: value} of every wear gauge section of the text member."""
    with open(os.path.join(folder, 'WearsightWearGaugeReport.txt'), encoding='utf-8', newline='') as member:
        lines = member.read().split('\r\n')
    sections, current = {}, None
    for line in lines:
        if line.endswith(' : SSD Wear Gauge'):
            current = sections.setdefault(line[:-len(' : SSD Wear Gauge')], {})
        elif current is not None and line.startswith('   ') and len(line) > 40:
            current[line[:40].strip()] = line[40:].strip()
        elif line and not line.startswith(' '):
            current = None
    return sections


def expected_overall(values):
    if not values:
        return 'No SSDs'
    worst = 'OK'
    for v in values:
        if v.get('Status') == 'FAILED' or v.get('HasSmartTripSSDWearout') == 'TRUE':
            return 'Failed'
        warned = [k for k, x in v.items() if k.startswith('Has') and x == 'TRUE']
        if v.get('Status') != 'OK' or warned or v.get('HasUtilizationWarning', 'NONE') != 'NONE':
            worst = 'Warning'
    return worst


WEAR_LAYOUT = r'''(() => {
  const rows = [];
  for (const row of document.querySelectorAll('#tree .drive')) {
    const part = (c) => { const e = row.querySelector('.' + c); return e ? e.innerText : null; };
    rows.push({name: part('name'), status: part('status'), wear: part('wear'), serial: part('serial'),
               height: row.getBoundingClientRect().height});
  }
  const overall = document.getElementById('overall');
  const made = new Set();
  for (const e of document.body.querySelectorAll('*')) made.add(e.tagName.toLowerCase());
  return {rows: rows, overall: overall ? overall.innerText : null, tags: Array.from(made),
          generated: (document.getElementById('generated') || {}).innerText};
})()'''

WEAR_TAGS = {'div', 'h1', 'table', 'tbody', 'tr', 'td', 'th', 'span', 'select', 'option', 'input', 'label'}


def check_wear_page(browser, folder):
    report = wear_script(folder)
    texts = text_gauges(folder)
    browser.open(os.path.join(folder, 'WearsightWearGaugeReport.htm'))
    layout = browser.evaluate(WEAR_LAYOUT)
    for error in browser.script_errors():
        fail('WearsightWearGaugeReport.htm: script error: ' + error)
    drives = gauges(report)
    rows = layout['rows']
    if len(rows) != len(drives):
        fail('wear page lists %d drives, the archive holds %d SSDs' % (len(rows), len(drives)))
    values = []
    for _, drive in drives:
        name = drive.get('marketingName', '')
        title = [t for t in texts if t.endswith(' : ' + name)]
        if len(title) != 1:
            fail('text member has no one wear section for %r' % name)
            continue
        value = texts[title[0]]
        values.append(value)
        row = [r for r in rows if normal(r['name'] or '') == normal(name)]
        if len(row) != 1:
            fail('wear page does not list %r once: %r' % (name, [r['name'] for r in rows]))
            continue
        row = row[0]
        if row['height'] <= 0:
            fail('wear page row of %r has no height' % name)
        serial = ''
        for section in ('PhysicalDriveInfo', 'PhysicalDriveStatus'):
            for p in drive.get(section, []):
                if p.get('id') in ('Serial Number', 'Drive Serial Number') and not serial:
                    serial = p.get('value', '').strip()
        if normal(row['serial'] or '') != normal(serial):
            fail('wear page serial of %r is %r, the archive gives %r' % (name, row['serial'], serial))
        if row['status'] != value.get('Status'):
            fail('wear page status of %r is %r, the text gives %r' % (name, row['status'], value.get('Status')))
        used = value.get('Utilization')
        if used is None:
            if re.search(r'\d', row['wear'] or ''):
                fail('wear page shows wear %r for %r, the text gives none' % (row['wear'], name))
        else:
            shown = re.match(r'^(\d+(\.\d+)?)%', row['wear'] or '')
            if not shown or abs(float(shown.group(1)) - float(used)) > 0.01:
                fail('wear page shows wear %r for %r, the text gives %r' % (row['wear'], name, used))
    header = {p.get('id'): p.get('value') for p in report.get('MetaPropertyList', [])}
    if layout['generated'] != header.get('Time Generated'):
        fail('wear page time %r, the script gives %r' % (layout['generated'], header.get('Time Generated')))
    overall = expected_overall(values)
    if layout['overall'] != overall:
        fail('wear page overall status %r, the drives give %r' % (layout['overall'], overall))
    extra = set(layout['tags']) - WEAR_TAGS
    if extra:
        fail('wear page: elements made from values: %r' % sorted(extra))
    return rows


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    path = browser_path()
    if not path:
        print('FAIL: no headless browser: install the Debian package chromium (scripts/setup installs it)')
        return 1
    work = tempfile.mkdtemp(prefix='vekcli-pages-')
    try:
        if sys.argv[1] == '--wear-folder':
            browser = Browser(path, work)
            try:
                rows = check_wear_page(browser, sys.argv[2])
            finally:
                browser.close()
            print('%d SSD rows checked' % len(rows))
            return 1 if FAILURES else 0
        sim, scenario = sys.argv[1], sys.argv[2]
        full = make_archive(sim, scenario, work, 'full', ['diag'])
        wear = make_archive(sim, scenario, work, 'wear', ['diag', 'ssdrpt=on'])
        browser = Browser(path, work)
        try:
            devices = check_kdx_page(browser, full)
            rows = check_wear_page(browser, wear)
        finally:
            browser.close()
        print('%d device tables, %d SSD rows checked' % (devices, len(rows)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if FAILURES else 0


if __name__ == '__main__':
    sys.exit(main())
