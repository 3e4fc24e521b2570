#!/usr/bin/env python3
"""Draws the program's icons as SVG files in resources/images/ and renders the splash picture.

Every icon is named by its resource number (403.svg, ...). The icons use only the SVG subset
that wxWidgets' built-in renderer reads (shapes, paths, gradients; no text, no filters).
The splash picture (301.png) is rendered from splash.svg with rsvg-convert (package
librsvg2-bin) because it carries the product name as text; both files are committed, so a
build needs neither this script nor the renderer.

Run from anywhere:  python3 resources/images/source/draw.py
"""
import pathlib
import shutil
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n{body}</svg>\n')


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02x}' for x, y in zip(ca, cb))


# Light and deep ends of the three trend colours.
GREEN = ('#86cf97', '#17702e')
RED = ('#f0968f', '#a8231b')
BLUE = ('#93b6ef', '#1d4a9e')
GREY = '#98a0aa'
INK = '#2b2f36'


def tile(fill, stroke=None):
    s = f' stroke="{stroke}" stroke-width="1"' if stroke else ''
    return f'<rect x="1" y="1" width="14" height="14" rx="3" fill="{fill}"{s}/>\n'


def trend(level, up, colours):
    """A trend icon: a tile deepening with the level (1-7) and a white arrow growing with it."""
    fill = mix(colours[0], colours[1], (level - 1) / 6)
    length = 5.5 + level  # 6.5 .. 12.5
    top = 8 - length / 2
    head = 4.5
    pts = [(8, top), (12.5, top + head), (9.6, top + head), (9.6, top + length),
           (6.4, top + length), (6.4, top + head), (3.5, top + head)]
    if not up:
        pts = [(x, 16 - y) for x, y in pts]
    poly = ' '.join(f'{x:g},{y:g}' for x, y in pts)
    # Level 7 (ten percent or more) gets a bar at the arrow's tip.
    cap = ''
    if level == 7:
        y = top - 1.6 if up else 16 - top + 0.4
        cap = f'<rect x="4" y="{y:g}" width="8" height="1.2" fill="#ffffff"/>\n'
    return svg(16, tile(fill) + f'<polygon points="{poly}" fill="#ffffff"/>\n' + cap)


def shape_icon(colour, body):
    return svg(16, body.replace('C', colour))


def candles(dx=0, dy=0, scale=1.0):
    """The program icon's candle chart motif on a 32-unit canvas."""
    out = []
    data = [  # x, wick top, wick bottom, body top, body bottom, rising
        (7, 13, 25, 16, 22, False),
        (13, 11, 23, 14, 20, True),
        (19, 7, 20, 10, 17, True),
        (25, 4, 15, 6, 12, True),
    ]
    for x, wt, wb, bt, bb, rising in data:
        colour = '#4cc46a' if rising else '#ef5b52'
        out.append(f'<rect x="{x - 0.6}" y="{wt}" width="1.2" height="{wb - wt}" fill="#dfe7f2"/>')
        out.append(f'<rect x="{x - 2.2}" y="{bt}" width="4.4" height="{bb - bt}" rx="0.8" '
                   f'fill="{colour}"/>')
    out.append('<polyline points="4,22 10,19 16,15.5 22,11 28,7.5" fill="none" '
               'stroke="#f4b942" stroke-width="1.6" stroke-linecap="round" '
               'stroke-linejoin="round"/>')
    return '\n'.join(out) + '\n'


PROGRAM_BG = ('<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#2c5d92"/><stop offset="1" stop-color="#14304f"/>'
              '</linearGradient></defs>\n'
              '<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#bg)"/>\n')

BUSY_BADGE = ('<circle cx="24" cy="24" r="7.5" fill="#f4a23c" stroke="#ffffff" stroke-width="1.5"/>\n'
              '<path d="M 20.5 24 A 3.5 3.5 0 1 1 24 27.5" fill="none" stroke="#ffffff" '
              'stroke-width="1.8" stroke-linecap="round"/>\n'
              '<polygon points="24,25.2 24,29.8 21.6,27.5" fill="#ffffff"/>\n')


def hand():
    """The About box's link cursor: a pointing hand, fingertip at (13.5, 2)."""
    parts = [
        '<rect x="11" y="2" width="5" height="17" rx="2.5"/>',
        '<rect x="15.6" y="11" width="4.6" height="9" rx="2.3"/>',
        '<rect x="19.8" y="12.2" width="4.4" height="8.5" rx="2.2"/>',
        '<rect x="23.8" y="13.6" width="4" height="8" rx="2"/>',
        '<rect x="5" y="15" width="4.8" height="9.5" rx="2.4" transform="rotate(-30 7.4 19.7)"/>',
        '<path d="M 8 19 L 27.8 18 L 27.8 23 Q 27.8 30 20.5 30 L 15 30 Q 10 30 8 25 Z"/>',
    ]
    outline = '<g fill="#1b1f24" stroke="#1b1f24" stroke-width="2.6" stroke-linejoin="round">' + \
        ''.join(parts) + '</g>\n'
    fill = '<g fill="#ffffff">' + ''.join(parts) + '</g>\n'
    creases = ('<g stroke="#8a939e" stroke-width="0.9" stroke-linecap="round">'
               '<line x1="15.8" y1="14" x2="15.8" y2="19"/><line x1="20" y1="15" x2="20" y2="20"/>'
               '<line x1="24" y1="16" x2="24" y2="20.5"/></g>\n')
    return svg(32, outline + fill + creases)


def icons():
    out = {}
    # Update states of a row: waiting for its update, and being updated.
    out[403] = svg(16, tile('#e7eef9', '#7d9cd0') +
                   '<circle cx="8" cy="8" r="4.6" fill="#ffffff" stroke="#2f5fa8" stroke-width="1.3"/>\n'
                   '<polyline points="8,5.2 8,8 10.2,9.3" fill="none" stroke="#2f5fa8" '
                   'stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round"/>\n')
    out[436] = svg(16, tile('#2f6fd6') +
                   '<path d="M 4.3 7.2 A 3.8 3.8 0 0 1 11.2 5.6" fill="none" stroke="#ffffff" '
                   'stroke-width="1.5" stroke-linecap="round"/>\n'
                   '<polygon points="12.6,3.6 12.4,7.4 9.1,6" fill="#ffffff"/>\n'
                   '<path d="M 11.7 8.8 A 3.8 3.8 0 0 1 4.8 10.4" fill="none" stroke="#ffffff" '
                   'stroke-width="1.5" stroke-linecap="round"/>\n'
                   '<polygon points="3.4,12.4 3.6,8.6 6.9,10" fill="#ffffff"/>\n')
    # Unchanged, and no trade today.
    out[404] = svg(16, tile(GREY) + '<rect x="4" y="7" width="8" height="2" rx="0.6" fill="#ffffff"/>\n')
    out[405] = svg(16, tile('#ffffff', GREY) +
                   '<rect x="5" y="7.25" width="6" height="1.5" rx="0.5" fill="#b4bac2"/>\n')
    # Trends by level: 406-412 up and 413-419 down in the first colour set (gains green, losses
    # red), 420-426 up and 427-433 down in the second (gains red, losses blue).
    for level in range(1, 8):
        out[405 + level] = trend(level, True, GREEN)
        out[412 + level] = trend(level, False, RED)
        out[419 + level] = trend(level, True, RED)
        out[426 + level] = trend(level, False, BLUE)
    # Program icons: idle, busy, and the notified-stocks window's bell.
    out[101] = svg(32, PROGRAM_BG + candles())
    out[401] = svg(32, PROGRAM_BG + candles() + BUSY_BADGE)
    out[402] = svg(32, PROGRAM_BG +
                   '<path d="M 16 6 C 11 6 9.5 10 9.5 14 L 9.5 19 L 7 22.5 L 25 22.5 L 22.5 19 '
                   'L 22.5 14 C 22.5 10 21 6 16 6 Z" fill="#f4c542" stroke="#ffffff" '
                   'stroke-width="1.2" stroke-linejoin="round"/>\n'
                   '<circle cx="16" cy="25" r="2.4" fill="#f4c542" stroke="#ffffff" stroke-width="1.2"/>\n'
                   '<circle cx="16" cy="5.5" r="1.4" fill="#ffffff"/>\n')
    out[434] = hand()
    out[435] = svg(16, '<path d="M 2 3.5 Q 2 2 3.5 2 L 9 2 L 14 7 L 7 14 L 2 9 Z" fill="#f2b441" '
                   'stroke="#a86d12" stroke-width="1" stroke-linejoin="round"/>\n'
                   '<circle cx="5.2" cy="5.2" r="1.3" fill="#ffffff"/>\n')
    # Small marks of default size, each its own shape and colour.
    shapes = {
        535: ('#e8a317', '<polygon points="8,1.5 9.9,5.9 14.6,6.2 11,9.3 12.1,13.9 8,11.4 3.9,13.9 '
                         '5,9.3 1.4,6.2 6.1,5.9" fill="C"/>\n'),
        536: ('#17a2a2', '<polygon points="8,1.5 14.5,8 8,14.5 1.5,8" fill="C"/>\n'),
        537: ('#7b52c7', '<circle cx="8" cy="8" r="6" fill="C"/>\n'),
        538: ('#ec7a1c', '<polygon points="8,2 14.5,13.5 1.5,13.5" fill="C"/>\n'),
        539: ('#5a6b7d', '<rect x="2.5" y="2.5" width="11" height="11" rx="1.5" fill="C"/>\n'),
        540: ('#2f9e5a', '<polygon points="8,1.5 13.6,4.75 13.6,11.25 8,14.5 2.4,11.25 2.4,4.75" '
                         'fill="C"/>\n'),
        541: ('#2f6fd6', '<path d="M 6 2 L 10 2 L 10 6 L 14 6 L 14 10 L 10 10 L 10 14 L 6 14 L 6 10 '
                         'L 2 10 L 2 6 L 6 6 Z" fill="C"/>\n'),
        542: ('#e0527e', '<path d="M 8 14 L 2.3 8.2 A 3.3 3.3 0 0 1 8 4 A 3.3 3.3 0 0 1 13.7 8.2 Z" '
                         'fill="C"/>\n'),
        543: ('#d64541', '<rect x="3" y="1.5" width="1.6" height="13" fill="#5a6b7d"/>\n'
                         '<path d="M 4.6 2 L 13.5 4.75 L 4.6 7.5 Z" fill="C"/>\n'),
        544: ('#4b4fc4', '<path d="M 4 1.5 L 12 1.5 L 12 14.5 L 8 11 L 4 14.5 Z" fill="C"/>\n'),
        545: ('#d99a12', '<polygon points="9.5,1 3,9 7.5,9 6,15 13,6.5 8.5,6.5" fill="C"/>\n'),
    }
    for number, (colour, body) in shapes.items():
        out[number] = shape_icon(colour, body)
    return out


def sign_icon(fill, sign, held=False):
    """A gain/loss row image: a tile with a white plus, minus or equals sign; a held position
    gets a white inner ring as well."""
    body = tile(fill)
    if held:
        body += ('<rect x="3" y="3" width="10" height="10" rx="2" fill="none" stroke="#ffffff" '
                 'stroke-width="1"/>\n')
    if sign in '+-':
        body += '<rect x="4.8" y="7.1" width="6.4" height="1.8" rx="0.5" fill="#ffffff"/>\n'
    if sign == '+':
        body += '<rect x="7.1" y="4.8" width="1.8" height="6.4" rx="0.5" fill="#ffffff"/>\n'
    if sign == '=':
        body += ('<rect x="5" y="5.8" width="6" height="1.5" rx="0.5" fill="#ffffff"/>\n'
                 '<rect x="5" y="8.7" width="6" height="1.5" rx="0.5" fill="#ffffff"/>\n')
    return svg(16, body)


def list_row_icons():
    """The stock list's own row images (the others are shared with the bars, 403-433)."""
    out = {}
    out[601] = svg(16, tile('#e08a1e') +
                   '<rect x="7" y="3.5" width="2" height="6" rx="0.8" fill="#ffffff"/>\n'
                   '<circle cx="8" cy="11.8" r="1.2" fill="#ffffff"/>\n')
    out[602] = sign_icon(GREY, '=')
    out[603] = sign_icon(GREY, '=', held=True)
    # Gains and losses: settled or summed (604, 605), held (606, 607); 608-611 the same in
    # the second colour set.
    for base, (gain, loss) in ((604, (GREEN, RED)), (608, (RED, BLUE))):
        out[base] = sign_icon(gain[1], '+')
        out[base + 1] = sign_icon(loss[1], '-')
        out[base + 2] = sign_icon(gain[1], '+', held=True)
        out[base + 3] = sign_icon(loss[1], '-', held=True)
    return out


TAB_INK = '#3b5f96'


def sheet_tab_icons():
    """The sheet tabs under the list (620 + the tab's image index)."""
    c = TAB_INK
    out = {}
    # 株価情報: candles and a price line.
    out[620] = svg(16, f'<rect x="2.3" y="6" width="3" height="6" fill="#ef5b52"/>'
                       f'<rect x="3.3" y="4" width="1" height="10" fill="#ef5b52"/>'
                       f'<rect x="6.5" y="4" width="3" height="6" fill="#4cc46a"/>'
                       f'<rect x="7.5" y="2" width="1" height="10" fill="#4cc46a"/>'
                       f'<rect x="10.7" y="3" width="3" height="5" fill="#4cc46a"/>'
                       f'<rect x="11.7" y="1.5" width="1" height="8" fill="#4cc46a"/>'
                       f'<rect x="1" y="14" width="14" height="1" fill="{c}"/>\n')
    # 基本情報: an information mark.
    out[621] = svg(16, f'<circle cx="8" cy="8" r="6.5" fill="{c}"/>'
                       '<circle cx="8" cy="4.8" r="1.2" fill="#ffffff"/>'
                       '<rect x="7" y="7" width="2" height="5.5" rx="0.6" fill="#ffffff"/>\n')
    # 財務情報: a bar chart.
    out[622] = svg(16, f'<rect x="1" y="14" width="14" height="1" fill="{c}"/>'
                       '<rect x="2.5" y="8" width="2.8" height="6" fill="#6b9be0"/>'
                       '<rect x="6.6" y="5" width="2.8" height="9" fill="#3b78d8"/>'
                       '<rect x="10.7" y="2" width="2.8" height="12" fill="#1d4a9e"/>\n')
    # コメント: a speech bubble.
    out[624] = svg(16, '<path d="M 2.5 2.5 L 13.5 2.5 Q 14.5 2.5 14.5 3.5 L 14.5 10 Q 14.5 11 13.5 11 '
                       'L 7 11 L 3.5 14 L 4.2 11 L 2.5 11 Q 1.5 11 1.5 10 L 1.5 3.5 Q 1.5 2.5 2.5 2.5 Z" '
                       'fill="#fff4c2" stroke="#b8891a" stroke-width="1"/>'
                       '<rect x="4" y="5" width="8" height="1" fill="#b8891a"/>'
                       '<rect x="4" y="7.5" width="6" height="1" fill="#b8891a"/>\n')
    # 基準株価: a target.
    out[625] = svg(16, '<circle cx="8" cy="8" r="6.5" fill="#ffffff" stroke="#d64541" stroke-width="1.5"/>'
                       '<circle cx="8" cy="8" r="3.8" fill="none" stroke="#d64541" stroke-width="1.5"/>'
                       '<circle cx="8" cy="8" r="1.4" fill="#d64541"/>\n')
    # 取引情報: a trade slip.
    out[630] = svg(16, f'<rect x="3" y="1.5" width="10" height="13" rx="1" fill="#ffffff" stroke="{c}"/>'
                       f'<rect x="5" y="4.5" width="6" height="1" fill="{c}"/>'
                       f'<rect x="5" y="7" width="6" height="1" fill="{c}"/>'
                       f'<rect x="5" y="9.5" width="4" height="1" fill="{c}"/>\n')
    # 株価損益: up and down arrows.
    out[631] = svg(16, '<polygon points="5,1.5 9,6 6.3,6 6.3,11 3.7,11 3.7,6 1,6" fill="#4cc46a"/>'
                       '<polygon points="11,14.5 15,10 12.3,10 12.3,5 9.7,5 9.7,10 7,10" fill="#ef5b52"/>\n')
    # 含み損益: a coin still in hand (outlined).
    out[632] = svg(16, '<circle cx="8" cy="8" r="6.3" fill="#ffe08a" stroke="#b8891a" stroke-width="1.2"/>'
                       '<circle cx="8" cy="8" r="3.8" fill="none" stroke="#b8891a" stroke-width="1" '
                       'stroke-dasharray="1.5 1.2"/>\n')
    # 実現損益: a coin with a check.
    out[633] = svg(16, '<circle cx="8" cy="8" r="6.3" fill="#f4c542" stroke="#b8891a" stroke-width="1.2"/>'
                       '<polyline points="4.8,8.2 7.2,10.6 11.4,5.6" fill="none" stroke="#ffffff" '
                       'stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>\n')
    # 持株損益: a stack of shares.
    out[634] = svg(16, f'<rect x="2" y="10" width="12" height="3.5" rx="1" fill="{c}"/>'
                       '<rect x="3" y="6" width="10" height="3.5" rx="1" fill="#3b78d8"/>'
                       '<rect x="4" y="2" width="8" height="3.5" rx="1" fill="#6b9be0"/>\n')
    # 通算損益: a running total.
    out[635] = svg(16, f'<path d="M 12.5 2.5 L 3.5 2.5 L 8.2 8 L 3.5 13.5 L 12.5 13.5" fill="none" '
                       f'stroke="{c}" stroke-width="1.8" stroke-linejoin="round" stroke-linecap="round"/>\n')
    # 取引履歴: a clock over a list.
    out[636] = svg(16, f'<rect x="1.5" y="11" width="13" height="1.2" fill="{c}"/>'
                       f'<rect x="1.5" y="13.6" width="9" height="1.2" fill="{c}"/>'
                       '<circle cx="8" cy="5.5" r="4.5" fill="#ffffff" stroke="#2f5fa8" stroke-width="1.2"/>'
                       '<polyline points="8,3.3 8,5.7 9.8,6.7" fill="none" stroke="#2f5fa8" '
                       'stroke-width="1.1" stroke-linecap="round"/>\n')
    # 入出履歴: money in and out.
    out[637] = svg(16, '<polygon points="1,5 6,1.5 6,3.8 11,3.8 11,6.2 6,6.2 6,8.5" fill="#4cc46a"/>'
                       '<polygon points="15,11 10,7.5 10,9.8 5,9.8 5,12.2 10,12.2 10,14.5" fill="#ef5b52"/>\n')
    return out


def tree_icons():
    """The folder tree's pictures: 740 + 2 x base a closed folder, + 1 the same folder open
    (selected), with the emblem of the kind; and the tree pane's two tabs (764, 765)."""
    # Folder colour and emblem per image base (8 and 9 are unused: plain folders).
    emblems = {
        0: ('#e0a526', '<polygon points="11,6.2 12,8.4 14.3,8.6 12.5,10.1 13.1,12.4 11,11.1 8.9,12.4 '
                       '9.5,10.1 7.7,8.6 10,8.4" fill="#ffffff" stroke="#b06d00" stroke-width="0.7"/>'),
        1: ('#d96a3b', '<path d="M 8.5 12 Q 8.5 7 11 7 Q 13.5 7 13.5 12 Z" fill="#ffffff" '
                       'stroke="#9c3b12" stroke-width="0.7"/><circle cx="11" cy="12.8" r="0.9" fill="#9c3b12"/>'),
        2: ('#4f86c6', '<rect x="8.5" y="9" width="1.6" height="4" fill="#ffffff"/>'
                       '<rect x="10.6" y="7" width="1.6" height="6" fill="#ffffff"/>'
                       '<rect x="12.7" y="8" width="1.6" height="5" fill="#ffffff"/>'),
        3: ('#7a5cc2', '<rect x="8.3" y="10" width="1.8" height="3" fill="#ffffff"/>'
                       '<rect x="10.5" y="7" width="1.8" height="6" fill="#ffe27a"/>'
                       '<rect x="12.7" y="8.8" width="1.8" height="4.2" fill="#ffffff"/>'),
        4: ('#5a9e6f', '<rect x="8.5" y="7" width="5.5" height="6" fill="#ffffff" stroke="#2f6b40" stroke-width="0.6"/>'
                       '<rect x="9.5" y="8.7" width="3.5" height="0.8" fill="#2f6b40"/>'
                       '<rect x="9.5" y="10.5" width="2.5" height="0.8" fill="#2f6b40"/>'),
        5: ('#c7a02a', '<circle cx="11.2" cy="10" r="3" fill="#ffe08a" stroke="#8a6a00" stroke-width="0.8"/>'
                       '<rect x="10.7" y="8.2" width="1" height="3.6" fill="#8a6a00"/>'),
        6: ('#3b78d8', '<rect x="8.2" y="8.2" width="6" height="4.6" rx="0.8" fill="#ffffff" stroke="#1d4a9e" stroke-width="0.6"/>'
                       '<rect x="10.2" y="7" width="2" height="1.4" fill="none" stroke="#ffffff" stroke-width="0.8"/>'),
        7: ('#2f8f8a', '<rect x="8.5" y="7" width="5.5" height="6" fill="#ffffff" stroke="#175c58" stroke-width="0.6"/>'
                       '<rect x="8.5" y="7" width="1.4" height="6" fill="#175c58"/>'),
        8: ('#98a0aa', ''),
        9: ('#98a0aa', ''),
        10: ('#e05a8a', '<path d="M 8.5 7 L 14 7 L 14 11 L 12 13 L 8.5 13 Z" fill="#fff4c2" stroke="#b8891a" stroke-width="0.6"/>'
                        '<path d="M 12 13 L 12 11 L 14 11" fill="none" stroke="#b8891a" stroke-width="0.6"/>'),
        11: ('#6b7a8f', '<circle cx="10.5" cy="9.5" r="2.3" fill="#ffffff" stroke="#2b2f36" stroke-width="1"/>'
                        '<rect x="12.2" y="11" width="1.2" height="3" fill="#2b2f36" transform="rotate(-45 12.8 12.5)"/>'),
    }
    out = {}
    for base, (colour, emblem) in emblems.items():
        deep = mix(colour, '#000000', 0.3)
        light = mix(colour, '#ffffff', 0.45)
        closed = (f'<path d="M 1 3.5 L 5.5 3.5 L 7 5 L 15 5 L 15 14 L 1 14 Z" fill="{colour}" '
                  f'stroke="{deep}" stroke-width="1"/>'
                  f'<rect x="1.5" y="6" width="13" height="1" fill="{light}"/>\n')
        opened = (f'<path d="M 1 3.5 L 5.5 3.5 L 7 5 L 14 5 L 14 7 L 1 7 Z" fill="{deep}"/>'
                  f'<path d="M 1 14 L 1 3.5 L 5.5 3.5 L 7 5 L 14 5 L 14 7" fill="none" '
                  f'stroke="{deep}" stroke-width="1"/>'
                  f'<path d="M 1 14 L 3.3 7.2 L 15.6 7.2 L 13.8 14 Z" fill="{light}" '
                  f'stroke="{deep}" stroke-width="1"/>\n')
        out[740 + 2 * base] = svg(16, closed + emblem + '\n')
        out[741 + 2 * base] = svg(16, opened + emblem + '\n')
    # 登録情報: a folder tree.
    out[764] = svg(16, '<rect x="1.5" y="1.5" width="5" height="4" rx="0.8" fill="#e0a526"/>'
                       '<rect x="8.5" y="6.5" width="6" height="3.5" rx="0.8" fill="#4f86c6"/>'
                       '<rect x="8.5" y="11.5" width="6" height="3.5" rx="0.8" fill="#3b78d8"/>'
                       '<path d="M 4 5.5 L 4 13.2 L 8.5 13.2 M 4 8.2 L 8.5 8.2" fill="none" '
                       'stroke="#5a6270" stroke-width="1"/>\n')
    # 銘柄検索: a magnifier.
    out[765] = svg(16, '<circle cx="6.5" cy="6.5" r="4.5" fill="#ffffff" stroke="#2f5fa8" stroke-width="1.8"/>'
                       '<rect x="9.6" y="10.2" width="2.4" height="5.6" rx="1" fill="#2f5fa8" '
                       'transform="rotate(-45 10.8 13)"/>\n')
    return out


def form_icons():
    """The stock form's two tabs: 銘柄情報 (766) and イベント (767)."""
    out = {}
    # 銘柄情報: a card with a title bar and lines of items.
    out[766] = svg(16, '<rect x="1.5" y="1.5" width="13" height="13" rx="1.2" fill="#ffffff" '
                       'stroke="#4f6f9f" stroke-width="1"/>'
                       '<rect x="2" y="2" width="12" height="3" fill="#4f86c6"/>'
                       '<path d="M 4 7.5 L 12 7.5 M 4 10 L 12 10 M 4 12.5 L 9 12.5" fill="none" '
                       'stroke="#5a6270" stroke-width="1"/>\n')
    # イベント: a calendar page with a marked day.
    out[767] = svg(16, '<rect x="1.5" y="2.5" width="13" height="12" rx="1.2" fill="#ffffff" '
                       'stroke="#a04040" stroke-width="1"/>'
                       '<rect x="2" y="3" width="12" height="3" fill="#d9534f"/>'
                       '<path d="M 4.5 1 L 4.5 4 M 11.5 1 L 11.5 4" stroke="#5a6270" stroke-width="1.2"/>'
                       '<rect x="8.5" y="9" width="3.5" height="3.5" fill="#e0a526"/>'
                       '<path d="M 4 8.5 L 6.5 8.5 M 4 11 L 6.5 11" stroke="#8a8f98" stroke-width="1"/>\n')
    return out


def chart_tab_icons():
    """The chart tabs (800 + the tab's image index): 財務 (804), 日足, 週足, 月足 (801-803) as a
    calendar page with a day, a week or the whole month marked, and マルチ (806)."""
    out = {}
    out[804] = svg(16, f'<rect x="1" y="14" width="14" height="1" fill="{TAB_INK}"/>'
                       '<rect x="2" y="5" width="3.4" height="9" fill="#3b78d8"/>'
                       '<rect x="2" y="9.5" width="3.4" height="4.5" fill="#1d4a9e"/>'
                       '<rect x="6.3" y="2" width="3.4" height="12" fill="#4cc46a"/>'
                       '<rect x="6.3" y="8" width="3.4" height="6" fill="#17702e"/>'
                       '<rect x="10.6" y="7" width="3.4" height="7" fill="#e0a526"/>\n')
    cells = [(x, y) for y in (7, 9.6, 12.2) for x in (3, 6.2, 9.4, 12.6)]
    for number, colour, marked in ((801, '#2e9e4f', [5]), (802, '#2f6fc4', [4, 5, 6, 7]),
                                   (803, '#8a4fc4', list(range(12)))):
        page = (f'<rect x="1.5" y="2.5" width="13" height="12" rx="1" fill="#ffffff" '
                f'stroke="{mix(colour, "#000000", 0.25)}" stroke-width="1"/>'
                f'<rect x="2" y="3" width="12" height="2.6" fill="{colour}"/>'
                '<path d="M 4.5 1 L 4.5 4 M 11.5 1 L 11.5 4" stroke="#5a6270" stroke-width="1.2"/>')
        for i, (x, y) in enumerate(cells):
            fill = colour if i in marked else '#c9ced6'
            page += f'<rect x="{x - 0.9}" y="{y - 0.5}" width="2" height="1.8" fill="{fill}"/>'
        out[number] = svg(16, page + '\n')
    panes = ''
    for x, y, colour in ((1.5, 1.5, '#2e9e4f'), (8.5, 1.5, '#2f6fc4'), (1.5, 8.5, '#8a4fc4'),
                         (8.5, 8.5, '#e07b18')):
        panes += (f'<rect x="{x}" y="{y}" width="6" height="6" fill="#ffffff" stroke="{TAB_INK}" '
                  f'stroke-width="1"/><polyline points="{x + 1},{y + 4.5} {x + 2.5},{y + 2.5} '
                  f'{x + 3.5},{y + 3.5} {x + 5},{y + 1.2}" fill="none" stroke="{colour}" '
                  f'stroke-width="1.1" stroke-linejoin="round"/>')
    out[806] = svg(16, panes + '\n')
    return out


# The price candles behind every overlay picture of the chart bar, in quiet grey.
BAR_CANDLES = ('<rect x="2.2" y="8" width="2" height="4" fill="#a8aeb8"/>'
               '<rect x="2.95" y="6.5" width="0.5" height="7" fill="#a8aeb8"/>'
               '<rect x="6.2" y="6" width="2" height="4" fill="#a8aeb8"/>'
               '<rect x="6.95" y="4.5" width="0.5" height="7" fill="#a8aeb8"/>'
               '<rect x="10.2" y="4" width="2" height="4" fill="#a8aeb8"/>'
               '<rect x="10.95" y="2.5" width="0.5" height="7" fill="#a8aeb8"/>')


def line(points, colour, width=1.4, dash=None):
    d = f' stroke-dasharray="{dash}"' if dash else ''
    return (f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"{d}/>')


def chart_bar_icons():
    """The chart bar's pictures (810 + the tool's picture index)."""
    out = {}
    # 全面: a frame with four arrows out to its corners.
    arrows = ''
    for cx, cy, dx, dy in ((2, 2, 1, 1), (14, 2, -1, 1), (2, 14, 1, -1), (14, 14, -1, -1)):
        arrows += (f'<polygon points="{cx},{cy} {cx + 4.5 * dx},{cy} {cx},{cy + 4.5 * dy}" '
                   f'fill="{TAB_INK}"/>'
                   f'<line x1="{cx + 1.5 * dx}" y1="{cy + 1.5 * dy}" x2="{cx + 5 * dx}" '
                   f'y2="{cy + 5 * dy}" stroke="{TAB_INK}" stroke-width="1.6"/>')
    out[812] = svg(16, '<rect x="4.5" y="4.5" width="7" height="7" fill="#dfe8f6" '
                       f'stroke="{TAB_INK}" stroke-width="1"/>' + arrows + '\n')
    # なし: the candles alone.
    out[830] = svg(16, BAR_CANDLES + '<rect x="1" y="14" width="14" height="1" fill="#6b7380"/>\n')
    # 移動: one moving average.
    out[815] = svg(16, BAR_CANDLES + line('1,12 5,9.5 9,7 15,3.5', '#e07b18', 1.6) + '\n')
    # 多重: three moving averages.
    out[811] = svg(16, BAR_CANDLES + line('1,10 5,8 9,5.5 15,2', '#d23c3c', 1.2)
                   + line('1,12 5,10 9,8 15,5', '#2e9e4f', 1.2)
                   + line('1,14 5,12.5 9,10.5 15,8', '#2f6fc4', 1.2) + '\n')
    # 基準: a base line with the buy and sell marks on it.
    out[816] = svg(16, BAR_CANDLES + line('1,8.5 15,8.5', '#8a4fc4', 1.2, '2 1.2')
                   + '<polygon points="3,15 5.5,15 4.25,12.5" fill="#d23c3c"/>'
                   + '<polygon points="10.5,1 13,1 11.75,3.5" fill="#2f6fc4"/>\n')
    # ボリン: a band around the mean.
    out[817] = svg(16, '<path d="M 1 8 L 5 5 L 9 2.5 L 15 0.5 L 15 7 L 9 9.5 L 5 12 L 1 15 Z" '
                       'fill="#2f6fc4" fill-opacity="0.18"/>' + BAR_CANDLES
                   + line('1,8 5,5 9,2.5 15,0.8', '#2f6fc4', 1.1)
                   + line('1,15 5,12 9,9.5 15,7', '#2f6fc4', 1.1)
                   + line('1,11.5 5,8.5 9,6 15,3.9', '#d23c3c', 1.2) + '\n')
    # エンベ1: the average with one pair of envelope lines.
    out[813] = svg(16, BAR_CANDLES + line('1,11.5 5,9 9,6.5 15,3.5', '#199c9c', 1.4)
                   + line('1,8.5 5,6 9,3.5 15,0.8', '#199c9c', 1.1, '1.6 1')
                   + line('1,14.5 5,12 9,9.5 15,6.5', '#199c9c', 1.1, '1.6 1') + '\n')
    # エンベ2: two pairs.
    out[818] = svg(16, BAR_CANDLES + line('1,11.5 5,9 9,6.5 15,3.5', '#c2569b', 1.4)
                   + line('1,9.5 5,7 9,4.5 15,1.5', '#c2569b', 1, '1.4 0.9')
                   + line('1,13.5 5,11 9,8.5 15,5.5', '#c2569b', 1, '1.4 0.9')
                   + line('1,7.3 5,4.8 9,2.3 15,-0.5', '#c2569b', 0.9, '0.8 1')
                   + line('1,15.7 5,13.2 9,10.7 15,7.7', '#c2569b', 0.9, '0.8 1') + '\n')
    # イベント: a flag on its pole.
    out[831] = svg(16, '<rect x="3" y="1.5" width="1.4" height="13.5" fill="#5a6270"/>'
                       '<path d="M 4.4 2 L 13.5 2 L 11 5 L 13.5 8 L 4.4 8 Z" fill="#d23c3c"/>'
                       '<rect x="1.5" y="14" width="5" height="1.2" fill="#5a6270"/>\n')
    # CSV: a sheet of cells with an arrow into it.
    out[832] = svg(16, '<rect x="1.5" y="4.5" width="11" height="10" fill="#ffffff" stroke="#2e7d4f" '
                       'stroke-width="1"/>'
                       '<path d="M 1.5 7.8 L 12.5 7.8 M 1.5 11.1 L 12.5 11.1 M 5.2 4.5 L 5.2 14.5 '
                       'M 8.8 4.5 L 8.8 14.5" stroke="#2e7d4f" stroke-width="0.8"/>'
                       '<polygon points="11,0.5 15.5,0.5 15.5,2 13.8,2 10.5,5.5 9.5,4.5 12.8,1.2 '
                       '11,1.2" fill="#e07b18"/>\n')
    # データ: a table of figures beside a small chart.
    out[822] = svg(16, f'<rect x="1.5" y="1.5" width="13" height="13" rx="1" fill="#ffffff" '
                       f'stroke="{TAB_INK}" stroke-width="1"/>'
                       f'<rect x="2" y="2" width="12" height="2.5" fill="{TAB_INK}"/>'
                       '<path d="M 3.5 7 L 7 7 M 3.5 9.5 L 7 9.5 M 3.5 12 L 7 12" stroke="#5a6270" '
                       'stroke-width="1"/>'
                       + line('8.8,12.5 10.4,9.5 11.6,10.8 13,7', '#d23c3c', 1.2) + '\n')
    # 期間: a span between two marks, with the technical line over it.
    out[824] = svg(16, '<rect x="1.5" y="3" width="1.4" height="11" fill="#5a6270"/>'
                       '<rect x="13.1" y="3" width="1.4" height="11" fill="#5a6270"/>'
                       '<polygon points="3.4,10.5 6.5,8 6.5,13" fill="#2f6fc4"/>'
                       '<polygon points="12.6,10.5 9.5,8 9.5,13" fill="#2f6fc4"/>'
                       '<rect x="6" y="9.9" width="4" height="1.2" fill="#2f6fc4"/>'
                       + line('3.5,6 6.5,3.5 9.5,5 12.5,2', '#e07b18', 1.3) + '\n')
    # カラー: a palette.
    out[823] = svg(16, '<path d="M 8 1.5 C 12 1.5 15 4.2 15 7.6 C 15 10 13.4 10.6 11.8 10.2 '
                       'C 10.4 9.9 9.6 10.8 10.2 12 C 10.8 13.4 10 14.6 8 14.6 C 4.2 14.6 1 11.8 1 8 '
                       'C 1 4.4 4 1.5 8 1.5 Z" fill="#f4e3c4" stroke="#9c7a3c" stroke-width="1"/>'
                       '<circle cx="4.6" cy="8.4" r="1.5" fill="#d23c3c"/>'
                       '<circle cx="5.8" cy="4.8" r="1.5" fill="#e8b014"/>'
                       '<circle cx="9.6" cy="4.2" r="1.5" fill="#2e9e4f"/>'
                       '<circle cx="12.4" cy="6.8" r="1.4" fill="#2f6fc4"/>\n')
    # マルチ: four panes and a setting slider.
    panes = ''
    for x, y in ((1.5, 1.5), (7.5, 1.5), (1.5, 7.5), (7.5, 7.5)):
        panes += (f'<rect x="{x}" y="{y}" width="5" height="5" fill="#ffffff" stroke="{TAB_INK}" '
                  f'stroke-width="1"/>')
    out[825] = svg(16, panes + '<rect x="13.6" y="1.5" width="1.2" height="13" fill="#5a6270"/>'
                       '<rect x="12.4" y="8.5" width="3.6" height="2.4" rx="0.6" fill="#e07b18"/>'
                       + line('2.5,5.5 4,3.5 5.5,4.5', '#2e9e4f', 1)
                       + line('8.5,5.5 10,3 11.5,4', '#2f6fc4', 1)
                       + line('2.5,11.5 4,9.5 5.5,10.5', '#8a4fc4', 1)
                       + line('8.5,11.5 10,10 11.5,9', '#d23c3c', 1) + '\n')
    return out


def main():
    for number, text in {**icons(), **list_row_icons(), **sheet_tab_icons(), **tree_icons(),
                         **form_icons(), **chart_tab_icons(), **chart_bar_icons()}.items():
        (OUT / f'{number}.svg').write_text(text)
    renderer = shutil.which('rsvg-convert')
    if renderer is None:
        raise SystemExit('draw.py: rsvg-convert is missing (apt-get install librsvg2-bin); '
                         'icons written, splash not rendered')
    subprocess.run([renderer, '--width', '240', '--height', '120', '--output',
                    str(OUT / '301.png'), str(HERE / 'splash.svg')], check=True)


if __name__ == '__main__':
    main()
