#!/usr/bin/python3
"""A foreign client on the session port: it never says hello, guesses codes, uses the
host's id, claims for others or with huge counters, sends cues and clocks without the
GO, oversized and deeply nested messages, unrequested media, pieces past the size and
unsafe names. Prints one JSON line with what it saw.

Usage: fremder_client.py PORT CODE GUEST_ID
"""

import asyncio
import json
import socket
import sys
import time

import websockets

PORT = int(sys.argv[1])
CODE = sys.argv[2]
GAST = sys.argv[3]
URI = f"ws://127.0.0.1:{PORT}"
ergebnis = {}


def hallo(id_, pin, **mehr):
    m = {"type": "hello", "name": "Fremd", "role": "licht", "id": id_, "isHost": False, "pin": pin,
         "fn": 0, "fz": 0, "fi": ""}
    m.update(mehr)
    return json.dumps(m)


async def empfange(ws, sekunden):
    got = []
    ende = time.monotonic() + sekunden
    try:
        while True:
            rest = ende - time.monotonic()
            if rest <= 0:
                break
            got.append(json.loads(await asyncio.wait_for(ws.recv(), rest)))
    except (asyncio.TimeoutError, websockets.ConnectionClosed):
        pass
    return got


async def verbinde(adresse):
    return await websockets.connect(URI, local_addr=(adresse, 0), max_size=None, open_timeout=20)


async def ohne_hallo():
    ws = await verbinde("127.0.0.2")
    await ws.send(json.dumps({"type": "note_add", "note": {"id": "fremd", "text": "von aussen"}}))
    await ws.send(json.dumps({"type": "caller_claim", "userId": "fremd"}))
    got = await empfange(ws, 3)
    ergebnis["ohneHalloNachrichten"] = len(got)
    await ws.close()


async def code_raten():
    gruende = []
    for i in range(6):
        ws = await verbinde("127.0.0.3")
        await ws.send(hallo(f"rater{i}", f"falsch{i}"))
        got = await empfange(ws, 5)
        gruende.append([m.get("reason") for m in got if m.get("type") == "rejected"])
        await ws.close()
    ws = await verbinde("127.0.0.3")
    await ws.send(hallo("rater-richtig", CODE))
    got = await empfange(ws, 5)
    ergebnis["rateGruende"] = gruende
    ergebnis["gesperrtMitRichtigemCode"] = [m.get("type") for m in got]
    await ws.close()


async def fremde_id():
    ergebnis["idGruende"] = []
    for id_ in ["host", ""]:
        ws = await verbinde("127.0.0.2")
        await ws.send(hallo(id_, CODE))
        got = await empfange(ws, 5)
        ergebnis["idGruende"].append([m.get("reason") for m in got if m.get("type") == "rejected"])
        await ws.close()


async def gross_vor_hallo():
    ws = await verbinde("127.0.0.2")
    try:
        await ws.send("x" * (70 * 1024))
        await asyncio.wait_for(ws.wait_closed(), 20)
        ergebnis["grossVorHalloGeschlossen"] = True
    except asyncio.TimeoutError:
        ergebnis["grossVorHalloGeschlossen"] = False


async def mit_hallo():
    ws = await verbinde("127.0.0.2")
    await ws.send(hallo("fremd", CODE))
    got = await empfange(ws, 2)
    stand = [m for m in got if m.get("type") == "caller_state"]
    fn = stand[-1]["fn"] if stand else 1
    for m in [
        {"type": "caller_claim", "fn": fn + 1, "fz": 1, "fi": GAST},
        {"type": "caller_claim", "userId": GAST},
        {"type": "caller_claim", "fn": fn + 10**12, "fz": 1, "fi": "fremd"},
        {"type": "pong", "fn": fn + 2, "fz": 1, "fi": GAST},
        {"type": "active_cue", "sceneId": "s", "cueId": "c", "label": "1"},
        {"type": "clock", "ms": 5, "running": True},
        {"type": "typing", "userId": GAST, "isTyping": True},
        {"type": "media_begin", "name": "foto.png", "size": 3},
        {"type": "media_chunk", "name": "foto.png", "data": "YWJj"},
        {"type": "media_end", "name": "foto.png"},
        {"type": "media_begin", "name": "../x", "size": 3},
        {"type": "media_chunk", "name": "../x", "data": "YWJjZGVm"},
        {"type": "media_end", "name": "../x"},
    ]:
        await ws.send(json.dumps(m))
    await ws.send('{"type":"note_add","note":' + "[" * 600 + "]" * 600 + "}")
    await ws.send("{" * 100000)
    for name in ["../x", "a/b", "/etc/passwd"]:
        await ws.send(json.dumps({"type": "media_req", "name": name}))
    got = await empfange(ws, 4)
    ergebnis["medienAntworten"] = [[m.get("type"), m.get("name")] for m in got if m.get("type", "").startswith("media_")]
    ergebnis["mitHalloOffen"] = not ws.closed
    await ws.close()


def endlose_anfrage():
    s = socket.create_connection(("127.0.0.1", PORT))
    s.sendall(b"GET /sitzung HTTP/1.1\r\nX: 1\r\n")
    s.settimeout(30)
    anfang = time.monotonic()
    try:
        geschlossen = s.recv(100) == b""
    except (ConnectionResetError, socket.timeout):
        geschlossen = True
    ergebnis["endlosGeschlossenNachS"] = round(time.monotonic() - anfang, 1) if geschlossen else None
    s.close()


async def main():
    await ohne_hallo()
    await code_raten()
    await fremde_id()
    await gross_vor_hallo()
    await mit_hallo()
    endlose_anfrage()
    print(json.dumps(ergebnis), flush=True)


asyncio.run(main())
