#!/usr/bin/env python3
"""Puts the faults the layer check is there for into a copy of the sources and shows that
it fails on each, and passes on the copy as it is.

Run by ctest with the checkout as argument."""

import pathlib
import shutil
import subprocess
import sys
import tempfile

QUELLEN = (".h", ".cpp", ".mm")


def kopie(oben: pathlib.Path, ziel: pathlib.Path):
    for wurzel in ("app", "host", "quelm"):
        for pfad in (oben / wurzel).rglob("*"):
            if pfad.suffix in QUELLEN and pfad.is_file():
                neu = ziel / pfad.relative_to(oben)
                neu.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(pfad, neu)
    (ziel / "docs").mkdir(parents=True, exist_ok=True)
    shutil.copyfile(oben / "docs" / "architecture.md", ziel / "docs" / "architecture.md")


def erste(ordner: pathlib.Path, endung: str) -> pathlib.Path:
    return sorted(p for p in ordner.iterdir() if p.suffix == endung)[0]


def dazu(datei: pathlib.Path, include: str):
    datei.write_text(f'#include "{include}"\n' + datei.read_text(encoding="utf-8", errors="replace"))


def pruefe(skript, baum):
    lauf = subprocess.run([sys.executable, str(skript), str(baum)], capture_output=True, text=True)
    return lauf.returncode, lauf.stdout


def main() -> int:
    oben = pathlib.Path(sys.argv[1]).resolve()
    skript = oben / "scripts" / "schichten"
    fehler = []
    faelle = []

    def fall(name, einbauen, erwartet):
        faelle.append(name)
        with tempfile.TemporaryDirectory() as tmp:
            baum = pathlib.Path(tmp)
            kopie(oben, baum)
            hinweis = einbauen(baum)
            rc, ausgabe = pruefe(skript, baum)
            if erwartet is None:
                if rc != 0:
                    fehler.append(f"{name}: the unchanged copy fails:\n{ausgabe}")
            elif rc == 0 or not all(teil in ausgabe for teil in hinweis):
                fehler.append(f"{name}: not reported (exit {rc}), expected {hinweis} in:\n{ausgabe}")

    def zwischen_ordnern(baum):
        # Two screen folders of one layer that include each other's headers.
        licht, technik = baum / "app/screens/licht", baum / "app/screens/technik"
        a, b = erste(licht, ".h"), erste(technik, ".h")
        dazu(a, f"screens/technik/{b.name}")
        dazu(b, f"screens/licht/{a.name}")
        return [a.relative_to(baum).with_suffix("").as_posix(), b.relative_to(baum).with_suffix("").as_posix()]

    def im_ordner(baum):
        ordner = baum / "app/utils/termine"
        kopf = sorted(p for p in ordner.iterdir() if p.suffix == ".h")
        a, b = kopf[0], kopf[1]
        dazu(a, b.name)
        dazu(b, a.name)
        return [a.relative_to(baum).with_suffix("").as_posix(), b.relative_to(baum).with_suffix("").as_posix()]

    def ueber_drei(baum):
        # A ring through three folders of the services layer.
        ordner = [baum / f"app/services/{n}" for n in ("sitzung", "geteilt", "medien")]
        koepfe = [erste(o, ".h") for o in ordner]
        for i, kopf in enumerate(koepfe):
            naechster = koepfe[(i + 1) % 3]
            dazu(kopf, naechster.relative_to(baum / "app").as_posix())
        return [k.relative_to(baum).with_suffix("").as_posix() for k in koepfe]

    def nach_oben(baum):
        datei = erste(baum / "app/utils/termine", ".cpp")
        dazu(datei, "screens/termine/" + erste(baum / "app/screens/termine", ".h").name)
        return ["utils includes screens"]

    def relativ_nach_oben(baum):
        # Written from the including file's folder, the upward include names no layer at
        # its start.
        datei = erste(baum / "app/views/licht", ".cpp")
        dazu(datei, "../../screens/licht/licht_zugplan.h")
        return [f"{datei.relative_to(baum).as_posix()}:1: views includes screens"]

    def relativ_im_kreis(baum):
        # The same cycle between two folders, each include written relative: both name the
        # units as the includes from the top of app/ do.
        licht, technik = baum / "app/screens/licht", baum / "app/screens/technik"
        a, b = licht / "licht_zugplan.h", technik / "zuege_ansicht.h"
        dazu(a, "../technik/zuege_ansicht.h")
        dazu(b, "./../licht/licht_zugplan.h")
        return ["include cycle: app/screens/licht/licht_zugplan, app/screens/technik/zuege_ansicht "]

    def neuer_ordner(baum):
        # A folder the guide's tables do not name.
        (baum / "app/views/sonstiges").mkdir()
        (baum / "app/views/sonstiges/etwas.h").write_text("#pragma once\n")
        return ["app/views/sonstiges/", "does not name"]

    def genannt_aber_fort(baum):
        shutil.rmtree(baum / "app/services/timecode")
        return ["services/timecode/", "does not have"]

    def zu_viele_oben(baum):
        # The files at the top of providers/ up to one more than allowed, and one file at
        # the top of utils/, which holds folders only.
        oben_dateien = [p for p in (baum / "app/providers").iterdir() if p.is_file()]
        for i in range(16 - len(oben_dateien)):
            (baum / f"app/providers/zusatz_{i}.h").write_text("#pragma once\n")
        (baum / "app/utils/lose.h").write_text("#pragma once\n")
        return ["app/providers/: 16 files", "app/utils/: 1 files"]

    fall("unchanged", lambda baum: [], None)
    fall("cycle between two folders of one layer", zwischen_ordnern, True)
    fall("cycle inside a folder", im_ordner, True)
    fall("cycle through three folders", ueber_drei, True)
    fall("include up a layer", nach_oben, True)
    fall("include up a layer, written relative", relativ_nach_oben, True)
    fall("cycle between two folders, written relative", relativ_im_kreis, True)
    fall("folder the guide does not name", neuer_ordner, True)
    fall("folder the guide names that is gone", genannt_aber_fort, True)
    fall("files at the top of a sorted layer", zu_viele_oben, True)
    for f in fehler:
        print(f)
    print(f"{len(faelle) - len(fehler)} passed, {len(fehler)} failed" if fehler
          else f"{len(faelle)} cases of the layer check hold")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
