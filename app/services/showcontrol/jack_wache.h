#pragma once
// Notices a JACK server going away, and its ports coming and going.
//
// RtMidi keeps its JACK clients to itself and registers no shutdown handler: when the
// server stops, an input of ours goes deaf and an output sends into nothing, and
// neither says so. So the process keeps one client of its own on every JACK server its
// MIDI devices live on, with no ports, that only listens: the server's end and every
// port registered or unregistered there are handed to the main loop, where the readers
// of MIDI input mark themselves gone and the device lists are read afresh.

#include <QObject>
#include <QString>

#include <functional>

namespace kulisso {

// The JACK server a client this process opens now reaches: JACK_DEFAULT_SERVER, else
// JACK's default one. Servers are told apart by it.
QString jackServerName();

// On the MIDI thread, after a JACK client of ours reached its server: makes sure that
// server is watched. Whether it is and still runs: false once its end was seen (also
// before the main loop heard of it) and when no watcher could reach it. Once it has
// gone, a later call watches it again.
bool jackWacheSichern(const QString& server = jackServerName());

// On the main loop: while `kontext` lives, `weg(server)` follows the end of a watched
// server (it was stopped, or it crashed), and `ports()` any change of the ports on a
// watched one (several close together are reported once).
void jackBeobachten(QObject* kontext, std::function<void(const QString& server)> weg, std::function<void()> ports);

}  // namespace kulisso
