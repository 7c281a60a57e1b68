#pragma once
// The status dot of a shared production file in the sidebar header: a filled circle
// with a glow, coloured by the sync status, with a red ring while another computer
// works under the same role.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

namespace kulisso {

class AppLocalizations;

struct SyncPunktAnzeige {
    QColor farbe;
    QString tooltip;
    bool stark = false;  // stronger, wider glow (a sync runs)
    bool ring = false;   // red ring: role conflict
};

// What the dot shows for a status ("error", "pending", "manual", "paused", "ok");
// nothing for any other status (no dot).
std::optional<SyncPunktAnzeige> syncPunktAnzeige(const AppLocalizations& l, const QString& status,
                                                 const std::optional<QString>& fehler,
                                                 const std::optional<QDateTime>& zuletzt,
                                                 const std::optional<QString>& konflikt);

class SyncPunkt : public QWidget {
    Q_OBJECT
public:
    explicit SyncPunkt(QWidget* parent = nullptr);
    // Hides the dot without a value.
    void zeigen(const std::optional<SyncPunktAnzeige>& a);
    const std::optional<SyncPunktAnzeige>& anzeige() const { return anzeige_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<SyncPunktAnzeige> anzeige_;
};

}  // namespace kulisso
