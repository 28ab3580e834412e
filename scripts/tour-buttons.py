#!/usr/bin/env python3
"""The buttons of the layouts under assets/ccb, and which of them a tour transcript touched.

  scripts/tour-buttons.py                      lists every button: layout, name (or #tag), callback
  scripts/tour-buttons.py TRANSCRIPT [...]     which were touched (the transcripts' touch lines:
                                               "touch: NAME (tag N) in LAYOUT"), which the tour's
                                               README names as left with a reason, and which
                                               neither; ends 1 when a button is in neither

A button is a menu item or control with a touch callback (a block or blockControl property) or a
hit zone (CHitZone). Nodes of one layout bound to the same name (the table's five seat invite
buttons) are one button: they share a callback and a touch on any of them is the same touch.
A touch on a node of a layout with a single button that is not that button (a list row's label,
touched by its text) counts for that button: the row's button is what takes it.
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
CCB = os.path.join(ROOT, 'assets', 'ccb')
README = os.path.join(ROOT, 'tools', 'demo', 'tour', 'README.md')
LEFT_HEADING = '## Buttons no stretch touches, and why'


def prop(p):
    if isinstance(p, list):
        return p[0], p[1], p[2]
    return p.get('name'), p.get('kind'), p.get('value')


def buttons():
    """[(layout, key, callback)], key the bound name or #tag for a node bound to none."""
    found = []
    for path in sorted(glob.glob(os.path.join(CCB, '**', '*.ccbi'), recursive=True)):
        layout = os.path.relpath(path, CCB)
        with open(path) as f:
            doc = json.load(f)
        seen = set()

        def walk(node):
            tag, callback = None, None
            for p in node.get('properties', []):
                name, kind, value = prop(p)
                if name == 'tag':
                    tag = value
                if kind in ('block', 'blockControl') and isinstance(value, dict):
                    callback = value.get('selector')
            if node.get('class') == 'CHitZone' and not callback:
                callback = '(hit zone)'
            if callback:
                member = node.get('member')
                if isinstance(member, dict):
                    member = member.get('name')
                key = member or ('#%s' % tag if tag is not None else '#?' + callback)
                if key not in seen:
                    seen.add(key)
                    found.append((layout, key, callback))
            for child in node.get('children', []):
                walk(child)

        walk(doc['root'])
    return found


TOUCH = re.compile(r'touch: (\S*)(?: \(tag (-?\d+)\))?.*? in (\S+\.ccbi)')
TOUCH_OLD = re.compile(r'touch: (\S+)')


def touched(lines, known):
    """(layout, key) pairs the touch lines name."""
    by_name = {}
    by_layout = {}
    for layout, key, _ in known:
        by_name.setdefault(key, set()).add(layout)
        by_layout.setdefault(layout, []).append(key)
    keys = {(layout, key) for layout, key, _ in known}
    out = set()
    for line in lines:
        if 'touch: ' not in line or 'taken by nothing' in line or ' waits for ' in line:
            continue
        m = TOUCH.search(line)
        if m:
            name, tag, layout = m.group(1), m.group(2), m.group(3)
            layout = layout[4:] if layout.startswith('ccb/') else layout
            for key in (name, '#%s' % tag if tag is not None else None):
                if key and (layout, key) in keys:
                    out.add((layout, key))
                    break
            else:
                if len(by_layout.get(layout, ())) == 1:
                    out.add((layout, by_layout[layout][0]))
            continue
        m = TOUCH_OLD.search(line)
        if m and len(by_name.get(m.group(1), ())) == 1:
            out.add((next(iter(by_name[m.group(1)])), m.group(1)))
    return out


def left_with_reason():
    """{(layout, key): reason} from the README's table of buttons no stretch touches."""
    left = {}
    try:
        text = open(README).read()
    except OSError:
        return left
    if LEFT_HEADING not in text:
        return left
    section = text.split(LEFT_HEADING, 1)[1].split('\n## ', 1)[0]
    for row in section.splitlines():
        cells = [c.strip() for c in row.strip().strip('|').split('|')]
        if len(cells) < 3 or not cells[0].startswith('`'):
            continue
        layout = cells[0].strip('`')
        for key in re.findall(r'`([^`]+)`', cells[1]):
            left[(layout, key)] = cells[2]
    return left


def main(argv):
    if len(argv) > 1 and argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    for name in argv[1:]:
        if name.startswith('-'):
            print('tour-buttons: unknown option %s (--help lists the uses)' % name, file=sys.stderr)
            return 2
        if not os.path.isfile(name):
            print('tour-buttons: %s is no transcript file' % name, file=sys.stderr)
            return 2
    known = buttons()
    if len(argv) < 2:
        for layout, key, callback in known:
            print('%-45s %-28s %s' % (layout, key, callback))
        print('%d buttons in %d layouts' % (len(known), len({b[0] for b in known})))
        return 0
    lines = []
    for name in argv[1:]:
        with open(name, errors='replace') as f:
            lines += f.read().splitlines()
    hit = touched(lines, known)
    left = left_with_reason()
    neither = []
    for layout, key, callback in known:
        if (layout, key) in hit:
            state = 'touched'
        elif (layout, key) in left:
            state = 'left: ' + left[(layout, key)]
        else:
            state = 'UNTOUCHED, no reason given'
            neither.append((layout, key))
        print('%-45s %-28s %s' % (layout, key, state))
    stale = sorted(k for k in left if k in hit)
    for layout, key in stale:
        print('README leaves %s %s, but the tour touched it' % (layout, key))
    unknown = sorted(k for k in left if k not in {(b[0], b[1]) for b in known})
    for layout, key in unknown:
        print('README names %s %s, which no layout has' % (layout, key))
    total = len(known)
    print('%d of %d buttons touched (%.1f %%); %d left with a reason; %d with none'
          % (len(hit), total, 100.0 * len(hit) / total, len(left) - len(stale) - len(unknown), len(neither)))
    return 1 if neither or unknown else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
