#pragma once
// The editing state of one surtitle line whose pieces may be coloured. The field shows
// the plain text; the coloured runs live beside it, follow typing, deleting, pasting,
// undo and redo, and are written back as {{#RRGGBB:…}} mark-up.
//
// The runs are not character formats of the text document: those would enter the
// document's own undo stack and come back wrong. Instead every text change is compared
// with the one before, and the field's own undo and redo (which restore earlier texts)
// find the runs that belonged to those texts in a history of our own.

#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kulisso {

// One coloured run of the plain text: [von, bis) in UTF-16 code units.
struct _Bereich {
    int von = 0;
    int bis = 0;
    int64_t farbe = 0;
    bool operator==(const _Bereich&) const = default;
};

// One recorded text edit with the runs before and after it.
struct _FarbSchritt {
    QString textVorher;
    QList<_Bereich> bereicheVorher;
    QString textNachher;
    QList<_Bereich> bereicheNachher;
};

// The editing value: text, selection (base and extent; -1 = none) and composing region.
struct FarbWert {
    QString text;
    int basis = -1;
    int ausdehnung = -1;
    int kompVon = -1;
    int kompBis = -1;

    int start() const { return std::min(basis, ausdehnung); }
    int ende() const { return std::max(basis, ausdehnung); }
    bool zusammen() const { return basis == ausdehnung && basis >= 0; }
    bool operator==(const FarbWert&) const = default;
};

class FarbTextController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSchritte = 200;

    explicit FarbTextController(const QString& gespeichert = {}, QObject* parent = nullptr);

    const FarbWert& wert() const { return m_wert; }
    const QString& text() const { return m_wert.text; }
    const QList<_Bereich>& bereiche() const { return m_bereiche; }

    // The line in stored form.
    QString gespeichert() const;
    // Replaces text and runs and forgets the edit history.
    void setGespeichert(const QString& gespeichert);
    // A new value; a changed text first carries the runs across the change.
    void setWert(const FarbWert& wert);
    // Colours the selection, or uncolours it with none; false when nothing usable is selected.
    bool faerbeAuswahl(std::optional<int64_t> farbe);

    // Stored text → plain text and runs.
    static std::pair<QString, QList<_Bereich>> _zerlege(const QString& gespeichert);
    static QList<_Bereich> _geordnet(QList<_Bereich> bereiche);
    static QList<_Bereich> _verschoben(const QString& alt, const QList<_Bereich>& bereiche, const FarbWert& neu);
    static QString _schreibe(const QString& text, const QList<_Bereich>& bereiche);

signals:
    void geaendert();

private:
    QList<_Bereich> _farbenFuer(const FarbWert& neu);

    FarbWert m_wert;
    QList<_Bereich> m_bereiche;
    QList<_FarbSchritt> m_zurueck;
    QList<_FarbSchritt> m_vor;
};

}  // namespace kulisso
