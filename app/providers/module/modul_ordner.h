#pragma once
// The module-file folder: where the files copied into modules (and pictures pasted onto
// a whiteboard) are kept, and the copy into it. Part of AppStateModuleOps that needs no
// state, so that the whiteboard's operations reach it without the module operations,
// which in turn read the whiteboard's budgets and costs.

#include <QString>

namespace kulisso {

// The outcome of a copy into the module-file folder: the copy's path, or why it failed.
struct ModulDateiImport {
    QString pfad;
    QString fehler;  // empty on success
    bool ok() const { return fehler.isEmpty(); }
};

namespace AppStateModuleOps {

// The last component of a path, split at "/" and "\".
QString basisName(const QString& pfad);
// "<supportDir>/kulisso/module_files", created with its parents; throws `DateiFehler`
// when it cannot be made. Synchronous: call it off the GUI thread.
QString _moduleFileDir(const QString& supportDir);
// The copy itself, synchronous (the worker's part of `importModuleFile`): named by the
// milliseconds since the epoch, "_" and its base name (a free name when that is taken);
// a symbolic link is resolved first. A failure is recorded in the crash log
// ("module-file-import") and handed back, never replaced by the source path.
ModulDateiImport kopiereInModulOrdner(const QString& supportDir, const QString& quelle);

}  // namespace AppStateModuleOps
}  // namespace kulisso
