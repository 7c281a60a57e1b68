#!/usr/bin/python3
"""Guessers on the session port from many loopback addresses, and an accepted guest that
sends messages too large for their kind. Prints one JSON line with what it saw.

Usage: code_flut.py raten PORT CODE     200 addresses (127.0.0.2 ...) guess one code
                                        each, then the right code from a fresh address
       code_flut.py gross PORT CODE     a guest sends a 2 MB note, a small note and a
                                        40 MB message (above the 32 MiB bound)
       code_flut.py flut PORT CODE [N]  a guest sends N notes of 900 KB (ids f000 ...)
                                        as fast as it can, then "ende", and closes
                                        at once
       code_flut.py claims PORT CODE S  a guest claims the GO as fast as it can for S
                                        seconds, then sends a typing flag (which the
                                        host passes on), and closes
"""

import asyncio
import json
import sys
import time

import websockets

MODUS = sys.argv[1]
PORT = int(sys.argv[2])
CODE = sys.argv[3]
URI = f"ws://127.0.0.1:{PORT}"


def hallo(id_, pin):
    return json.dumps({"type": "hello", "name": "Fremd", "role": "licht", "id": id_, "isHost": False, "pin": pin,
                       "fn": 0, "fz": 0, "fi": ""})


async def antwort(ws, sekunden):
    """The first rejection or caller_state, or None."""
    ende = time.monotonic() + sekunden
    try:
        while True:
            rest = ende - time.monotonic()
            if rest <= 0:
                return None
            m = json.loads(await asyncio.wait_for(ws.recv(), rest))
            if m.get("type") in ("rejected", "caller_state"):
                return m.get("type")
    except (asyncio.TimeoutError, websockets.ConnectionClosed):
        return None


async def raten_von(i):
    adresse = f"127.0.{(i + 2) // 256}.{(i + 2) % 256}"
    ws = await websockets.connect(URI, local_addr=(adresse, 0), open_timeout=30)
    await ws.send(hallo(f"rater{i}", f"{i:04d}"))
    r = await antwort(ws, 30)
    await ws.close()
    return r


async def raten():
    ergebnis = {"antworten": []}
    for anfang in range(0, 200, 50):
        ergebnis["antworten"] += await asyncio.gather(*[raten_von(i) for i in range(anfang, anfang + 50)])
    ws = await websockets.connect(URI, local_addr=("127.0.3.1", 0), open_timeout=30)
    t0 = time.monotonic()
    await ws.send(hallo("neu", CODE))
    ergebnis["richtig"] = await antwort(ws, 30)
    ergebnis["richtigNachS"] = round(time.monotonic() - t0, 2)
    await ws.close()
    print(json.dumps(ergebnis), flush=True)


async def gross():
    ergebnis = {}
    ws = await websockets.connect(URI, local_addr=("127.0.4.1", 0), max_size=None, open_timeout=30)
    await ws.send(hallo("gross", CODE))
    ergebnis["angenommen"] = await antwort(ws, 10)
    await ws.send(json.dumps({"type": "note_add", "note": {"id": "riesig", "text": "x" * (2 * 1024 * 1024)}}))
    await ws.send(json.dumps({"type": "note_add", "note": {"id": "klein", "text": "hallo"}}))
    await asyncio.sleep(1)
    try:
        await ws.send('{"type":"note_add","note":{"id":"bombe","text":"' + "y" * (40 * 1024 * 1024) + '"}}')
        await asyncio.wait_for(ws.wait_closed(), 30)
        ergebnis["bombeGeschlossen"] = True
    except websockets.ConnectionClosed:
        ergebnis["bombeGeschlossen"] = True
    except asyncio.TimeoutError:
        ergebnis["bombeGeschlossen"] = False
    print(json.dumps(ergebnis), flush=True)


async def flut():
    anzahl = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    ergebnis = {}
    ws = await websockets.connect(URI, local_addr=("127.0.5.1", 0), max_size=None, open_timeout=30)
    await ws.send(hallo("flut", CODE))
    ergebnis["angenommen"] = await antwort(ws, 10)
    t0 = time.monotonic()
    for i in range(anzahl):
        await ws.send(json.dumps({"type": "note_add", "note": {"id": f"f{i:03d}", "text": "x" * (900 * 1024)}}))
    await ws.send(json.dumps({"type": "note_add", "note": {"id": "ende", "text": "ende"}}))
    await ws.close()
    ergebnis["gesendetNachS"] = round(time.monotonic() - t0, 3)
    print(json.dumps(ergebnis), flush=True)


async def claims():
    sekunden = float(sys.argv[4]) if len(sys.argv) > 4 else 5
    ergebnis = {}
    ws = await websockets.connect(URI, local_addr=("127.0.6.1", 0), max_size=None, open_timeout=30)
    await ws.send(hallo("flut", CODE))
    ergebnis["angenommen"] = await antwort(ws, 10)
    claim = json.dumps({"type": "caller_claim", "userId": "flut"})
    ende = time.monotonic() + sekunden
    anzahl = 0
    while time.monotonic() < ende:
        for _ in range(200):
            await ws.send(claim)
        anzahl += 200
    await ws.send(json.dumps({"type": "typing", "userId": "flut", "isTyping": True}))
    await ws.close()
    ergebnis["claims"] = anzahl
    print(json.dumps(ergebnis), flush=True)


asyncio.run({"raten": raten, "gross": gross, "flut": flut, "claims": claims}[MODUS]())
