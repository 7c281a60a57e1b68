// Power cuts at every single file operation of a workload, in a simulated file system
// that loses whatever was not synced: after each cut the box opens, everything flushed is
// there, and the box holds exactly the state after some later prefix of the workload.

#include "fake_file_system.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace kulisso;
using namespace kulisso::test;

namespace {

struct Op {
    enum Kind { Put, PutAll, Delete, Flush, Compact } kind;
    QList<std::pair<QString, QString>> entries;  // for puts; the key alone for a delete
};

using State = std::map<QString, QString>;

std::vector<Op> workload() {
    std::mt19937 random(1234);
    std::vector<Op> ops;
    auto value = [&](int i) {
        // Now and then a value large enough to be appended without a copy.
        const int r = random() % 100;
        const int size = r == 0 ? 70000 : r < 10 ? 3000 : int(random() % 200);
        return QStringLiteral("%1:").arg(i) + QString(size, QLatin1Char('a' + i % 26));
    };
    auto key = [&] { return QStringLiteral("k%1").arg(random() % 12); };
    for (int i = 0; i < 400; ++i) {
        const int r = random() % 100;
        if (r < 60) {
            ops.push_back({Op::Put, {{key(), value(i)}}});
        } else if (r < 70) {
            ops.push_back({Op::PutAll, {{key(), value(i)}, {key(), value(i + 1000)}, {key(), value(i + 2000)}}});
        } else if (r < 80) {
            ops.push_back({Op::Delete, {{key(), QString()}}});
        } else if (r < 97) {
            ops.push_back({Op::Flush, {}});
        } else {
            ops.push_back({Op::Compact, {}});
        }
    }
    return ops;
}

void apply(State& s, const Op& op) {
    if (op.kind == Op::Put || op.kind == Op::PutAll)
        for (const auto& [k, v] : op.entries) s[k] = v;
    if (op.kind == Op::Delete) s.erase(op.entries[0].first);
}

QuelmResult run(BoxImpl& box, const Op& op) {
    switch (op.kind) {
        case Op::Put: return box.put(op.entries[0].first, op.entries[0].second);
        case Op::PutAll: {
            QList<std::pair<QuelmKey, QuelmValue>> entries;
            for (const auto& [k, v] : op.entries) entries.append({k, v});
            return box.putAll(entries);
        }
        case Op::Delete: return box.deleteKey(op.entries[0].first);
        case Op::Flush: return box.flush();
        case Op::Compact: return box.compact();
    }
    return {};
}

State contents(BoxImpl& box) {
    State s;
    for (const QuelmKey& k : box.keys()) s[k.toString()] = box.get(k).toString();
    return s;
}

struct Outcome {
    size_t durable = 0;  // index into the states: everything up to here was flushed
    std::vector<State> states;
};

// Runs the workload until the file system dies; states[i] is the state after i operations.
Outcome runUntilCut(const std::shared_ptr<FakeFileSystem>& fs, const std::vector<Op>& ops) {
    Outcome out;
    out.states.push_back({});
    try {
        QuietStore store(fs);
        store.root.init("/daten");
        auto box = store.root.openBox("kulisso");
        for (const Op& op : ops) {
            State next = out.states.back();
            apply(next, op);
            out.states.push_back(next);
            const QuelmResult result = run(*box, op);
            if (fs->isCut()) break;
            // Without a power cut nothing here fails; compaction also runs on its own.
            EXPECT_TRUE(result.ok()) << result.errorText().toStdString();
            if (op.kind == Op::Flush) out.durable = out.states.size() - 1;
        }
    } catch (const PowerCut&) {
    }
    return out;
}

}  // namespace

TEST(PowerCutTest, EveryCutPointKeepsWhatWasFlushed) {
    const std::vector<Op> ops = workload();
    int totalOperations;
    {
        auto fs = std::make_shared<FakeFileSystem>();
        runUntilCut(fs, ops);
        totalOperations = fs->operations();
    }
    ASSERT_GT(totalOperations, 150);

    int recoveries = 0, compactionsCut = 0;
    for (const qint64 torn : {0, 5, 100000}) {
        for (int cut = 0; cut <= totalOperations; ++cut) {
            SCOPED_TRACE(testing::Message() << "cut after " << cut << " operations, torn " << torn);
            auto fs = std::make_shared<FakeFileSystem>();
            fs->cutAfter(cut);
            const Outcome out = runUntilCut(fs, ops);
            if (fs->fileExists("/daten/kulisso.quelmc")) ++compactionsCut;
            fs->cutPower(torn);

            QuietStore store(fs);
            store.root.init("/daten");
            std::shared_ptr<BoxImpl> box;
            try {
                box = store.root.openBox("kulisso");
            } catch (const std::exception& e) {
                FAIL() << "open after the cut: " << e.what();
            }
            const State now = contents(*box);
            bool matches = false;
            for (size_t i = out.durable; i < out.states.size() && !matches; ++i) matches = out.states[i] == now;
            ASSERT_TRUE(matches) << "the box holds no state the workload passed through since its last flush";

            if (store.lines.contains("Recovering corrupted box.")) {
                ++recoveries;
                const std::set<QString> files = fs->files();
                EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                        [](const QString& f) { return f.contains(".quelm.beschaedigt-"); }));
            }
        }
    }
    // The cuts reached the interesting places.
    EXPECT_GT(recoveries, 0);
    EXPECT_GT(compactionsCut, 0);
}
