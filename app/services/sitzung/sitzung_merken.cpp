/*
 * Splits a session record between a JSON file and a credential store for its code, and joins the
 * two again on reading. File access happens on the calling thread, while store calls queue on a
 * pool with a single thread, so a read sees the effect of the writes requested before it.
 */
#include "services/sitzung/sitzung_merken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent>

namespace kulisso {

SitzungMerken::SitzungMerken(QString datei, std::shared_ptr<CodeAblage> ablage)
    : m_datei(std::move(datei)), m_ablage(std::move(ablage)), m_arbeiter(std::make_unique<QThreadPool>()) {
    // One request after the other, in order.
    m_arbeiter->setMaxThreadCount(1);
}

// Queued store requests finish before the object goes; a slow store holds up the destructor for as
// long.
SitzungMerken::~SitzungMerken() { abwarten(); }

void SitzungMerken::abwarten() { m_arbeiter->waitForDone(); }

void SitzungMerken::merken(const std::optional<Json>& record) {
    try {
        if (!record) {
            QFile::remove(m_datei);
            if (m_ablage) (void)QtConcurrent::run(m_arbeiter.get(), [a = m_ablage] { a->entfernen(); });
            return;
        }
        Json r = *record;
        QString code;
        if (const auto it = r.find("pin"); it != r.end()) {
            // A "pin" that is not a string is still removed but counts as no code, so the stored
            // code is deleted below.
            if (it->is_string()) code = qText(*it);
            r.erase(it);
        }
        if (!code.isEmpty()) r["mitCode"] = true;
        QDir().mkpath(QFileInfo(m_datei).absolutePath());
        // QSaveFile replaces the old file only on commit, so a crash while writing leaves the
        // former record whole.
        QSaveFile f(m_datei);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::fromStdString(r.dump(-1, ' ', false, Json::error_handler_t::replace)));
            f.commit();
        }
        if (!m_ablage) return;
        if (code.isEmpty())
            (void)QtConcurrent::run(m_arbeiter.get(), [a = m_ablage] { a->entfernen(); });
        else
            (void)QtConcurrent::run(m_arbeiter.get(), [a = m_ablage, code] { a->speichern(code); });
    } catch (const std::exception&) {
        // Session memory never stops the session.
    }
}

void SitzungMerken::lesen(std::function<void(std::optional<Json>)> fertig) {
    std::optional<Json> r;
    try {
        QFile f(m_datei);
        if (f.open(QIODevice::ReadOnly)) {
            const Json j = liesJsonBegrenzt(f.readAll().toStdString());
            if (j.is_object()) r = j;
        }
    } catch (const std::exception&) {
        r.reset();
    }
    if (!r || r->contains("pin") || !m_ablage) {
        // Nothing to fetch from the store, so the answer comes before lesen returns.
        fertig(r);
        return;
    }
    QObject* ziel = QCoreApplication::instance();
    QtConcurrent::run(m_arbeiter.get(), [a = m_ablage] { return a->lesen(); })
        .then(ziel, [r, fertig](std::optional<QString> code) mutable {
            // Without a stored code the record goes out lacking "pin".
            if (code && !code->isEmpty()) (*r)["pin"] = jText(*code);
            fertig(r);
        })
        .onFailed(ziel, [r, fertig] { fertig(r); });
}

}  // namespace kulisso
