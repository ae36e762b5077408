#!/usr/bin/env python3
"""Writes the fifteen 16 x 16 button pictures 101..115 as XPM files.

Each picture is drawn on the light grey (192, 192, 192) that the button's mask colour removes.
Run it from this folder after changing a drawing; the XPM files are committed.
"""

PALETTE = {
    '.': '#C0C0C0',  # background, removed by the mask colour
    'k': '#000000', 'w': '#FFFFFF', 'g': '#808080', 's': '#E0E0E0',
    'y': '#FFFF00', 'o': '#C08000', 'r': '#FF0000', 'R': '#800000',
    'b': '#0000FF', 'n': '#000080', 't': '#008080', 'G': '#008000', 'B': '#804000',
}

PAGE = [
    "................",
    "...kkkkkkk......",
    "...kwwwwwkk.....",
    "...kwwwwwkwk....",
    "...kwwwwwkkkk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
]

CROSS = [
    "................",
    "................",
    "..xx........xx..",
    "..xxx......xxx..",
    "...xxx....xxx...",
    "....xxx..xxx....",
    ".....xxxxxx.....",
    "......xxxx......",
    "......xxxx......",
    ".....xxxxxx.....",
    "....xxx..xxx....",
    "...xxx....xxx...",
    "..xxx......xxx..",
    "..xx........xx..",
    "................",
    "................",
]


def written_page():
    rows = [list(r) for r in PAGE]
    for y in (6, 8, 10, 12):
        for x in range(5, 11 if y != 12 else 9):
            rows[y][x] = 'g'
    return rows


def page_with_pen():
    rows = written_page()
    for t in range(7):
        x, y = 14 - t, 3 + t
        rows[y][x] = 'y'
        rows[y][x + 1] = 'o'
        rows[y + 1][x] = 'o'
    rows[10][7] = 'k'
    rows[11][6] = 'k'
    return [''.join(r) for r in rows]


PICTURES = {
    101: [  # yellow folder
        "................",
        "................",
        ".kkkk...........",
        "kyyyyk..........",
        "kyyyyykkkkkkkk..",
        "kyyyyyyyyyyyyyk.",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kyyyyyyyyyyyyyko",
        "kkkkkkkkkkkkkkko",
        ".ooooooooooooooo",
        "................",
    ],
    102: ["................"] * 10 + ["..kk...kk...kk..", "..kk...kk...kk.."] + ["................"] * 4,
    103: [  # paper clip
        "................",
        ".........kk.....",
        "........k..k....",
        "........k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k..k..k....",
        ".....k.....k....",
        ".....k.....k....",
        "......k...k.....",
        ".......kkk......",
    ],
    104: PAGE,  # blank document page
    105: [  # clipboard with a written sheet
        "................",
        "......kkkk......",
        "..BBBkgssgkBBB..",
        "..BBkkkkkkkkBB..",
        "..BBwwwwwwwwBB..",
        "..BBwkkkkkwwBB..",
        "..BBwwwwwwwwBB..",
        "..BBwkkkkkkwBB..",
        "..BBwwwwwwwwBB..",
        "..BBwkkkkwwwBB..",
        "..BBwwwwwwwwBB..",
        "..BBwkkkkkkwBB..",
        "..BBwwwwwwwwBB..",
        "..BBBBBBBBBBBB..",
        "................",
        "................",
    ],
    106: [  # computer with two circular arrows
        ".....GGGGG......",
        "...GG.....GG....",
        "..G........GGGGG",
        "..G.........GGG.",
        "....kkkkkkkk.G..",
        "....kttttttk....",
        "....kttttttk....",
        "....kttttttk....",
        "....kttttttk....",
        "....kkkkkkkk....",
        "......kkkk......",
        "..G..kkkkkk.....",
        ".GGG.........G..",
        "GGGGG........G..",
        "....GG.....GG...",
        "......GGGGG.....",
    ],
    107: [  # folder with magnifying glass
        "................",
        ".kkkk...........",
        "kyyyyk..........",
        "kyyyyykkkkkkk...",
        "kyyyyyyyyyyyyk..",
        "kyyyyyyyyyyyyk..",
        "kyyyyyyykkkkyk..",
        "kyyyyyykwwwwkk..",
        "kyyyyykwwwwwwk..",
        "kyyyyykwwwwwwk..",
        "kyyyyykwwwwwwk..",
        "kkkkkkkkwwwwk...",
        ".........kkkkk..",
        "............kkk.",
        ".............kkk",
        "..............k.",
    ],
    108: [  # web (globe)
        "................",
        ".....nnnnnn.....",
        "...nnbbnnbbnn...",
        "..nbbbnbbnbbbn..",
        "..nbbnbbbbnbbn..",
        ".nnnnnnnnnnnnnn.",
        ".nbbnbbbbbbnbbn.",
        ".nbbnbbbbbbnbbn.",
        ".nbbnbbbbbbnbbn.",
        ".nbbnbbbbbbnbbn.",
        ".nnnnnnnnnnnnnn.",
        "..nbbnbbbbnbbn..",
        "..nbbbnbbnbbbn..",
        "...nnbbnnbbnn...",
        ".....nnnnnn.....",
        "................",
    ],
    109: [r.replace('x', 'r') for r in CROSS],  # red cross
    110: [  # floppy disk
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knwwwwwwwwwwnk.",
        ".knwwwwwwwwwwnk.",
        ".knwwwwwwwwwwnk.",
        ".knwwwwwwwwwwnk.",
        ".knnnnnnnnnnnnk.",
        ".knnnnnnnnnnnnk.",
        ".knnnssssssnnnk.",
        ".knnnsskkssnnnk.",
        ".knnnsskkssnnnk.",
        ".knnnsskkssnnnk.",
        ".knnnssssssnnnk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    111: [  # exclamation mark
        "................",
        "......kkkk......",
        "......kkkk......",
        "......kkkk......",
        "......kkkk......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        "................",
        "................",
        "......kkkk......",
        "......kkkk......",
        "................",
        "................",
    ],
    112: [  # magnifying glass
        "................",
        "....kkkkk.......",
        "...kwwwttk......",
        "..kwwttttttk....",
        "..kwtttttttk....",
        "..kttttttttk....",
        "..kttttttttk....",
        "..kttttttttk....",
        "...kttttttk.....",
        "....kkkkkkkB....",
        "..........BBB...",
        "...........BBB..",
        "............BBB.",
        ".............BBB",
        "..............B.",
        "................",
    ],
    113: page_with_pen(),  # document with pen
    114: [r.replace('x', 'g') for r in CROSS],  # grey cross
    115: [  # musical note
        "................",
        "........kk......",
        "........kkk.....",
        "........k.kk....",
        "........k..kk...",
        "........k...k...",
        "........k...k...",
        "........k..k....",
        "........k.......",
        "........k.......",
        "....kkkkk.......",
        "...kkkkkk.......",
        "...kkkkkk.......",
        "....kkkk........",
        "................",
        "................",
    ],
}


def write_xpm(number, rows):
    assert len(rows) == 16, number
    for r in rows:
        assert len(r) == 16, (number, r)
    used = sorted({c for r in rows for c in r})
    lines = ['/* XPM */', 'static const char *const b%d[] = {' % number,
             '"16 16 %d 1",' % len(used)]
    lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
    lines += ['"%s",' % r for r in rows]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    with open('%d.xpm' % number, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    for number, rows in PICTURES.items():
        write_xpm(number, rows)
