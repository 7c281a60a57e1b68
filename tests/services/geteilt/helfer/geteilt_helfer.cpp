// A second computer on one shared file, for the tests: each mode runs the real file
// operations and reports on stdout, line by line.
//   halten <pfad> <ms>          take the lock, say "gehalten", keep it <ms> (heartbeat on)
//   warten <pfad>               take the lock, say "gehalten", wait for a line on stdin,
//                               then write under the lock check: "verloren" or "geschrieben"
//   speichern <pfad> <tag> <n> <alle>
//                               n saves, each adding cue "<tag>-<i>" to scene "s1", then
//                               pull until the file holds <alle> cues: "stand <count>"
//   schreiben <pfad>            rewrite a large production under the lock without end

#include "services/geteilt/shared_file.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace kulisso;

namespace {

void sag(const std::string& s) {
    std::printf("%s\n", s.c_str());
    std::fflush(stdout);
}

size_t cueZahl(const Json& p) {
    size_t n = 0;
    if (p.contains("scenes"))
        for (const Json& s : p["scenes"])
            if (s.contains("cues")) n += s["cues"].size();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const std::string modus = argv[1];
    const QString pfad = QString::fromLocal8Bit(argv[2]);
    const Json claim = {{"host", "helfer"}, {"mid", "helfer-" + std::to_string(::getpid())}};
    try {
        if (modus == "halten" && argc >= 4) {
            const int ms = std::stoi(argv[3]);
            SharedFile::mitSperre(pfad, [&](const SharedSperre&) {
                sag("gehalten");
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                return Json();
            });
            sag("frei");
        } else if (modus == "warten") {
            SharedFile::mitSperre(pfad, [&](const SharedSperre& sperre) {
                sag("gehalten");
                std::string zeile;
                std::getline(std::cin, zeile);
                try {
                    SharedFile::writeAtomic(pfad, Json{{"von", "helfer"}}, [&] { sperre.pruefe(); });
                    sag("geschrieben");
                } catch (const SharedFehler& f) {
                    sag(f.art() == SharedFehler::Art::SperreVerloren ? "verloren" : "fehler");
                }
                return Json();
            });
        } else if (modus == "speichern" && argc >= 6) {
            const std::string tag = argv[3];
            const int n = std::stoi(argv[4]);
            const size_t alle = size_t(std::stoul(argv[5]));
            std::optional<Json> basis = SharedFile::read(pfad);
            Json lokal = basis ? *basis : Json::parse(R"({"id":"p","name":"Stueck","scenes":[{"id":"s1","cues":[]}]})");
            for (int i = 0; i < n; ++i) {
                for (Json& s : lokal["scenes"])
                    if (s.value("id", "") == "s1") s["cues"].push_back({{"id", tag + "-" + std::to_string(i)}});
                const Json r = SharedFile::saveMerged(basis ? &*basis : nullptr, claim, QStringLiteral("master"), lokal, pfad);
                basis = r;
                lokal = r;
            }
            // The pull: take what the others wrote until everyone's cues are here.
            const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (cueZahl(lokal) < alle && std::chrono::steady_clock::now() < ende) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (auto datei = SharedFile::read(pfad)) lokal = *datei;
            }
            sag("stand " + std::to_string(cueZahl(lokal)));
        } else if (modus == "schreiben") {
            Json gross = Json::parse(R"({"id":"p","name":"Gross","scenes":[]})");
            for (int s = 0; s < 40; ++s) {
                Json szene = {{"id", "s" + std::to_string(s)}, {"cues", Json::array()}};
                for (int c = 0; c < 100; ++c)
                    szene["cues"].push_back({{"id", "c" + std::to_string(s) + "-" + std::to_string(c)},
                                             {"title", std::string(200, 'x')}});
                gross["scenes"].push_back(std::move(szene));
            }
            sag("los");
            for (int runde = 0;; ++runde) {
                gross["runde"] = runde;
                SharedFile::mitSperre(pfad, [&](const SharedSperre& sperre) {
                    SharedFile::writeAtomic(pfad, gross, [&] { sperre.pruefe(); });
                    return Json();
                });
            }
        } else {
            return 2;
        }
    } catch (const SharedFehler& f) {
        sag(std::string("fehler ") + std::to_string(int(f.art())) + " " + f.what());
        return 1;
    }
    return 0;
}
