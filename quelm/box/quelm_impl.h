#pragma once
// The root of the store: the folder of the box files, the open boxes by name, and the
// type registry.
//
// Box names are case-insensitive: "Kulisso" and "kulisso" are the same box, in the file
// "kulisso.quelm". A box stays open until its `close`; opening an open name returns the
// same box. Opening and closing boxes happen on one thread; a box may then be written
// from another (see box.h).

#include "quelm/box/box.h"
#include "quelm/io/file_system.h"
#include "quelm/registry/type_registry.h"

#include <QHash>
#include <QString>

#include <memory>

namespace kulisso {

class QuelmImpl : public TypeRegistryImpl, public BoxRoot {
public:
    // Registers the three built-in adapters. `log` receives the console lines; by default
    // they go to standard output.
    explicit QuelmImpl(std::shared_ptr<FileSystem> fs = FileSystem::platform(), QuelmLog log = {});
    ~QuelmImpl();
    QuelmImpl(const QuelmImpl&) = delete;
    QuelmImpl& operator=(const QuelmImpl&) = delete;

    // Sets the folder of the box files; touches no file.
    void init(const QString& folder);
    const QString& homePath() const { return m_homePath; }

    // Opens the box (or returns it when open): takes its lock, reads its file into memory.
    // Throws when the folder is not set, the lock is held by another process, or the file
    // holds a frame that passes its checksum but cannot be decoded.
    std::shared_ptr<BoxImpl> openBox(const QString& name);
    bool isBoxOpen(const QString& name) const;
    // The open box of that name; QuelmError when none is open.
    std::shared_ptr<BoxImpl> box(const QString& name) const;
    const TypeRegistryImpl& registry() const override { return *this; }
    void unregisterBox(const QString& name) override;
    std::shared_ptr<BoxImpl> getBoxWithoutCheckInternal(const QString& name) const;

private:
    std::shared_ptr<FileSystem> m_fs;
    QuelmLog m_log;
    QString m_homePath;
    std::unique_ptr<BackendManager> m_manager;
    QHash<QString, std::shared_ptr<BoxImpl>> m_boxes;
};

// The store of the process.
QuelmImpl& Quelm();

}  // namespace kulisso
