#pragma once
// Surtitles of a production: titles made of voices, and the surtitle roles that give
// voices their names and colours.
//
// Unlike the other records of a production these are immutable values: a change is a
// changed copy (`mit`, `kopieMitNeuerKennung`) put in the place of the old one. Copies
// share unchanged texts and lists through Qt's implicit sharing.
//
// Their readers never throw: a bad title or role yields no record and is dropped by the
// production's reader; a bad voice reads as the empty voice.

#include "models/json_lesen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

// One voice of a title. `farbe` is the voice's own colour (32-bit ARGB) or none.
class UebertitelStimme {
public:
    struct Aenderung {
        std::optional<QString> rolle = std::nullopt;
        std::optional<int64_t> farbe = std::nullopt;  // not given keeps the old colour; none cannot be set
        std::optional<QStringList> zeilen = std::nullopt;
        std::optional<QStringList> zeilen2 = std::nullopt;
    };

    UebertitelStimme() = default;
    UebertitelStimme(QString rolle, std::optional<int64_t> farbe, QStringList zeilen, QStringList zeilen2 = {})
        : m_rolle(std::move(rolle)), m_farbe(farbe), m_zeilen(std::move(zeilen)), m_zeilen2(std::move(zeilen2)) {}

    // Matched to an `UebertitelRolle` by name, ignoring case and surrounding blanks.
    const QString& rolle() const { return m_rolle; }
    const std::optional<int64_t>& farbe() const { return m_farbe; }
    const QStringList& zeilen() const { return m_zeilen; }   // first language
    const QStringList& zeilen2() const { return m_zeilen2; } // second language

    UebertitelStimme mit() const { return *this; }
    UebertitelStimme mit(const Aenderung& a) const;
    // True when every line of both languages is blank once the colour mark-up is removed.
    bool leer() const;

    static UebertitelStimme fromJson(const Json& j);
    Json toJson() const;

    bool operator==(const UebertitelStimme&) const = default;

private:
    QString m_rolle;
    std::optional<int64_t> m_farbe;
    QStringList m_zeilen;
    QStringList m_zeilen2;
};

// One surtitle. The live output finds its place again by `id`.
class UebertitelTitel {
public:
    struct Aenderung {
        std::optional<QString> nummer = std::nullopt;
        std::optional<QString> stelle = std::nullopt;
        std::optional<QString> hinweis = std::nullopt;
        std::optional<QList<UebertitelStimme>> stimmen = std::nullopt;
    };

    UebertitelTitel() : m_id(neueId()) {}
    UebertitelTitel(QString id, QString nummer, QString stelle, int64_t seite, QString hinweis,
                    QList<UebertitelStimme> stimmen)
        : m_id(std::move(id)), m_nummer(std::move(nummer)), m_stelle(std::move(stelle)), m_seite(seite),
          m_hinweis(std::move(hinweis)), m_stimmen(std::move(stimmen)) {}

    const QString& id() const { return m_id; }
    const QString& nummer() const { return m_nummer; }
    const QString& stelle() const { return m_stelle; }  // place in the work (bar, cue), free text
    int64_t seite() const { return m_seite; }           // page of the source document; 0 = none
    const QString& hinweis() const { return m_hinweis; }
    const QList<UebertitelStimme>& stimmen() const { return m_stimmen; }

    // Same id and page, the given fields replaced.
    UebertitelTitel mit() const { return *this; }
    UebertitelTitel mit(const Aenderung& a) const;
    UebertitelTitel kopieMitNeuerKennung(const QString& id) const;
    // True when every voice is empty (also without voices).
    bool leer() const;

    // None when the value is not an object or its "id" is not a text.
    static std::optional<UebertitelTitel> fromJson(const Json& j);
    Json toJson() const;

    bool operator==(const UebertitelTitel&) const = default;

private:
    QString m_id;
    QString m_nummer;
    QString m_stelle;
    int64_t m_seite = 0;
    QString m_hinweis;
    QList<UebertitelStimme> m_stimmen;
};

// One surtitle role.
class UebertitelRolle {
public:
    static constexpr int64_t vorgabeFarbe = 0xFFBDBDBD;

    struct Aenderung {
        std::optional<QString> name = std::nullopt;
        std::optional<int64_t> farbe = std::nullopt;
    };

    UebertitelRolle() : m_id(neueId()) {}
    UebertitelRolle(QString id, QString name, int64_t farbe = vorgabeFarbe)
        : m_id(std::move(id)), m_name(std::move(name)), m_farbe(farbe) {}

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    int64_t farbe() const { return m_farbe; }

    UebertitelRolle mit() const { return *this; }
    UebertitelRolle mit(const Aenderung& a) const;

    // None when the value is not an object or its "id" or "name" is not a text.
    static std::optional<UebertitelRolle> fromJson(const Json& j);
    Json toJson() const;

    bool operator==(const UebertitelRolle&) const = default;

private:
    QString m_id;
    QString m_name;
    int64_t m_farbe = vorgabeFarbe;
};

}  // namespace kulisso
