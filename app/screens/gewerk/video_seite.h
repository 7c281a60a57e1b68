#pragma once
// The video department's page: the outputs and the running order of pictures per cue,
// chosen with two view buttons. The chosen view is the frame's view value on the
// department screen (it survives leaving the department), else one of the page's own.

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace kulisso {

class AppState;
class AnsichtWert;

class _VideoSeite : public QWidget {
    Q_OBJECT
public:
    _VideoSeite(AppState& state, AnsichtWert* tab, QWidget* parent = nullptr);
    AnsichtWert& tab() const { return *tab_; }
    QWidget* aktuelleAnsicht() const { return ansicht_; }

private:
    void zeigen();

    AppState& state_;
    AnsichtWert* tab_;
    QString gezeigt_;
    QVBoxLayout* layout_;
    QPointer<QWidget> ansicht_;
};

}  // namespace kulisso
