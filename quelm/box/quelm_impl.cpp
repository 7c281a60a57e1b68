/*
 * Opens boxes by lower-cased name and shares one instance per name for as long as it stays in the
 * table. `init` has to run before the first `openBox`, since it creates the manager that supplies
 * each box's backend.
 */
#include "quelm/box/quelm_impl.h"

#include "quelm/adapters/builtin_adapters.h"
#include "quelm/util/quelm_error.h"

#include <cstdio>

namespace kulisso {

static void printLine(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QuelmImpl::QuelmImpl(std::shared_ptr<FileSystem> fs, QuelmLog log)
    : m_fs(std::move(fs)), m_log(log ? std::move(log) : QuelmLog(printLine)) {
    registerBuiltInAdapters(*this);
}

QuelmImpl::~QuelmImpl() {
    // Boxes may outlive the root in their holders' hands; they end up closed.
    const auto boxes = m_boxes;
    m_boxes.clear();
    for (const auto& box : boxes) {
        // Cleared before closing, so a box that its holders keep longer is not left pointing at a
        // destroyed root.
        box->m_root = nullptr;
        box->close();
    }
}

void QuelmImpl::init(const QString& folder) {
    m_homePath = folder;
    // A later call replaces the manager but leaves the table alone: a name already open still
    // yields its existing box, whatever the new folder.
    m_manager = std::make_unique<BackendManager>(m_fs, m_log);
}

std::shared_ptr<BoxImpl> QuelmImpl::openBox(const QString& name) {
    const QString key = name.toLower();
    if (auto open = m_boxes.value(key)) return open;
    if (!m_manager)
        throw QuelmError(QStringLiteral("You need to initialize Quelm or provide a path to store the box."));

    std::unique_ptr<StorageBackendVm> backend = m_manager->open(key, m_homePath);
    auto box = std::make_shared<BoxImpl>(this, key, std::move(backend));
    try {
        box->initialize();
    } catch (...) {
        // Closing releases the lock this open took and deletes its lock file.
        box->m_root = nullptr;
        box->close();
        throw;
    }
    // Entered only once `initialize` has succeeded, so a failed open leaves the name free for
    // another try.
    m_boxes.insert(key, box);
    return box;
}

bool QuelmImpl::isBoxOpen(const QString& name) const { return m_boxes.contains(name.toLower()); }

std::shared_ptr<BoxImpl> QuelmImpl::box(const QString& name) const {
    auto found = m_boxes.value(name.toLower());
    if (!found) throw QuelmError(QStringLiteral("Box not found. Did you forget to call Quelm.openBox()?"));
    return found;
}

void QuelmImpl::unregisterBox(const QString& name) { m_boxes.remove(name.toLower()); }

std::shared_ptr<BoxImpl> QuelmImpl::getBoxWithoutCheckInternal(const QString& name) const {
    return m_boxes.value(name.toLower());
}

QuelmImpl& Quelm() {
    // Built on the first call and destroyed at normal program exit, which closes the boxes still
    // open.
    static QuelmImpl instance;
    return instance;
}

}  // namespace kulisso
