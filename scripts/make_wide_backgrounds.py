#!/usr/bin/env python3
"""Writes the wide backgrounds content/sprites/bg_<name>.svg from the upright pictures
bg_<name>_icon.svg (which are also the backgrounds' button icons).

A background must fill a landscape screen and the space a notch's inset uncovers, so the
picture is widened to 6400 x 2480 in the doll's frame: what spans the whole upright picture
(sky, walls, ground, a horizon line) is drawn once across the whole width. Patterns (wall
stripes, floor boards, waves, sand: a shape drawn four times or more) repeat beside it,
mirrored next to the middle, plain beyond and mirrored again at the ends, so they run on
without a seam. Everything else (a window, the toy boxes, a rug, an umbrella) is a landmark:
it stands once beside the doll and again only far out, past what a landscape screen shows of
the middle, so the room does not look copied sideways. Run it after changing a background, then
scripts/make_scene.py.
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
# The colours above and below each upright picture, for what a tall screen shows beyond it.
edges={'beach':((124,200,244),(246,220,156)),'bedroom':((253,236,244),(217,165,122)),'city':((29,27,75),(74,68,112)),
       'park':((143,211,255),(124,179,66)),'snow':((169,201,239),(255,255,255)),'stage':((173,20,87),(109,59,42))}
X0,Y0,W,H=-3050,-760,6400,2480
COPIES=['translate(-700 0) scale(-1 1)','translate(1300 0) scale(-1 1)','translate(-2000 0)','translate(2000 0)',
        'translate(-2700 0) scale(-1 1)','translate(3300 0) scale(-1 1)']
def xs_of_path(d):
    toks=re.findall(r'[A-Za-z]|-?[\d.]+',d); xs=[]; i=0; turn=0
    for t in toks:
        if t.isalpha(): turn=0; continue
        if turn%2==0: xs.append(float(t))
        turn+=1
    return xs
def stretch_path(d):
    toks=re.findall(r'[A-Za-z]|-?[\d.]+',d); out=[]; turn=0
    for t in toks:
        if t.isalpha(): out.append(t); turn=0; continue
        v=float(t)
        if turn%2==0: v={-350.0:X0,650.0:X0+W}.get(v,v)
        else: v={-215.0:Y0,1145.0:Y0+H}.get(v,v)
        out.append('%g'%v); turn+=1
    return ' '.join(out)
def once(e):
    """The sun or the moon, a big circle high in the sky: one in the wide picture too. A band
    across the top (the stage's valance) is not ground and repeats like the features, so its
    swag keeps its shape."""
    m=re.match(r'<circle cx="(-?[\d.]+)" cy="(-?[\d.]+)" r="([\d.]+)"',e)
    return bool(m) and float(m.group(3))>=50 and float(m.group(2))<200
FAR=['translate(-2400 0)','translate(2400 0)']
def signature(e):
    """An element with its place taken out: copies of one shape share it."""
    e=re.sub(r' (x|y|cx|cy)="-?[\d.]+"','',e)
    return re.sub(r' d="[A-Za-z]?\s*-?[\d.]+[ ,]-?[\d.]+',' d="M',e)
for b,(top,bottom) in edges.items():
    s=open(os.path.join(ROOT, 'bg_'+b+'_icon.svg')).read()
    body=re.match(r'<svg[^>]*>(.*)</svg>\s*$',s,re.S).group(1)
    defs=''
    dm=re.match(r'(<defs>.*?</defs>)(.*)$',body,re.S)
    if dm: defs,body=dm.group(1),dm.group(2)
    elements=re.findall(r'<(?:rect|path|circle|ellipse|polygon|line|g)\b[^>]*/>',body)
    assert ''.join(elements)==body, b
    shapes={}
    for e in elements: shapes[signature(e)]=shapes.get(signature(e),0)+1
    hexc=lambda c:'#%02x%02x%02x'%c
    out=[defs,f'<rect x="{X0}" y="{Y0}" width="{W}" height="{H}" fill="{hexc(top)}"/>',
         f'<rect x="{X0}" y="1000" width="{W}" height="{Y0+H-1000}" fill="{hexc(bottom)}"/>']
    for e in elements:
        base=False
        if e.startswith('<rect') and ' x="-350"' in e and ' width="1000"' in e:
            y=float(re.search(r' y="(-?[\d.]+)"',e).group(1)); h=float(re.search(r' height="([\d.]+)"',e).group(1))
            y2=y+h
            if y==-215: y=Y0
            if y2==1145: y2=Y0+H
            e=re.sub(r' x="-350"',f' x="{X0}"',e); e=re.sub(r' width="1000"',f' width="{W}"',e)
            e=re.sub(r' y="-?[\d.]+"',' y="%g"'%y,e,1); e=re.sub(r' height="[\d.]+"',' height="%g"'%(y2-y),e,1)
            base=True
        elif e.startswith('<path'):
            d=re.search(r' d="([^"]*)"',e).group(1); xs=xs_of_path(d)
            if -350.0 in xs and 650.0 in xs and 'fill="none"' not in e and ' 1145' in d:
                # ground that reaches the bottom edge: widened
                e=e.replace(d,stretch_path(d)); base=True
            elif -350.0 in xs and 650.0 in xs and 'fill="none"' in e:
                # a line across the whole picture: across the whole wide picture
                e=e.replace(d,stretch_path(d)); base=True
        if base or once(e): out.append(e)
        elif shapes[signature(e)]>=4:
            # A pattern runs on: mirrored either side, then plain beyond.
            out.extend(f'<g transform="{t}">{e}</g>' for t in COPIES)
            out.append(e)
        else:
            out.extend(f'<g transform="{t}">{e}</g>' for t in FAR)
            out.append(e)
    open(os.path.join(ROOT, 'bg_'+b+'.svg'),'w').write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="{X0} {Y0} {W} {H}">'+''.join(out)+'</svg>\n')
    print('bg_%s.svg: %d elements' % (b, len(elements)))
