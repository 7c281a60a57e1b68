// The floor of the key-to-wire benchmark: a bare window whose key handler sends the
// datagram of a GO ("/q/c<n>", n counting up) with sendto, nothing else.
//   boden_fenster <port>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

class Boden : public QWidget {
public:
    explicit Boden(quint16 port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        ziel_.sin_family = AF_INET;
        ziel_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ziel_.sin_port = htons(port);
        setFocusPolicy(Qt::StrongFocus);
        resize(800, 600);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->isAutoRepeat() || e->key() != Qt::Key_Down) return;
        // An OSC message without arguments, padded to four bytes.
        QByteArray d = "/q/c" + QByteArray::number(++n_).rightJustified(3, '0');
        d.append(QByteArray(4 - d.size() % 4, '\0'));
        d.append(",\0\0\0", 4);
        ::sendto(fd_, d.constData(), size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&ziel_), sizeof ziel_);
    }

private:
    int fd_ = -1;
    sockaddr_in ziel_{};
    int n_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    Boden b(quint16(QByteArray(argv[1]).toUInt()));
    b.show();
    return app.exec();
}
