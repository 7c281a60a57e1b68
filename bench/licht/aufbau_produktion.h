/*
 * Builds one production in memory whose values follow from loop indices, so the PDF and screen
 * benchmarks measure the same load. Bars come first because fixtures take their position from bar
 * names, and the further stage plans are entered before fixtures are placed on them.
 */
#pragma once
// The production the light department's setup-plan benchmarks run on: 40 bars (4 of
// them wings with stands), 600 fixtures on the bars, 60 at further places, and 120 of
// them on each of 3 stage plans (every symbol, with directions).

#include "models/production.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/zugplan.h"

namespace kulisso {

inline Production aufbauProduktion() {
    Production p;
    p.name = "Bench";
    p.zugplanBreite = 16;
    for (int i = 0; i < 40; ++i) {
        Zug z;
        // Indices 9, 19, 29 and 39 become wings, named Gasse 1 to 4.
        z.gasse = i % 10 == 9;
        z.name = z.gasse ? QString("Gasse %1").arg(i / 10 + 1) : QString("E%1").arg(i + 1);
        z.farbe = kZugFarben()[i % 16];
        p.zuege << z;
    }
    // Runs on through both fixture loops, so channels 1 to 660 never repeat.
    int kanal = 1;
    for (int i = 0; i < 600; ++i) {
        const Zug& z = p.zuege[i % 40];
        Fixture f;
        f.channel = QString::number(kanal++);
        f.adresse = QString("1/%1").arg(i * 7 + 1);
        f.name = i % 3 ? "Profiler" : "PC 1kW";
        f.type = i % 5 ? "750W" : "";
        f.position = z.name;
        f.seite = z.gasse ? (i % 2 ? "L" : "R") : (i % 3 == 0 ? "L" : (i % 3 == 1 ? "R" : "M"));
        // Stays within 0.0 to 6.9: i = 2 gives 74 % 70 = 4, so 0.4.
        f.abstand = (i * 37 % 70) / 10.0;
        f.zusatz = z.gasse ? QString("Gestell %1 m").arg(i % 4 + 1) : (i % 4 ? QString() : QString("Safety"));
        p.fixtures << f;
    }
    for (int i = 0; i < 60; ++i) {
        Fixture f;
        f.channel = QString::number(kanal++);
        f.name = "Floor";
        f.position = i % 2 ? "Portal" : "Boden";
        f.orientation = "Fokus Mitte";
        p.fixtures << f;
    }
    for (const QString id : {"gb1", "gb2"}) {
        Grundbuehne g;
        g.id = id;
        g.name = id;
        p.grundbuehnen << g;
        p.buehnenplanWeitere << id;
    }
    for (int i = 0; i < 120; ++i) {
        // Indices 0, 5 up to 595 reach bar fixtures only.
        Fixture& f = p.fixtures[i * 5];
        f.planSymbol = planSymbole()[i % 12];
        // Unsigned multiplication wraps without overflow; the mask keeps 24 bits under a full
        // alpha byte.
        f.planFarbe = i % 4 ? std::optional<int64_t>(0xFF000000 | (i * 2654435761u & 0xFFFFFF)) : std::nullopt;
        // Twelve columns by ten rows, from (0.08, 0.1) to (0.905, 0.685).
        const PlanOrt o{0.08 + (i % 12) * 0.075, 0.1 + (i / 12) * 0.065, double(i * 29 % 360)};
        for (const QString& plan : buehnenplaene(p)) ortSetzen(f, p, plan, o);
    }
    return p;
}

}  // namespace kulisso
