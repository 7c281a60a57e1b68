#pragma once
// Evening show reports of a production. Days are "YYYY-MM-DD" and times of day
// "19:30" texts as typed; these records do not check them. Moments are milliseconds
// since 1970-01-01 UTC. `Production` owns the reports and changes them in place.

#include "models/json_lesen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

// One member of staff on duty.
struct ReportPerson {
    QString role;        // function or department as written
    QString name;
    QString gewerk;      // department code or ""
    QString kontaktId;   // house contact the line was made from, or ""
    QString vertretung;  // who covers, or ""
    bool dienst = true;

    static ReportPerson fromJson(const Json& j);
    Json toJson() const;
};

// One exception in the cast: a guest stepping in or someone off sick.
struct ReportCastEntry {
    QString role;
    QString actor;
    bool einspringer = false;  // older form of a guest
    QString note;
    QString art;               // "", "gast" or "krank"
    QString krank;             // for "krank": who is off sick

    // `art`, or "gast" for older entries that only set `einspringer`.
    QString artWirksam() const;

    static ReportCastEntry fromJson(const Json& j);
    Json toJson() const;
};

// One incident. Categories "technik", "kunst", "medizin", "publikum", "sonst"; any
// other text is kept. Incidents taken over from a rehearsal note have the id
// "notiz-" + the note's id and the category "sonst".
struct ReportIncident {
    explicit ReportIncident(QString category) : category(std::move(category)) {}

    QString id = neueId();
    QString category;
    QString time;
    QString text;

    static ReportIncident fromJson(const Json& j);
    Json toJson() const;
};

// One signature; `image` is a PNG data URL, empty while unsigned.
struct ReportSignature {
    QString role;
    QString name;
    QString image;
    int64_t signedAtMs = 0;

    static ReportSignature fromJson(const Json& j);
    Json toJson() const;
};

// The report of one performance.
struct ShowReport {
    ShowReport(QString date, QList<ReportPerson> personal, QList<ReportSignature> signatures,
               QStringList geholteNotizen = {})
        : date(std::move(date)),
          personal(std::move(personal)),
          signatures(std::move(signatures)),
          geholt(std::move(geholteNotizen)) {}

    QString id = neueId();
    QString date;
    QString venue;
    QString begin;
    QString end;
    QList<ReportPerson> personal;
    QList<ReportCastEntry> cast;
    QString applaus;
    bool standingOvations = false;
    QString seatsSold;
    QString seatsTotal;
    QString revenue;
    QList<ReportIncident> incidents;
    QString remarks;
    QList<ReportSignature> signatures;
    int64_t updatedAtMs = 0;
    // Set by hand; without it the screens count the performance from the report order.
    std::optional<int64_t> vorstellungNr;
    // "notiz-" + note id of every rehearsal note already taken over; such a note is
    // not taken over again, even after its incident was deleted.
    QStringList geholt;

    static ShowReport fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kulisso
