#pragma once
// Session memory: a small record of the live session this computer takes part in, so
// that after one crash it can take the same session up again.
//
// The record lies in "kulisso/live_sitzung.json" of the support folder, written while
// the session stands and deleted when it ends. The session code never goes into the
// file: it is kept in the platform's credential store (the Secret Service), written
// and removed together with the file. The file says "mitCode": true whenever the
// session has a code; without a store the code is then kept nowhere, and the record
// is never taken up again without it.
//
// The file is written synchronously; the credential store is talked to on a worker
// thread (it may take seconds or hang while a store starts), one request after the
// other. `lesen` answers on the GUI thread.

#include "models/json_lesen.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace kulisso {

// Where the session code is kept. Called on a worker thread.
class CodeAblage {
public:
    virtual ~CodeAblage() = default;
    virtual bool speichern(const QString& code) = 0;
    virtual std::optional<QString> lesen() = 0;
    virtual void entfernen() = 0;
};

// The Secret Service through libsecret; entry "Kulisso live session", attribute
// "kulisso" = "live-sitzung".
std::shared_ptr<CodeAblage> secretServiceAblage();

class SitzungMerken {
public:
    SitzungMerken(QString datei, std::shared_ptr<CodeAblage> ablage = secretServiceAblage());
    ~SitzungMerken();

    // With a record: writes it (without its "pin") and stores the code; with nothing:
    // deletes the file and removes the code. Errors are ignored.
    void merken(const std::optional<Json>& record);
    // The record with its code under "pin" (from the file of an older run, else from
    // the store), or nothing; `fertig` runs on the calling (GUI) thread.
    void lesen(std::function<void(std::optional<Json>)> fertig);
    // Deletes the file and the stored code.
    void vergessen() { merken(std::nullopt); }
    // Waits until the store has done every request (quitting, tests).
    void abwarten();

    const QString& datei() const { return m_datei; }

private:
    QString m_datei;
    std::shared_ptr<CodeAblage> m_ablage;
    std::unique_ptr<QThreadPool> m_arbeiter;
};

}  // namespace kulisso
