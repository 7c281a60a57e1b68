// The box store against the plain system calls it is built on:
//  - a put of a 5 MB text with flush, against write(2) + fsync(2) of the same frame bytes,
//    and against the same with the frame's checksum computed;
//  - the open of a 50 MB box of 10,000 frames, against reading the file into memory, and
//    against reading it and computing each frame's checksum;
//  - the same open with one flipped byte in its oldest frame: the copy of the damaged file,
//    the search for the next sound frame and the rewrite without the damage;
//  - the put and the open each in turns with its floor, one of each per iteration, for a
//    ratio measured under the same load.

#include "quelm/binary/binary_writer.h"
#include "quelm/quelm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <zlib.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kulisso;

namespace {

const QString bigText = QString(5 * 1000 * 1000, QLatin1Char('x'));

QByteArray frameOf(const QuelmKey& key, const QuelmValue& value) {
    TypeRegistryImpl registry;
    BinaryWriterImpl writer(registry);
    writer.writeFrame(Frame::put(key, value));
    return writer.toBytes();
}

void BM_PutFlush5MB(benchmark::State& state) {
    QTemporaryDir dir;
    QuelmImpl root(FileSystem::platform(), [](const QString&) {});
    root.init(dir.path());
    auto box = root.openBox("bench");
    const QuelmValue value(bigText);
    for (auto _ : state) {
        if (!box->put("gross", value).ok() || !box->flush().ok()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * frameOf("gross", value).size());
}

// The floor of a put: pwrite(2) + fsync(2) of the same frame bytes; with `pruefsumme` also
// the frame's checksum, which a put must compute at the least, as the open's floor counts
// the checksum of each frame it reads. (The value is UTF-8 already, in the put as here.)
bool putBodenEinmal(int fd, const QByteArray& frame, off_t at, bool pruefsumme) {
    if (pruefsumme) {
        uLong crc = ::crc32_z(0L, reinterpret_cast<const Bytef*>(frame.constData()), size_t(frame.size()));
        benchmark::DoNotOptimize(crc);
    }
    return ::pwrite(fd, frame.constData(), frame.size(), at) == frame.size() && ::fsync(fd) == 0;
}

void putBoden(benchmark::State& state, bool pruefsumme) {
    QTemporaryDir dir;
    const QByteArray frame = frameOf("gross", QuelmValue(bigText));
    const int fd = ::open(QFile::encodeName(dir.filePath("floor")).constData(), O_RDWR | O_CREAT, 0644);
    off_t at = 0;
    for (auto _ : state) {
        if (!putBodenEinmal(fd, frame, at, pruefsumme)) state.SkipWithError("write failed");
        at += frame.size();
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * frame.size());
}

void BM_PutFlush5MB_WriteFsyncFloor(benchmark::State& state) { putBoden(state, false); }
void BM_PutFlush5MB_CrcWriteFsyncFloor(benchmark::State& state) { putBoden(state, true); }

// The put and its floor with the checksum in turns, one of each per iteration: on a loaded
// machine both then meet the same disk and the same neighbours, which separate runs do
// not (their floors were seen to differ by 1.7x). The ratio is the put's time over the
// floor's.
void BM_PutFlush5MB_InTurnsWithFloor(benchmark::State& state) {
    QTemporaryDir dir;
    QuelmImpl root(FileSystem::platform(), [](const QString&) {});
    root.init(dir.path());
    auto box = root.openBox("bench");
    const QuelmValue value(bigText);
    const QByteArray frame = frameOf("gross", value);
    const int fd = ::open(QFile::encodeName(dir.filePath("floor")).constData(), O_RDWR | O_CREAT, 0644);
    off_t at = 0;
    double putMs = 0, bodenMs = 0;
    QElapsedTimer uhr;
    for (auto _ : state) {
        uhr.start();
        if (!box->put("gross", value).ok() || !box->flush().ok()) state.SkipWithError("write failed");
        putMs += double(uhr.nsecsElapsed()) / 1e6;
        uhr.start();
        if (!putBodenEinmal(fd, frame, at, true)) state.SkipWithError("write failed");
        bodenMs += double(uhr.nsecsElapsed()) / 1e6;
        at += frame.size();
    }
    ::close(fd);
    const double n = double(state.iterations());
    state.counters["put_ms"] = putMs / n;
    state.counters["floor_ms"] = bodenMs / n;
    state.counters["ratio"] = bodenMs > 0 ? putMs / bodenMs : 0;
}

// 10,000 frames of about 5 KB of text each: 50 MB.
QString makeBigBox(const QTemporaryDir& dir) {
    QuelmImpl root(FileSystem::platform(), [](const QString&) {});
    root.init(dir.path());
    auto box = root.openBox("gross");
    const QString filler(5000, QLatin1Char('t'));
    for (int i = 0; i < 10000; ++i) box->put(QStringLiteral("schluessel-%1").arg(i), QString::number(i) + filler);
    box->flush();
    const QString path = box->path();
    box->close();
    return path;
}

void BM_Open50MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeBigBox(dir);
    for (auto _ : state) {
        QuelmImpl root(FileSystem::platform(), [](const QString&) {});
        root.init(dir.path());
        auto box = root.openBox("gross");
        if (box->length() != 10000) state.SkipWithError("wrong length");
        state.PauseTiming();
        box->close();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_Open50MBDamagedOldestFrame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeBigBox(dir);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return state.SkipWithError("no box");
    QByteArray damaged = f.readAll();
    f.close();
    damaged[30] = char(damaged[30] ^ 0x01);  // in the text of the first frame
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& name : QDir(dir.path()).entryList({"gross.quelm.beschaedigt-*"}, QDir::Files)) QFile::remove(dir.filePath(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(damaged) != damaged.size())
            state.SkipWithError("cannot write the damaged box");
        out.close();
        state.ResumeTiming();
        QuelmImpl root(FileSystem::platform(), [](const QString&) {});
        root.init(dir.path());
        auto box = root.openBox("gross");
        if (box->length() != 9999 || !box->recovery()) state.SkipWithError("not recovered");
        state.PauseTiming();
        box->close();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * damaged.size());
}

// The read floors read into one buffer made before their loop, so that no iteration
// counts the page faults of a fresh 50 MB buffer (12,800 of them, 25 ms of 45 here): the
// open reads through a buffer of 4 MB that it keeps, and its values go into heap that the
// close before gave back (see main). Returns the bytes read.
// `block` bytes a read at most (0: the whole file at once).
qint64 leseBoden(const QByteArray& path, QByteArray& bytes, qint64 block = 0) {
    const int fd = ::open(path.constData(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    bytes.resize(st.st_size);
    qint64 done = 0;
    while (done < st.st_size) {
        const qint64 rest = st.st_size - done;
        const ssize_t n = ::read(fd, bytes.data() + done, block > 0 ? std::min(rest, block) : rest);
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.constData());
    return done;
}

void BM_Open50MB_ReadFileFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(makeBigBox(dir));
    QByteArray bytes;
    qint64 size = leseBoden(path, bytes);
    for (auto _ : state) size = leseBoden(path, bytes);
    state.SetBytesProcessed(state.iterations() * size);
}

// The floor of an open: read the file in large blocks and compute zlib's crc32 over each
// frame's bytes, as the open must at the least (goal: the open within 1.5x of this).
qint64 leseCrcBoden(const QByteArray& path, QByteArray& bytes) {
    const qint64 done = leseBoden(path, bytes, 4 << 20);
    quint32 summe = 0;
    for (qint64 at = 0; at + 4 <= done;) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        if (length < 8 || at + length > done) break;
        summe ^= quint32(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData() + at), length - 4));
        at += length;
    }
    benchmark::DoNotOptimize(summe);
    return done;
}

void BM_Open50MB_ReadCrcFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(makeBigBox(dir));
    QByteArray bytes;
    qint64 size = leseCrcBoden(path, bytes);
    for (auto _ : state) size = leseCrcBoden(path, bytes);
    state.SetBytesProcessed(state.iterations() * size);
}

// The open and its floor in turns, one of each per iteration (see the put's): the open as
// BM_Open50MB counts it, all but the box's close, the floor as BM_Open50MB_ReadCrcFloor.
void BM_Open50MB_InTurnsWithFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeBigBox(dir);
    const QByteArray nativePath = QFile::encodeName(path);
    double openMs = 0, bodenMs = 0;
    QElapsedTimer uhr;
    QByteArray bytes;
    leseCrcBoden(nativePath, bytes);
    for (auto _ : state) {
        {
            uhr.start();
            QuelmImpl root(FileSystem::platform(), [](const QString&) {});
            root.init(dir.path());
            auto box = root.openBox("gross");
            if (box->length() != 10000) state.SkipWithError("wrong length");
            openMs += double(uhr.nsecsElapsed()) / 1e6;
            box->close();
            uhr.start();
        }
        openMs += double(uhr.nsecsElapsed()) / 1e6;
        uhr.start();
        leseCrcBoden(nativePath, bytes);
        bodenMs += double(uhr.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = openMs / n;
    state.counters["floor_ms"] = bodenMs / n;
    state.counters["ratio"] = bodenMs > 0 ? openMs / bodenMs : 0;
}

}  // namespace

BENCHMARK(BM_PutFlush5MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PutFlush5MB_WriteFsyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PutFlush5MB_CrcWriteFsyncFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PutFlush5MB_InTurnsWithFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open50MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open50MBDamagedOldestFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open50MB_ReadFileFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open50MB_ReadCrcFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open50MB_InTurnsWithFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap keeps what a close gives back, and blocks up to 32 MB (the most glibc lets one
// choose) come from it, so that each iteration of an open meets memory as warm as the one
// before. With glibc's own moving thresholds, whether a box's close handed the pages of its
// 50 MB of values back to the system, for the next open to fault in again (12,800 faults,
// about 20 ms here), turned on where the open's last small block happened to land: two
// builds that allocate the same differed by that much.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
