#pragma once
// The optional trace of the surtitle outputs: lines go to /tmp/kulisso-uebertitel-spur.log
// only while that file exists. The host, the output service and every output window
// append to it through this one function.
//
// The temporary folder is writable by every local user, so the file is opened without
// following a link and written only when it is a regular file owned by us; it is never
// created.

#include <QString>

namespace kulisso {

inline constexpr const char* kUebertitelSpurDatei = "/tmp/kulisso-uebertitel-spur.log";

// Appends "YYYY-MM-DD hh:mm:ss.zzz +0000 <zeile>\n" (UTC) to `pfad` when it may; true when
// the line was written.
bool spurAnhaengen(const QString& zeile, const char* pfad = kUebertitelSpurDatei);

}  // namespace kulisso
