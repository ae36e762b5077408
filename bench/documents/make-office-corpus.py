#!/usr/bin/python3
"""Makes N .docx and N .odt files of German business letters (one word per file marks it) for the
office benchmark: python-docx writes the .docx; one .odt from pandoc is the model whose text is
replaced in its content.xml. Usage: make-office-corpus.py OUT_DIR [N]"""
import os, random, shutil, subprocess, sys, tempfile, zipfile
from docx import Document

out = sys.argv[1]
n = int(sys.argv[2]) if len(sys.argv) > 2 else 500
os.makedirs(out, exist_ok=True)
rng = random.Random(7)
words = ("Rechnung Mahnung Vertrag Größe Straße Kündigung Angebot Lieferung Zahlung Betrag "
         "Kunde Auftrag Bestellung Frist Woche Jahr Monat Konto Überweisung Prüfung").split()

def paragraphs(i):
    paras = []
    for p in range(30):
        paras.append(" ".join(rng.choice(words) for _ in range(60)))
    if i % 10 == 0:
        paras[rng.randrange(len(paras))] += " Zwischenablage"
    return paras

for i in range(n):
    d = Document()
    for p in paragraphs(i):
        d.add_paragraph(p)
    d.save(os.path.join(out, f"brief{i:04}.docx"))

with tempfile.TemporaryDirectory() as tmp:
    model = os.path.join(tmp, "model.odt")
    with open(os.path.join(tmp, "m.md"), "w") as f:
        f.write("PLATZHALTER\n")
    subprocess.run(["pandoc", os.path.join(tmp, "m.md"), "-o", model], check=True)
    with zipfile.ZipFile(model) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    for i in range(n):
        body = "".join(f'<text:p text:style-name="Text_20_body">{p}</text:p>' for p in paragraphs(i))
        content = parts["content.xml"].decode().replace(
            '<text:p text:style-name="First_20_paragraph">PLATZHALTER</text:p>', body)
        if "PLATZHALTER" in content:
            content = content.replace("PLATZHALTER", " ".join(paragraphs(i)))
        path = os.path.join(out, f"notiz{i:04}.odt")
        with zipfile.ZipFile(path, "w") as z:
            z.writestr(zipfile.ZipInfo("mimetype"), parts["mimetype"])  # stored, first
            for name, data in parts.items():
                if name == "mimetype":
                    continue
                z.writestr(name, content if name == "content.xml" else data, zipfile.ZIP_DEFLATED)
