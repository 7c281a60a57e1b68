#pragma once
// The one field a time of day is typed in: always the 24-hour form "HH:MM", whatever
// the system's locale (a 12-hour locale must not turn a typed 09:00 into 21:00). The
// field reads one or two digits for the hour (0 to 23), a colon and two digits for the
// minute, blanks around allowed; any other text is kept as typed and marked as
// unreadable, and `zeit()` gives none for it — it is never read as some other time.

#include <QLineEdit>
#include <QTime>

#include <optional>

namespace kulisso {

// "9:05" and "09:05" give 09:05; "24:00", "9.05", "905", "9:05 AM" give none.
std::optional<QTime> uhrzeitLesen(const QString& text);

class UhrzeitFeld : public QLineEdit {
    Q_OBJECT
public:
    explicit UhrzeitFeld(QWidget* parent = nullptr);
    // Shows the time as "HH:MM", selected, so that what is typed next replaces it.
    void setZeit(const QTime& zeit);
    // The time the text reads as; none while it reads as none.
    std::optional<QTime> zeit() const { return uhrzeitLesen(text()); }
    bool lesbar() const { return zeit().has_value(); }

signals:
    // Whenever the text turns readable or unreadable.
    void lesbarGeaendert(bool lesbar);

private:
    void zeigen();
    bool lesbar_ = true;
};

}  // namespace kulisso
